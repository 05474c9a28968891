// SPDX-License-Identifier: Zlib
// kodemo's sound screen in the page (Debian's chromium, headless, from 127.0.0.1): the sound,
// suspended until the first gesture, resumes on a key press or a click; the MIDI tune the
// page's synthesiser renders is not silent and is close to the native synthesiser's render;
// without the synthesiser's script, with a broken soundfont or a synthesiser that throws, the
// program runs on silently, having said why once.
//   node music.js WEB_FOLDER
const puppeteer = require('puppeteer-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');

const web = path.resolve(process.argv[2]);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ko-music-'));
const soundFont = '/usr/share/sounds/sf2/TimGM6mb.sf2';
const soundScreen = '13';
const rate = 48000;
const seconds = 6;  // compared from the tune's first sound on, before it loops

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

// Opens kodemo on the sound screen. The page's own preRun hook runs `setup` (a function's
// source, run in the page before main) so a case can change the file system or listen in.
async function open(browser, port, query, setup) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  await page.evaluateOnNewDocument(src => { window.koPreRun = [new Function(src)]; }, setup || '');
  await page.goto(`http://127.0.0.1:${port}/index.html?program=kodemo&screen=${soundScreen}&${query}`);
  return { page, log };
}

// Keeps every sample the synthesiser renders (interleaved stereo) in window.koTune, and where
// the first sound is in koTuneStart.
const listen = `
  const S = Module.koSynth;
  let write = S._fluid_synth_write_float;
  window.koTune = [];
  window.koTuneLength = 0;
  window.koTuneStart = -1;
  const listener = function (synth, len, l) {
    const r = write.apply(null, arguments);
    const got = Array.from(S.HEAPF32.subarray(l >> 2, (l >> 2) + 2 * len));
    const i = got.findIndex(x => Math.abs(x) > 1e-6);
    if (koTuneStart < 0 && i >= 0) koTuneStart = koTuneLength + i;
    koTune.push(got);
    koTuneLength += got.length;
    return r;
  };
  // The module's export replaces itself on its first call: that replacement is kept behind us.
  Object.defineProperty(S, '_fluid_synth_write_float', { get: () => listener, set: f => { write = f; } });`;

const first = a => a.findIndex(x => Math.abs(x) > 1e-6);

(async () => {
  const server = await serve();
  const port = server.address().port;
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--window-size=800,600'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.KO_CHROMIUM || '/usr/bin/chromium',
                                           args, userDataDir: path.join(scratch, 'profile') });
  let passed = 0, failed = 0;
  const check = (what, ok, why) => {
    if (ok) { ++passed; console.log(`ok   ${what}`); } else { ++failed; console.log(`FAIL ${what}: ${why}`); }
  };

  // The page's sound starts suspended, as browsers keep it until the first gesture, and a key
  // press or a click must resume it. The page says each state itself: a test's own calls into
  // the page count as gestures.
  const watch = `setInterval(() => {
    const c = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    window.koSound = window.koSound || [];
    if (c && koSound[koSound.length - 1] !== c.state) {
      koSound.push(c.state);
      console.log('sound: ' + c.state);
    }
  }, 10);`;
  const heard = (page, line, ms) => new Promise(resolve => {
    const timer = setTimeout(resolve, ms);
    page.on('console', m => { if (m.text() === line) { clearTimeout(timer); resolve(); } });
  });
  const gestures = [
    { what: 'a key press', act: page => page.keyboard.press('KeyA') },
    { what: 'a click', act: page => page.mouse.click(400, 300) },
    // The browser does not count a lone modifier as a gesture; the key after it resumes.
    { what: 'a key press after a Shift', act: async page => {
      await page.keyboard.press('Shift');
      await pause(200);
      await page.keyboard.press('KeyA');
    } },
  ];
  const pause = ms => new Promise(r => setTimeout(r, ms));
  for (const g of gestures) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watch);
    const opened = heard(page, 'sound: suspended', 60000);
    await page.goto(`http://127.0.0.1:${port}/index.html?program=kodemo&screen=${soundScreen}&frames=100000`);
    await opened;
    const resumed = heard(page, 'sound: running', 5000);
    await g.act(page);
    await resumed;
    const states = await page.evaluate('window.koSound');
    await page.close();
    check(`the sound resumes on ${g.what}`, JSON.stringify(states) === '["suspended","running"]',
          `the sound went ${JSON.stringify(states)}`);
  }

  // The tune, with a window as a player has it.
  {
    const { page, log } = await open(browser, port, 'frames=100000', listen);
    await pause(500);
    await page.keyboard.press('KeyA');
    // Enough rendered to hold the compared stretch after the sound screen's start.
    const want = 2 * rate * (seconds + 1);
    await page.waitForFunction(n => koTuneStart >= 0 && koTuneLength - koTuneStart > n,
                               { timeout: 30000, polling: 200 }, want).catch(() => {});
    const got = Float32Array.from((await page.evaluate('window.koTune')).flat());
    const tune = Buffer.from(await page.evaluate('Array.from(window.koFile("tune.mid") || [])'));
    const font = Buffer.from(await page.evaluate(`Array.from(window.koFile('${soundFont}') || [])`));
    await page.close();
    const loaded = log.includes(`midi: soundfont ${soundFont}`);
    const start = first(got);
    const peak = got.reduce((m, x) => Math.max(m, Math.abs(x)), 0);
    check('the page plays the tune', loaded && start >= 0 && peak > 0.01,
          `soundfont line ${loaded ? 'seen' : 'missing'}, peak ${peak} over ${got.length / 2} frames: ${log.slice(-3).join(' | ')}`);
    if (start >= 0) {
      // The bytes the page played, rendered by the machine's synthesiser as the native build does.
      const ref = path.join(scratch, 'native.f32');
      fs.writeFileSync(path.join(scratch, 'tune.mid'), tune);
      execFileSync('python3', [path.join(__dirname, 'render_midi.py'), soundFont,
                               path.join(scratch, 'tune.mid'), String(seconds + 1), ref]);
      const b = fs.readFileSync(ref);
      const mine = new Float32Array(b.buffer, b.byteOffset, b.length / 4);
      const from = first(mine);
      const n = Math.min(2 * rate * seconds, got.length - start, mine.length - from);
      let diff = 0, energy = 0;
      for (let i = 0; i < n; ++i) {
        const d = got[start + i] - mine[from + i];
        diff += d * d;
        energy += mine[from + i] * mine[from + i];
      }
      const db = 10 * Math.log10(diff / energy);
      console.log(`info tune_vs_native_db ${db.toFixed(1)} over ${(n / 2 / rate).toFixed(2)} s`);
      check('the tune matches the native render', n >= 2 * rate * seconds && db < -50,
            `${db.toFixed(1)} dB over ${n / 2} frames`);
      // The page's soundfont holds only the tune's presets: natively the whole tune and its
      // release renders the same samples with it as with the whole font.
      const cut = path.join(scratch, 'page.sf2');
      fs.writeFileSync(cut, font);
      const whole = [soundFont, cut].map((f, i) => {
        const out = path.join(scratch, `whole${i}.f32`);
        execFileSync('python3', [path.join(__dirname, 'render_midi.py'), f, path.join(scratch, 'tune.mid'), '20', out]);
        return fs.readFileSync(out);
      });
      check("the page's soundfont renders the tune as the whole font", whole[0].equals(whole[1]),
            `the native renders with ${soundFont} and the page's ${font.length} bytes differ`);
    }
  }

  // The failures: the program ends normally, silent, having said why once.
  const failures = [
    { what: 'without the synthesiser script', block: true,
      line: 'midi: the synthesiser libfluidsynth-2.3.0.js did not load (HTTP 404); music stays silent' },
    { what: 'with a soundfont that is not one', // Put over the preloaded file once it is there, before main.
      setup: `Module.onRuntimeInitialized = () => FS.writeFile('${soundFont}', 'not a soundfont');`,
      line: `midi: soundfont ${soundFont} could not be loaded; music stays silent` },
    { what: 'when the synthesiser throws', setup: `Module.koSynth._fluid_player_play = () => { throw new Error('broken'); };`,
      lines: [`midi: soundfont ${soundFont}`, 'midi: the synthesiser failed (Error: broken); music stays silent'] },
  ];
  for (const f of failures) {
    const page = await browser.newPage();
    const log = [];
    page.on('console', m => log.push(m.text()));
    if (f.block) {
      await page.setRequestInterception(true);
      page.on('request', r => r.url().endsWith('/libfluidsynth-2.3.0.js') ? r.respond({ status: 404, body: '' }) : r.continue());
    }
    await page.evaluateOnNewDocument(src => { window.koPreRun = [new Function(src)]; }, f.setup || '');
    await page.goto(`http://127.0.0.1:${port}/index.html?program=kodemo&screen=${soundScreen}&headless&no-wait&frames=60`);
    await page.waitForFunction('window.koExit !== null', { timeout: 60000, polling: 50 }).catch(() => {});
    const exit = await page.evaluate('window.koExit');
    await page.close();
    const said = log.filter(l => l.startsWith('midi: '));
    const want = f.lines || [f.line];
    check(f.what, exit === 0 && JSON.stringify(said) === JSON.stringify(want),
          `ended with ${exit}, said ${JSON.stringify(said)}`);
  }

  await browser.close();
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
