// Debian's Chromium driven by playwright-core (no browser download), and a local server for the
// built site. WebGL runs on SwiftShader, Chromium's software GPU, so no GPU is needed.
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

export const chromiumArgs = () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
};

export async function launchChromium() {
  return chromium.launch({executablePath: '/usr/bin/chromium', args: chromiumArgs()});
}

// A phone: Chromium's mobile emulation (touch, a mobile viewport at three device pixels a CSS
// pixel), in a throw-away profile folder. A persistent profile, unlike an incognito context, may
// install the page (the browser's installability check) and keep its service worker.
export const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export async function launchPhone(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir, {executablePath: '/usr/bin/chromium', args: chromiumArgs(),
                                                       ...phone, ...options});
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
               '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json'};

// Serves `site` on a free port of 127.0.0.1; /blank is an empty page of the same origin. A file
// with a gzipped copy beside it (NAME.gz, made by the build) goes out compressed to a browser
// that takes gzip, as a static server with precompressed files sends it. `sent` counts the bytes
// of every body sent, by path; `deploy(dir)` serves another folder from the next request on, as
// a new build goes up all at once.
export async function serve(site) {
  const sent = new Map();
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const file = join(site, path === '/' ? 'index.html' : path);
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && path !== '/blank' && existsSync(file + '.gz');
      const body = path === '/blank' ? Buffer.from('<!doctype html>') : readFileSync(gzip ? file + '.gz' : file);
      const headers = {'Content-Type': types[extname(path)] || 'text/html', 'Cache-Control': 'no-cache',
                       'Content-Length': body.length};
      if (gzip) headers['Content-Encoding'] = 'gzip';
      res.writeHead(200, headers);
      res.end(body);
      sent.set(path, (sent.get(path) || 0) + body.length);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(), sent,
          deploy: dir => { site = dir; }};
}
