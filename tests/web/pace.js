// SPDX-License-Identifier: Zlib
// The page with its window: when each frame reached the canvas (the window surface is put on
// a 2D canvas once a frame), and whether the page ended by itself.
'use strict';

// Plays url in a context of its own (a cold cache, so load times are a first visit's).
async function playWindowed(browser, url, timeoutMs) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const log = [];
    page.on('console', m => log.push(m.text()));
    await page.evaluateOnNewDocument(() => {
      window.koPresents = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function () {
        window.koPresents.push(performance.now());
        return put.apply(this, arguments);
      };
    });
    await page.goto(url);
    let ended = true;
    try {
      await page.waitForFunction('window.koExit !== null', { timeout: timeoutMs, polling: 100 });
    } catch (e) {
      ended = false;
    }
    const exit = await page.evaluate('window.koExit');
    // Times from the start of the navigation, in milliseconds.
    const presents = await page.evaluate('window.koPresents');
    return { ended, exit, presents, log };
  } finally {
    await context.close();
  }
}

// The mean period of the frames after the first skip (start-up), and the spread of single
// periods around it; null when too few frames arrived.
function period(presents, skip) {
  const t = presents.slice(skip);
  if (t.length < 3) return null;
  const n = t.length - 1;
  const mean = (t[n] - t[0]) / n;
  let sq = 0;
  for (let i = 1; i <= n; ++i) sq += (t[i] - t[i - 1] - mean) ** 2;
  return { mean, sd: Math.sqrt(sq / n), frames: n };
}

module.exports = { playWindowed, period };
