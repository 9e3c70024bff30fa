// The web build's benchmarks in Debian's headless Chromium, written as JSON.
//
//   node bench/web/run.mjs draw SITE_DIR OUT.json    the reference scene drawn by the web build
//        (build-web/site/bench.html, from `web/build.sh --bench`) and by its peers, PixiJS and
//        Phaser (peers.html, npm dev dependencies of this folder), in blocks that take turns in one
//        browser; and the sizes of the game's page
//   node bench/web/run.mjs start SITE_DIR OUT.json N   the game's page opened N times in fresh
//        browser contexts: its timeline to the first frame (performance marks)
import { copyFileSync, existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium, serve } from '../../tests/web/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [mode, site, outFile, countArg] = process.argv.slice(2);
if (!['draw', 'start'].includes(mode) || !site || !outFile) {
  console.error('usage: node run.mjs draw|start SITE_DIR OUT.json [N]');
  process.exit(2);
}
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const viewport = {viewport: {width: 800, height: 480}, deviceScaleFactor: 1};

// The peers and the reference art beside the bench page, served with it.
function preparePeers() {
  const art = process.env.LURKPAW_BENCH_DIR || join(here, '../../../shared/bench');
  const files = [[join(here, 'peers.html'), 'peers.html'],
                 [join(here, 'node_modules/phaser/dist/phaser.min.js'), 'phaser.min.js'],
                 [join(here, 'node_modules/pixi.js/dist/pixi.min.js'), 'pixi.min.js'],
                 [join(art, 'background.svg'), 'background.svg'], [join(art, 'sprite.svg'), 'sprite.svg']];
  for (const [from, to] of files) {
    if (!existsSync(from)) throw new Error(`${from} is missing (npm ci in bench/web, or LURKPAW_BENCH_DIR)`);
    copyFileSync(from, join(site, to));
  }
}

async function draw(browser, server) {
  preparePeers();
  const BLOCKS = +(process.env.WEB_BLOCKS || 8), FRAMES = 120, SCENES = ['BM_FrameEmpty', 'BM_FrameBackground',
    'BM_FrameSprites60Only', 'BM_FrameReference60'];
  const ours = await (await browser.newContext(viewport)).newPage();
  await ours.goto(server.url + 'bench.html');
  await ours.waitForFunction(() => window.lurkpawBenchInfo, null, {timeout: 300000, polling: 200});
  const info = JSON.parse(await ours.evaluate(() => window.lurkpawBenchInfo));
  if (info.error) throw new Error(info.error);
  // Each peer in a page of its own (a WebGL context of its own), as the web build's.
  const peers = [];
  for (const [label, query] of [['webgl', 'engine=webgl'], ['phaser', 'engine=phaser'], ['pixi', 'engine=pixi'],
                                ['pixi-particles', 'engine=pixi-particles'],
                                ['pixi-webgpu', 'engine=pixi-particles&gpu=webgpu']]) {
    const page = await (await browser.newContext(viewport)).newPage();
    await page.goto(server.url + 'peers.html?' + query);
    await page.waitForFunction(() => window.peerInfo, null, {timeout: 120000, polling: 100});
    const peerInfo = JSON.parse(await page.evaluate(() => window.peerInfo));
    peers.push({label, page, info: peerInfo, blocks: []});
  }
  const scenes = SCENES.map(name => ({name, blocks: [], rasters_first_frame: 0, rasters_after_first_frame: 0,
                                      drawn: true}));
  const loads = [load()];
  for (let b = 0; b < BLOCKS; b++) {
    // Who goes first turns round from block to block.
    const turns = [...scenes.map((s, i) => ['ours', i]), ...peers.filter(p => !p.info.error).map(p => ['peer', p])];
    for (let k = 0; k < turns.length; k++) {
      const [kind, what] = turns[(k + b) % turns.length];
      if (kind === 'ours') {
        const r = JSON.parse(await ours.evaluate(([s, n]) => window.lurkpawBenchBlock(s, n), [what, FRAMES]));
        const scene = scenes[what];
        scene.blocks.push(r.times);
        scene.rasters_first_frame = r.rasters_first_frame;
        scene.rasters_after_first_frame = Math.max(scene.rasters_after_first_frame, r.rasters_after_first_frame);
        scene.drawn = scene.drawn && r.drawn;
      } else {
        const r = JSON.parse(await what.page.evaluate(n => window.peerBlock(n), FRAMES + 10));
        what.blocks.push(r.times.slice(10));  // the first frames of a block warm the engine up again
        what.black = (what.black || 0) + r.black;
      }
    }
    loads.push(load());
  }
  const result = {browser: `Chromium ${browser.version()}`, gl_renderer: info.gl_renderer, output_size: info.output_size,
                  blocks: BLOCKS, frames_per_block: FRAMES, loads, scenes,
                  peers: peers.map(p => ({label: p.label, info: p.info, blocks: p.blocks, black: p.black || 0}))};
  // What a player downloads: each file of the page, as stored and gzipped (as a server may send it).
  result.files = ['lurkpaw.wasm', 'lurkpaw.data', 'lurkpaw.js', 'index.html', 'lurkpaw-assets.bin'].map(name => {
    const bytes = readFileSync(join(site, name));
    return {name, bytes: statSync(join(site, name)).size, gzip_bytes: gzipSync(bytes, {level: 9}).length};
  });
  return result;
}

// From opening the game's page in a fresh browser context (nothing cached, nothing stored) to its
// first frame, and to the rest of its art decoded: the page's own performance marks.
async function start(browser, server, n) {
  const runs = [];
  for (let i = 0; i < n; i++) {
    const context = await browser.newContext(viewport);
    const page = await context.newPage();
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => performance.getEntriesByName('lurkpaw-all-art').length > 0, null,
                               {timeout: 120000, polling: 20});
    runs.push(await page.evaluate(() => {
      const marks = {};
      for (const m of performance.getEntriesByType('mark')) marks[m.name] = m.startTime;
      const resources = {};
      for (const e of performance.getEntriesByType('resource'))
        resources[e.name.split('/').pop()] = {start: e.startTime, end: e.responseEnd};
      return {marks, resources};
    }));
    await context.close();
  }
  return {browser: `Chromium ${browser.version()}`, runs, load: load()};
}

const server = await serve(site);
const browser = await launchChromium();
try {
  const result = mode === 'draw' ? await draw(browser, server) : await start(browser, server, +(countArg || 5));
  writeFileSync(outFile, JSON.stringify(result, null, 1));
} finally {
  await browser.close();
  server.close();
}
