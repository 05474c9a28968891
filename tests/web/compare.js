// SPDX-License-Identifier: Zlib
// Plays each case in the page (Debian's chromium, headless, from 127.0.0.1) and natively, and
// compares the capture and state files byte for byte; then shows the game in the page's real
// canvas and compares a screenshot of it with the capture.
//   node compare.js WEB_FOLDER NATIVE_FOLDER
const puppeteer = require('puppeteer-core');
const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const pace = require('./pace');
const zlib = require('zlib');

const web = path.resolve(process.argv[2]);
const native = path.resolve(process.argv[3]);
// KO_WEB_CASES=REGEX plays only the cases whose description matches, while working on them.
const only = process.env.KO_WEB_CASES ? new RegExp(process.env.KO_WEB_CASES) : null;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ko-web-'));

// Runs to compare: the program, its switches (files relative to its working folder).
const cases = [
  { program: 'belmoko', args: ['--frames', '120', '--seed', '1'] },
  { program: 'belmoko', args: ['--frames', '1000', '--seed', '7', '--keys', 'keys/tour.keys'] },
  { program: 'belmoko', args: ['--frames', '3000', '--seed', '7', '--keys', 'keys/tour.keys'] },
];
// kodemo's screens, one after another with the right arrow key.
for (let screen = 0; screen < 14; ++screen) {
  const lines = [];
  for (let i = 0; i < screen; ++i) lines.push(`${10 + i * 20} Right down`, `${12 + i * 20} Right up`);
  cases.push({ program: 'kodemo', keys: lines.join('\n') + '\n',
               args: ['--frames', String(40 + screen * 20), '--seed', '1'] });
}
// The minimal example, built as a game maker's program is. Its hero walks by the time that
// really passed, which no two runs share, so here it stands still.
cases.push({ program: 'minimal', args: ['--frames', '60', '--seed', '1'] });
// The page with its window, letterboxed at 1x and at 2x: the screenshot of its canvas is the
// capture, each pixel shown as a square of scale x scale.
cases.push({ program: 'belmoko', args: ['--frames', '400', '--seed', '3', '--keys', 'keys/tour.keys'],
             windowed: true, viewport: { width: 900, height: 700 }, scale: 1 });
cases.push({ program: 'kodemo', args: ['--frames', '100', '--seed', '1'], keys: '10 Right down\n12 Right up\n',
             windowed: true, viewport: { width: 1700, height: 1250 }, scale: 2 });
// A game pad with a standard mapping: the d-pad's right (button 15) and A (button 0) play as the
// Right and C keys natively, each from the frame after the one shown when it went down.
cases.push({ program: 'belmoko', args: ['--frames', '150', '--seed', '1'], windowed: true,
             pad: [{ button: 15, from: 1, to: 60 }, { button: 0, from: 80, to: 83 }],
             nativeKeys: '2 Right down\n61 Right up\n81 C down\n84 C up\n' });
// A browser shows a pad only once a button is pressed: the button held as it appears counts.
cases.push({ program: 'belmoko', args: ['--frames', '100', '--seed', '1'], windowed: true, held: true,
             pad: [{ button: 15, from: 0, to: 40 }], nativeKeys: '1 Right down\n41 Right up\n' });

// The page's own server (web/serve.js), so the pages load as they are published: compressed.
// Each response's encoding is noted by file name.
const encodings = new Map();
function serve() {
  const server = require('../../web/serve.js').createServer(web);
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A PNG's pixels as RGBA rows (8 bits a channel, RGB or RGBA, not interlaced: what the
// browser's screenshots are).
function readPng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) throw new Error('PNG kind not read here');
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * bpp + k];
      out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * 4 + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// The first pixel where a screenshot differs from a 24-bit BMP capture shown scale times as
// large, or null when every one matches. The capture holds each 16-bit pixel's five bits a
// channel shifted up; the screen shows the present's widening, 565's bits repeated into the
// low ones: red and blue are known exactly from the capture, green to its sixth bit.
function screenshotDiffers(png, bmp, scale) {
  const w = bmp.readInt32LE(18), h = bmp.readInt32LE(22), data = bmp.readUInt32LE(10);
  if (bmp.readUInt16LE(28) !== 24) return 'the capture is not 24-bit';
  if (png.width !== w * scale || png.height !== Math.abs(h) * scale)
    return `the screenshot is ${png.width}x${png.height}, not ${w * scale}x${Math.abs(h) * scale}`;
  const five = v => v | v >> 5;
  const sixes = v => [(v >> 2) & ~1, ((v >> 2) & ~1) | 1].map(g => g << 2 | g >> 4);
  const stride = (w * 3 + 3) & ~3;
  for (let y = 0; y < png.height; ++y) {
    const by = Math.floor(y / scale), row = data + (h > 0 ? h - 1 - by : by) * stride;
    for (let x = 0; x < png.width; ++x) {
      const b = row + Math.floor(x / scale) * 3, s = (y * png.width + x) * 4;
      if (png.rgba[s] !== five(bmp[b + 2]) || !sixes(bmp[b + 1]).includes(png.rgba[s + 1]) ||
          png.rgba[s + 2] !== five(bmp[b]))
        return `pixel ${x},${y} is ${png.rgba.subarray(s, s + 3).join(',')} on screen, ` +
               `${bmp[b + 2]},${bmp[b + 1]},${bmp[b]} in the capture`;
    }
  }
  return null;
}

// Runs the native program headless in a folder laid out as the page's working folder (while
// the page plays the same case: the two share nothing, and each keeps a core busy).
async function runNative(c, dir) {
  const exe = path.join(native, c.program === 'minimal' ? 'examples/minimal' : c.program);
  const state = c.program === 'belmoko' ? ['--state', 'out.json'] : [];  // kodemo keeps none
  await new Promise((resolve, reject) => {
    execFile(exe, ['--headless', '--no-wait', ...c.args, '--capture', 'out.bmp', ...state], { cwd: dir },
             (err, stdout, stderr) => err ? reject(new Error(`native ${c.program} ${c.args.join(' ')}: ${err.message}${stderr}`))
                                          : resolve());
  });
  return { capture: fs.readFileSync(path.join(dir, 'out.bmp')),
           state: fs.existsSync(path.join(dir, 'out.json')) ? fs.readFileSync(path.join(dir, 'out.json')) : null };
}

// headless: the page without a window (SDL's dummy video); viewport: the page's size;
// pad: a game pad in the page from the start, as navigator.getGamepads shows it; keepFrame: the
// canvas keeps the last frame when the program ends (SDL sizes it to nothing).
async function runPage(browser, port, c, headless, opts = {}) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('response', r => {
    // (The synthesiser's wasm comes from a data: address, not the server.)
    if (r.status() === 200 && r.url().startsWith('http://127.0.0.1:')) encodings.set(path.basename(new URL(r.url()).pathname), r.headers()['content-encoding']);
  });
  if (opts.viewport) await page.setViewport({ ...opts.viewport, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument((pad, keepFrame) => {
    if (pad) {
      // Frames shown so far, by the window surface's puts; a button is down from the moment
      // frame "from" is shown until frame "to" is.
      let shown = 0, samples = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...a) { ++shown; return put.apply(this, a); };
      const down = i => pad.some(p => p.button === i && shown >= p.from && shown < p.to);
      const buttons = Array.from({ length: 17 }, (_, i) => ({
        get pressed() { return down(i); }, get touched() { return down(i); }, get value() { return down(i) ? 1 : 0; } }));
      // SDL reads the buttons only when the timestamp has moved on.
      const gamepad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                        buttons, get timestamp() { return ++samples; } };
      navigator.getGamepads = () => [gamepad, null, null, null];
    }
    if (keepFrame) {
      for (const side of ['width', 'height']) {
        const d = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
        Object.defineProperty(HTMLCanvasElement.prototype, side, {
          get: d.get, set(v) { if (v !== 0) d.set.call(this, v); } });
      }
    }
  }, opts.pad || null, !!opts.keepFrame);
  const q = new URLSearchParams();
  q.set('program', c.program);
  if (headless) { q.set('headless', ''); q.set('no-wait', ''); }
  for (let i = 0; i < c.args.length; i += 2) q.set(c.args[i].slice(2), c.args[i + 1]);
  if (c.keys) q.set('keys', 'case.keys');
  if (!q.has('capture')) q.set('capture', 'out.bmp');
  if (c.program === 'belmoko') q.set('state', 'out.json');
  // The key script goes into the page's file system before the program starts.
  await page.evaluateOnNewDocument(keys => {
    window.koPreRun = keys ? [() => FS.writeFile('/game/case.keys', keys)] : [];
  }, c.keys || '');
  await page.goto(`http://127.0.0.1:${port}/index.html?${q.toString().replace(/=(&|$)/g, '$1')}`);
  await page.waitForFunction('window.koExit !== null', { timeout: 300000, polling: 50 });
  const exit = await page.evaluate('window.koExit');
  const read = async name => {
    const b = await page.evaluate(n => { const f = window.koFile(n); return f ? Array.from(f) : null; }, name);
    return b ? Buffer.from(b) : null;
  };
  const out = { exit, log, capture: await read('out.bmp'), state: await read('out.json'), page };
  return out;
}

(async () => {
  const server = await serve();
  const port = server.address().port;
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required', '--window-size=800,600',
                '--force-color-profile=srgb'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.KO_CHROMIUM || '/usr/bin/chromium',
                                           args, userDataDir: path.join(scratch, 'profile') });
  let passed = 0, failed = 0;
  const fail = (what, why) => { ++failed; console.log(`FAIL ${what}: ${why}`); };
  for (const c of cases) {
    const what = `${c.program} ${c.args.join(' ')}${c.windowed ? ` windowed${c.scale ? ` at ${c.scale}x` : ''}` : ''}` +
                 `${c.pad ? ` with a game pad${c.held ? ' appearing held' : ''}` : ''}`;
    if (only && !only.test(what)) continue;
    const dir = fs.mkdtempSync(path.join(scratch, 'run-'));
    if (c.program === 'belmoko') {
      for (const a of ['BMP', 'map_data.txt']) fs.cpSync(path.join(native, a), path.join(dir, a), { recursive: true });
      fs.cpSync(path.join(__dirname, '../data/keys'), path.join(dir, 'keys'), { recursive: true });
    }
    const nativeKeys = c.nativeKeys || c.keys;
    if (nativeKeys) fs.writeFileSync(path.join(dir, 'case.keys'), nativeKeys);
    const [mine, got] = await Promise.all([
      runNative({ ...c, args: nativeKeys ? [...c.args, '--keys', 'case.keys'] : c.args }, dir),
      runPage(browser, port, c, !c.windowed, { viewport: c.viewport, pad: c.pad, keepFrame: c.windowed })]);
    const why = await (async () => {
      if (got.exit !== 0) return `the page ended with ${got.exit}: ${got.log.slice(-3).join(' | ')}`;
      if (got.state) fs.writeFileSync(path.join(dir, 'page.json'), got.state);
      if (!got.capture || !got.capture.equals(mine.capture)) {
        if (got.capture) fs.writeFileSync(path.join(dir, 'page.bmp'), got.capture);
        return `the captures differ (${dir}/out.bmp natively, page.bmp in the page)`;
      }
      if (mine.state && (!got.state || !got.state.equals(mine.state))) {
        if (got.state) fs.writeFileSync(path.join(dir, 'page.json'), got.state);
        return `the state files differ (${dir}/out.json natively, page.json in the page)`;
      }
      if (!c.scale) return null;
      const box = await got.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
      });
      const shot = await got.page.screenshot({ clip: box });
      fs.writeFileSync(path.join(dir, 'screen.png'), shot);
      const differs = screenshotDiffers(readPng(shot), got.capture, c.scale);
      return differs && `the screenshot ${dir}/screen.png differs from the capture: ${differs}`;
    })();
    await got.page.close();
    if (why) { fail(what, why); continue; }
    ++passed;
    console.log(`ok   ${what}`);
  }
  // The page with a window ends by itself, its frames the frame wait's 13 ms apart.
  {
    const what = 'belmoko with a window --frames 400 --seed 7';
    const r = await pace.playWindowed(browser, `http://127.0.0.1:${port}/index.html?frames=400&seed=7`, 60000);
    const p = pace.period(r.presents, 10);
    if (!r.ended) fail(what, `the page did not end within 60 s (${r.presents.length} frames shown)`);
    else if (r.exit !== 0) fail(what, `the page ended with ${r.exit}: ${r.log.slice(-3).join(' | ')}`);
    else if (!p) fail(what, `only ${r.presents.length} frames reached the canvas`);
    else if (p.mean < 12.5 || p.mean > 13.5) fail(what, `mean frame period ${p.mean.toFixed(3)} ms, not 12.5 to 13.5 ms`);
    else { ++passed; console.log(`ok   ${what} (mean frame period ${p.mean.toFixed(3)} ms)`); }
  }
  // The mouse on the page scaled 2x and letterboxed: both device pixels of a game pixel's
  // square land on it, as natively the window's pixel does; the buttons arrive too.
  if (!only || only.test('mouse')) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1700, height: 1250, deviceScaleFactor: 1 });
    await page.goto(`http://127.0.0.1:${port}/index.html?seed=1`);
    const why = await (async () => {
      try {
        await page.waitForFunction('typeof _koInputProbe === "function" && window.koExit === null', { timeout: 60000 });
      } catch (e) {
        return 'the page did not start';
      }
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width };
      });
      if (box.width !== 1600) return `the canvas is ${box.width} pixels wide at 2x, not 1600`;
      // The program listens once its window is up: until then a move is lost, so it is repeated.
      for (let i = 0; ; ++i) {
        await page.mouse.move(box.x + 20 + i % 2, box.y + 20);
        // (The probe throws until the module has its wasm.)
        if (await page.evaluate('{ try { _koInputProbe(0) === 10 && _koInputProbe(1) === 10 } catch (e) { false } }')) break;
        if (i === 300) return 'the program never saw the mouse';
        await new Promise(r => setTimeout(r, 50));
      }
      const sees = async (what, probe) => {
        try {
          await page.waitForFunction(probe, { timeout: 5000, polling: 10 });
          return null;
        } catch (e) {
          const got = await page.evaluate('[0, 1, 2, 3].map(_koInputProbe).join(",")');
          return `${what}: the program has x,y,left,right ${got}`;
        }
      };
      const points = async list => {
        for (const [x, y] of list) {
          for (const d of [0, 1]) {
            await page.mouse.move(box.x + 2 * x + d, box.y + 2 * y + d);
            const bad = await sees(`at ${box.x + 2 * x + d},${box.y + 2 * y + d} on the page`,
                                   `_koInputProbe(0) === ${x} && _koInputProbe(1) === ${y}`);
            if (bad) return bad;
          }
        }
        return null;
      };
      let bad = await points([[123, 456], [0, 0], [799, 599], [400, 1]]);
      if (bad) return bad;
      for (const [button, n] of [['left', 2], ['right', 3]]) {
        await page.mouse.down({ button });
        bad = await sees(`the ${button} button down`, `_koInputProbe(${n}) === 1`);
        if (bad) return bad;
        await page.mouse.up({ button });
        bad = await sees(`the ${button} button up`, `_koInputProbe(${n}) === 0`);
        if (bad) return bad;
      }
      // F11 takes the page full screen, where it keeps its scale and the mouse its mapping.
      await page.keyboard.press('F11');
      try {
        await page.waitForFunction('document.fullscreenElement === document.documentElement', { timeout: 5000 });
      } catch (e) {
        return 'F11 did not take the page full screen';
      }
      // The window changes size on the way; the page settles at its scale once it is there.
      const settled = `(r => r.width === 1600 && r.height === 1200 && r.left === ${box.x} && r.top === ${box.y})` +
                      `(document.getElementById('canvas').getBoundingClientRect())`;
      try {
        await page.waitForFunction(settled, { timeout: 5000 });
      } catch (e) {
        const r = await page.evaluate(() => JSON.stringify(document.getElementById('canvas').getBoundingClientRect()));
        return `full screen the canvas is at ${r}, not 1600x1200 at ${box.x},${box.y}`;
      }
      bad = await points([[799, 599], [321, 123]]);
      if (bad) return bad;
      await page.keyboard.press('F11');
      try {
        await page.waitForFunction(`document.fullscreenElement === null && ${settled}`, { timeout: 5000 });
      } catch (e) {
        return 'F11 again did not bring the page back from full screen as it was';
      }
      return null;
    })();
    await page.close();
    if (why) fail('the mouse at 2x', why);
    else { ++passed; console.log('ok   the mouse at 2x'); }
  }
  // A file the program cannot write is said, and the page ends with the program's status.
  if (!only || only.test('status')) {
    const c = { program: 'belmoko', args: ['--frames', '30', '--seed', '1', '--capture', '/no/such/folder/out.bmp'] };
    const got = await runPage(browser, port, c, true);
    await got.page.close();
    const said = got.log.some(l => l.includes('--capture: cannot write /no/such/folder/out.bmp'));
    if (got.exit !== 3 || !said) fail('the status of a failed capture', `the page ended with ${got.exit}: ${got.log.slice(-3).join(' | ')}`);
    else { ++passed; console.log('ok   the status of a failed capture'); }
  }
  // Every file the pages fetched came compressed; a client that takes no encoding, or only
  // gzip, gets the file as it is or gzip's copy of it.
  if (!only || only.test('compressed')) {
    const plain = encodings.size ? [...encodings].filter(([n, e]) => !['br', 'gzip'].includes(e)).map(([n]) => n) : ['everything'];
    const get = (name, accept) => new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port, path: '/' + name, headers: accept ? { 'Accept-Encoding': accept } : {} }, res => {
        const parts = [];
        res.on('data', d => parts.push(d));
        res.on('end', () => resolve({ encoding: res.headers['content-encoding'], body: Buffer.concat(parts) }));
      }).on('error', reject);
    });
    const file = fs.readFileSync(path.join(web, 'belmoko.wasm'));
    const asIs = await get('belmoko.wasm', null), gz = await get('belmoko.wasm', 'gzip, br;q=0');
    if (plain.length) fail('the pages served compressed', `sent as they are: ${plain.join(' ')}`);
    else if (asIs.encoding || !asIs.body.equals(file)) fail('the pages served compressed', 'a request without Accept-Encoding got something else than the file');
    else if (gz.encoding !== 'gzip' || !zlib.gunzipSync(gz.body).equals(file)) fail('the pages served compressed', 'gzip asked for, not given');
    else { ++passed; console.log('ok   the pages served compressed'); }
  }
  await browser.close();
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
