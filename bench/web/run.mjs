// Runs the browser drawing benchmark (build-web/site/bench.html, from `web/build.sh --bench`) in
// Debian's headless Chromium and writes its figures, with the sizes of the game's page, as JSON.
// Usage: node bench/web/run.mjs SITE_DIR OUT.json
import { statSync, writeFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, serve } from '../../tests/web/browser.mjs';

const [site, outFile] = process.argv.slice(2);
const server = await serve(site);
const browser = await launchChromium();
try {
  const page = await (await browser.newContext({viewport: {width: 800, height: 480}, deviceScaleFactor: 1})).newPage();
  await page.goto(server.url + 'bench.html');
  await page.waitForFunction(() => window.lurkpawBench, null, {timeout: 300000, polling: 500});
  const result = JSON.parse(await page.evaluate(() => window.lurkpawBench));
  if (result.error) throw new Error(result.error);
  result.browser = `Chromium ${browser.version()}`;
  // From opening the game's page in a fresh browser context (nothing cached, nothing stored) to
  // the game booted: the download, the art, sounds and font decoded, the first screen made.
  const starts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({viewport: {width: 800, height: 480}, deviceScaleFactor: 1});
    const game = await context.newPage();
    await game.goto(server.url + 'index.html');
    await game.waitForFunction(() => window.lurkpawTree, null, {timeout: 120000, polling: 20});
    starts.push(await game.evaluate(() => performance.now()));
    await context.close();
  }
  starts.sort((a, b) => a - b);
  result.page_start_ms = {median: starts[2], min: starts[0], max: starts[4], runs: starts.length};
  // What a player downloads: each file of the page, as stored and gzipped (as a server may send it).
  result.files = ['lurkpaw.wasm', 'lurkpaw.data', 'lurkpaw.js', 'index.html'].map(name => {
    const bytes = readFileSync(join(site, name));
    return {name, bytes: statSync(join(site, name)).size, gzip_bytes: gzipSync(bytes, {level: 9}).length};
  });
  writeFileSync(outFile, JSON.stringify(result, null, 1));
} finally {
  await browser.close();
  server.close();
}
