// SPDX-License-Identifier: Zlib
// Serves build/web on 127.0.0.1 for a browser on this machine: node web/serve.js FOLDER [PORT]
// A file with a compressed copy beside it (NAME.br, NAME.gz, written by scripts/web.sh) is
// sent compressed to a browser that accepts it, and as it is to one that does not.
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// The encodings a request accepts, from its Accept-Encoding header ("br;q=0" refuses br).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map(s => s.trim());
    const q = params.find(p => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

function createServer(folder) {
  const root = path.resolve(folder);
  return http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400); res.end(); return;
    }
    if (name === '/') name = '/index.html';
    const file = path.join(root, path.normalize(name));
    // Only files inside the folder, never a path that climbs out of it.
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    const ok = accepted(req.headers['accept-encoding']);
    const choices = [['br', '.br'], ['gzip', '.gz']].filter(([enc]) => ok.has(enc));
    const send = i => {
      const [enc, ext] = i < choices.length ? choices[i] : [null, ''];
      fs.readFile(file + ext, (err, data) => {
        if (err && enc) { send(i + 1); return; }  // no such copy: the next choice
        if (err) { res.writeHead(404); res.end(); return; }
        const head = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Content-Length': data.length, 'Vary': 'Accept-Encoding' };
        if (enc) head['Content-Encoding'] = enc;
        res.writeHead(200, head);
        res.end(req.method === 'HEAD' ? undefined : data);
      });
    };
    send(0);
  });
}

module.exports = { createServer, accepted };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || 'build/web');
  const port = Number(process.argv[3] || 8932);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root}/index.html not found (build it with scripts/web.sh)`);
    process.exit(1);
  }
  createServer(root)
    .on('error', e => { console.error(`serve: cannot serve on 127.0.0.1:${port}: ${e.message}`); process.exit(1); })
    .listen(port, '127.0.0.1', () => console.log(`serving ${root} at http://127.0.0.1:${port}/`));
}
