// SPDX-License-Identifier: Zlib
// The pages' speed in Debian's chromium, headless, served by web/serve.js from 127.0.0.1:
// the frame period of the page with a window, the load to its first frame, and the game's
// frame work without waiting against the native headless build over the same frames.
//   node bench.js WEB_FOLDER NATIVE_FOLDER
'use strict';
const puppeteer = require('puppeteer-core');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const pace = require('./pace');

const web = path.resolve(process.argv[2]);
const native = path.resolve(process.argv[3]);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ko-web-bench-'));
const repeats = 3;
const frameRepeats = 5;  // the quickest of these, as other work on the machine only slows a run
// The frame work is the difference between a long and a short run of the same script, so
// that start-up (loading, fonts, the first world render) drops out on both sides.
const shortRun = 400, longRun = 3000;
const script = ['--seed', '7', '--keys', 'keys/tour.keys'];

const median = v => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    }).on('error', reject);
  });
}

// The folder as web/serve.js serves it, the way a player's browser gets it.
async function serve(port) {
  const child = spawn(process.execPath, [path.join(__dirname, '../../web/serve.js'), web, String(port)],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    child.stdout.on('data', d => { if (String(d).includes('serving')) resolve(); });
    child.on('exit', code => reject(new Error(`web/serve.js ended with ${code}`)));
  });
  return child;
}

function nativeRunMs(frames, dir) {
  const start = process.hrtime.bigint();
  const r = spawnSync(path.join(native, 'belmoko'),
                      ['--headless', '--no-wait', '--frames', String(frames), ...script],
                      { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (r.status !== 0) throw new Error(`native belmoko --frames ${frames} ended with ${r.status}: ${r.stderr}`);
  return ms;
}

// From main's start to the program's end, timed in the page.
async function pageRunMs(browser, port, frames) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => {
      window.koPreRun = [() => { window.koRunStart = performance.now(); }];
      let exit = null;
      Object.defineProperty(window, 'koExit', {
        configurable: true,
        get() { return exit; },
        set(v) { exit = v; if (v !== null) window.koRunEnd = performance.now(); }
      });
    });
    const q = `headless&no-wait&frames=${frames}&seed=7&keys=keys/tour.keys`;
    await page.goto(`http://127.0.0.1:${port}/index.html?${q}`);
    await page.waitForFunction('window.koExit !== null', { timeout: 300000, polling: 50 });
    const r = await page.evaluate('[window.koExit, window.koRunEnd - window.koRunStart]');
    if (r[0] !== 0) throw new Error(`the page --frames ${frames} ended with ${r[0]}`);
    return r[1];
  } finally {
    await page.close();
  }
}

(async () => {
  const port = await freePort();
  const server = await serve(port);
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required', '--window-size=800,600'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.KO_CHROMIUM || '/usr/bin/chromium',
                                           args, userDataDir: path.join(scratch, 'profile') });
  let status = 0;
  try {
    console.log(`info loadavg ${fs.readFileSync('/proc/loadavg', 'utf8').trim()}`);
    const base = `http://127.0.0.1:${port}/index.html`;

    // The period, on the game's own frames with their present, as a player's page runs them.
    const periods = [];
    for (let i = 0; i < repeats; ++i) {
      const r = await pace.playWindowed(browser, `${base}?frames=1200&seed=7`, 120000);
      if (!r.ended || r.exit !== 0) throw new Error(`the page with a window did not end well (${r.exit})`);
      const p = pace.period(r.presents, 10);
      if (!p) throw new Error('no frames reached the canvas');
      periods.push(p);
      console.log(`info web_period_run${i + 1} mean ${p.mean.toFixed(4)} ms, spread ${p.sd.toFixed(3)} ms over ${p.frames} frames`);
    }
    const mean = periods.reduce((a, p) => a + p.mean, 0) / periods.length;
    const sd = periods.reduce((a, p) => a + p.sd, 0) / periods.length;
    console.log(`info web_period_ms ${mean.toFixed(4)} ms mean, spread ${sd.toFixed(3)} ms`);
    console.log(`ratio web_period_vs_13ms ${(mean / 13).toFixed(4)}`);

    // A first visit: a fresh context each time, timed to the first frame on the canvas.
    const loads = [];
    for (let i = 0; i < repeats; ++i) {
      const r = await pace.playWindowed(browser, `${base}?frames=5&seed=7`, 60000);
      if (!r.presents.length) throw new Error('the page showed no frame');
      loads.push(r.presents[0]);
    }
    const load = median(loads);
    console.log(`info web_load_to_first_frame_ms ${load.toFixed(1)} ms (runs ${loads.map(x => x.toFixed(0)).join(', ')})`);
    console.log(`ratio web_load_vs_1s ${(load / 1000).toFixed(4)}`);

    // The frame work: the quickest of a few runs of each length on each side.
    const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
    for (const a of ['BMP', 'map_data.txt']) fs.cpSync(path.join(native, a), path.join(dir, a), { recursive: true });
    fs.cpSync(path.join(__dirname, '../data/keys'), path.join(dir, 'keys'), { recursive: true });
    const best = async run => {
      const t = [];
      for (let i = 0; i < frameRepeats; ++i) t.push(await run());
      return Math.min(...t);
    };
    const frames = longRun - shortRun;
    const nativeMs = (await best(() => nativeRunMs(longRun, dir)) - await best(() => nativeRunMs(shortRun, dir))) / frames;
    const pageMs = (await best(() => pageRunMs(browser, port, longRun)) -
                    await best(() => pageRunMs(browser, port, shortRun))) / frames;
    console.log(`info web_frame_ms ${pageMs.toFixed(4)} ms in the page, ${nativeMs.toFixed(4)} ms natively (frames ${shortRun + 1} to ${longRun})`);
    console.log(`ratio web_frame_vs_native ${(pageMs / nativeMs).toFixed(4)}`);
  } catch (e) {
    console.error(`web bench: ${e.message}`);
    status = 1;
  }
  await browser.close();
  server.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
  process.exit(status);
})().catch(e => { console.error(e); process.exit(1); });
