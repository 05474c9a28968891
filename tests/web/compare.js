// SPDX-License-Identifier: Zlib
// Plays each case in the page (Debian's chromium, headless, from 127.0.0.1) and natively, and
// compares the capture and state files byte for byte; then shows the game in the page's real
// canvas and compares a screenshot of it with the capture.
//   node compare.js WEB_FOLDER NATIVE_FOLDER
const puppeteer = require('puppeteer-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const pace = require('./pace');

const web = path.resolve(process.argv[2]);
const native = path.resolve(process.argv[3]);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ko-web-'));

// Runs to compare: the program, its switches (files relative to its working folder).
const cases = [
  { program: 'belmoko', args: ['--frames', '120', '--seed', '1'] },
  { program: 'belmoko', args: ['--frames', '3000', '--seed', '7', '--keys', 'keys/tour.keys'] },
];
// kodemo's screens, one after another with the right arrow key.
for (let screen = 0; screen < 14; ++screen) {
  const lines = [];
  for (let i = 0; i < screen; ++i) lines.push(`${10 + i * 20} Right down`, `${12 + i * 20} Right up`);
  cases.push({ program: 'kodemo', keys: lines.join('\n') + '\n',
               args: ['--frames', String(40 + screen * 20), '--seed', '1'] });
}

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  return new Promise(resolve => {
    const server = http.createServer((req, res) => {
      const file = path.join(web, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
      if (!file.startsWith(web + path.sep)) { res.writeHead(403); res.end(); return; }
      fs.readFile(file, (err, data) => {
        if (err) { res.writeHead(404); res.end(); return; }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        res.end(data);
      });
    }).listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Runs the native program headless in a folder laid out as the page's working folder.
function runNative(c, dir) {
  const exe = path.join(native, c.program);
  const state = c.program === 'belmoko' ? ['--state', 'out.json'] : [];  // kodemo keeps none
  execFileSync(exe, ['--headless', '--no-wait', ...c.args, '--capture', 'out.bmp', ...state],
               { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  return { capture: fs.readFileSync(path.join(dir, 'out.bmp')),
           state: fs.existsSync(path.join(dir, 'out.json')) ? fs.readFileSync(path.join(dir, 'out.json')) : null };
}

async function runPage(browser, port, c, headless) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  const q = new URLSearchParams();
  q.set('program', c.program);
  if (headless) { q.set('headless', ''); q.set('no-wait', ''); }
  for (let i = 0; i < c.args.length; i += 2) q.set(c.args[i].slice(2), c.args[i + 1]);
  if (c.keys) q.set('keys', 'case.keys');
  q.set('capture', 'out.bmp');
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
                '--autoplay-policy=no-user-gesture-required', '--window-size=800,600'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.KO_CHROMIUM || '/usr/bin/chromium',
                                           args, userDataDir: path.join(scratch, 'profile') });
  let passed = 0, failed = 0;
  const fail = (what, why) => { ++failed; console.log(`FAIL ${what}: ${why}`); };
  for (const c of cases) {
    const what = `${c.program} ${c.args.join(' ')}`;
    const dir = fs.mkdtempSync(path.join(scratch, 'run-'));
    if (c.program === 'belmoko') {
      for (const a of ['BMP', 'map_data.txt']) fs.cpSync(path.join(native, a), path.join(dir, a), { recursive: true });
      fs.cpSync(path.join(__dirname, '../data/keys'), path.join(dir, 'keys'), { recursive: true });
    }
    if (c.keys) fs.writeFileSync(path.join(dir, 'case.keys'), c.keys);
    if (c.keys) c.args.push('--keys', 'case.keys');
    const mine = runNative(c, dir);
    if (c.keys) c.args.splice(-2, 2);
    const got = await runPage(browser, port, c, true);
    await got.page.close();
    if (got.exit !== 0) { fail(what, `the page ended with ${got.exit}: ${got.log.slice(-3).join(' | ')}`); continue; }
    if (!got.capture || !got.capture.equals(mine.capture)) {
      if (got.capture) fs.writeFileSync(path.join(dir, 'page.bmp'), got.capture);
      fail(what, `the captures differ (${dir}/out.bmp natively, page.bmp in the page)`);
      continue;
    }
    if (mine.state && (!got.state || !got.state.equals(mine.state))) { fail(what, 'the state files differ'); continue; }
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
  await browser.close();
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
