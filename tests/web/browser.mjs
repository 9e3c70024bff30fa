// Debian's Chromium driven by playwright-core (no browser download), and a local server for the
// built site. WebGL runs on SwiftShader, Chromium's software GPU, so no GPU is needed.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

export async function launchChromium() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: '/usr/bin/chromium', args});
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};

// Serves `site` on a free port of 127.0.0.1; /blank is an empty page of the same origin.
export async function serve(site) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = path === '/blank' ? '<!doctype html>' : readFileSync(join(site, path === '/' ? 'index.html' : path));
      res.writeHead(200, {'Content-Type': types[extname(path)] || 'text/html'});
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}
