// The web build on a phone, measured through the DevTools protocol in Chromium's mobile emulation
// (landscape 844 x 390 CSS pixels at a device-pixel ratio of 3, touch, mobile) with the CPU slowed
// 4x (Emulation.setCPUThrottlingRate): the first start over a slow network
// (Network.emulateNetworkConditions, 1.6 Mbit/s down, 750 kbit/s up, 150 ms) to the splash and to
// the home screen, with the bytes the server sent; a start again from the service worker's cache;
// every frame of the reference scene (bench.html?fill) and of every level (the game's page with
// ?timing=frames: each frame stepped, drawn whole and waited for), the five heaviest longer.
// Writes the figures as JSON; bench/web/phone_report.py puts them in docs/PERFORMANCE.md.
//
// Frame times are what other work on the machine leaves over (SwiftShader draws on the CPU):
// the reference scene is measured in several page loads and the heaviest levels in several
// rounds, each kept apart, so the report can tell the least disturbed one from the rest.
//
// The service worker fetches the game's files on a first visit, and the protocol slows the
// network of each target it is told to, so the worker is slowed too: through a connection of
// our own to the browser (its WebSocket endpoint), which attaches to every service worker as it
// starts, before it runs.
//
// Each first start also keeps its timeline: the page's marks and every request it made (from
// the browser's resource timing), to show where its time goes.
//
// Usage: node bench/web/phone.mjs SITE_DIR OUT.json [--starts]   (SITE_DIR from web/build.sh
// --bench; --starts: the starts only, for a quick look)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumArgs, launchPhone, phone, serve } from '../../tests/web/browser.mjs';

// Node 20 has its WebSocket behind a flag (22 has it at once).
if (typeof WebSocket === 'undefined') {
  const again = spawnSync(process.execPath, ['--experimental-websocket', '--no-warnings', fileURLToPath(import.meta.url),
                                             ...process.argv.slice(2)], {stdio: 'inherit'});
  process.exit(again.status === null ? 1 : again.status);
}

const [site, outFile, only] = process.argv.slice(2);
const startsOnly = only === '--starts';
if (!site || !outFile || (only && !startsOnly)) {
  console.error('usage: node bench/web/phone.mjs SITE_DIR OUT.json [--starts]');
  process.exit(2);
}
const CPU_SLOWDOWN = 4;
const NETWORK = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8};
const STARTS = 3;
const SCAN_FRAMES = 40;    // every level
const SETTLE_FRAMES = 40;  // untimed, after a level's first frame
const HEAVY_FRAMES = 400;  // each of the five heaviest again, in turns
const ROUNDS = 4;
const REFERENCE_RUNS = 3;  // page loads of bench.html
const REFERENCE_SCENES = ['BM_FrameEmpty', 'BM_FrameBackground', 'BM_FrameSprites60Only', 'BM_FrameReference60'];
const REFERENCE_FRAMES = 750;  // each scene, a page load
const REFERENCE_BLOCKS = 5;

const server = await serve(site);
const result = {cpu_slowdown: CPU_SLOWDOWN, network: NETWORK, viewport: phone.viewport,
                device_scale_factor: phone.deviceScaleFactor};

// The browser's own DevTools endpoint: every service worker, as it starts, gets the network
// conditions of `slow()` before it runs a line.
async function workersFollow(profile, conditions) {
  const port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0];
  const version = await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
  const ws = new WebSocket(version.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    ws.onopen = resolve;
    ws.onerror = reject;
  });
  let next = 0;
  const pending = new Map();
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = ++next;
    pending.set(id, {resolve, reject});
    ws.send(JSON.stringify({id, method, params, ...(sessionId ? {sessionId} : {})}));
  });
  ws.onmessage = async event => {
    const m = JSON.parse(event.data);
    if (m.id) {
      const p = pending.get(m.id);
      pending.delete(m.id);
      if (p) m.error ? p.reject(new Error(m.error.message)) : p.resolve(m.result);
    } else if (m.method === 'Target.attachedToTarget') {
      const session = m.params.sessionId;
      if (conditions.network) {
        await send('Network.enable', {}, session);
        await send('Network.emulateNetworkConditions', conditions.network, session);
      }
      await send('Runtime.runIfWaitingForDebugger', {}, session);
    }
  };
  await send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
                                      filter: [{type: 'service_worker', exclude: false}, {exclude: true}]});
  return {close: () => ws.close()};
}

async function phonePage(profile, conditions = {}) {
  const context = await launchPhone(profile, {args: [...chromiumArgs(), '--remote-debugging-port=0']});
  const workers = await workersFollow(profile, conditions);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: CPU_SLOWDOWN});
  if (conditions.network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', conditions.network);
  }
  const version = await cdp.send('Browser.getVersion');
  return {context, page, cdp, browser: version.product,
          close: async () => {
            workers.close();
            await context.close();
          }};
}

// In the page, from its first script on: when the splash was first drawn and when the home screen
// was, in ms since the navigation began.
const watchStart = () => {
  window.lurkpawTimes = {};
  const timer = setInterval(() => {
    if (!window.lurkpawTree) return;
    const tree = window.lurkpawTree(), t = window.lurkpawTimes;
    const drawn = name => requestAnimationFrame(() => requestAnimationFrame(() => { t[name] = t[name] || performance.now(); }));
    if (!t.splashSeen && tree.includes(' TARNLoader ')) {
      t.splashSeen = true;
      drawn('splash');
    }
    if (!t.homeSeen && tree.includes(' HomeScreen ')) {
      t.homeSeen = true;
      drawn('home');
      clearInterval(timer);
    }
  }, 20);
};

async function start(page) {
  server.sent.clear();
  await page.goto(server.url + 'index.html');
  await page.waitForFunction(() => window.lurkpawTimes && window.lurkpawTimes.home, null, {timeout: 120000, polling: 500});
  const times = await page.evaluate(() => window.lurkpawTimes);
  // The packed assets downloaded, and the game booted once its art, sounds and font were decoded.
  const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, m.startTime])));
  const toHome = Object.fromEntries(server.sent);
  const requests = await page.evaluate(() => performance.getEntriesByType('resource').map(r => ({
    name: new URL(r.name).pathname.replace(/^\//, ''), start_ms: r.startTime, first_byte_ms: r.responseStart,
    end_ms: r.responseEnd})));
  const kept = await page.evaluate(() => window.lurkpawOffline);
  // (The bundle fetched after the start, and its art decoded, once all of it is kept.)
  const later = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, m.startTime])));
  return {splash_ms: times.splash, home_ms: times.home, downloaded_ms: marks['lurkpaw-downloaded'],
          booted_ms: marks['lurkpaw-ready'], rest_arrived_ms: later['lurkpaw-all-arrived'], sent_to_home: toHome, sent_in_all: Object.fromEntries(server.sent),
          kept_for_offline: kept, timeline: {marks: {...later, splash: times.splash, home: times.home}, requests}};
}

const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
function stats(ms) {
  const v = [...ms].sort((a, b) => a - b);
  const sum = v.reduce((a, b) => a + b, 0);
  return {frames: v.length, mean_ms: sum / v.length, p99_ms: v[Math.min(v.length - 1, Math.ceil(0.99 * v.length) - 1)],
          max_ms: v[v.length - 1]};
}

try {
  // 1. The first start over the slow network, a fresh browser each time, then a start again.
  result.first_starts = [];
  for (let i = 0; i < STARTS; i++) {
    const profile = mkdtempSync(join(tmpdir(), 'lurkpaw-phone-bench-'));
    const phonePageOpened = await phonePage(profile, {network: NETWORK});
    const {page} = phonePageOpened;
    result.browser = phonePageOpened.browser;
    await page.addInitScript(watchStart);
    result.first_starts.push(await start(page));
    if (i === 0) result.cached_start = await start(page);
    await phonePageOpened.close();
    rmSync(profile, {recursive: true, force: true});
  }
  result.first_start = {splash_ms: median(result.first_starts.map(s => s.splash_ms)),
                        home_ms: median(result.first_starts.map(s => s.home_ms))};
  result.files = Object.keys(result.first_starts[0].sent_in_all).map(path => {
    const name = path.replace(/^\//, '') || 'index.html';
    const file = join(site, name);
    return {name, bytes: existsSync(file) ? readFileSync(file).length : 0,
            sent_to_home: result.first_starts[0].sent_to_home[path] || 0, sent_in_all: result.first_starts[0].sent_in_all[path]};
  });

  // 2. Frames, on the real clock: the home screen after its intro, then every level of
  // episodes.xml as the script's `level ID` plays it.
  if (!startsOnly) {
    const profile = mkdtempSync(join(tmpdir(), 'lurkpaw-phone-bench-'));
    const opened = await phonePage(profile);
    const {page} = opened;
    await page.goto(server.url + 'index.html?timing=frames&seed=1');
    await page.waitForFunction(() => window.lurkpawTree && window.lurkpawTree().includes(' HomeScreen '), null,
                               {timeout: 120000, polling: 500});
    result.canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${c.width}x${c.height}`;
    });
    const frames = n => page.evaluate(n => new Promise(resolve => {
      window.lurkpawFrameTimes();
      let left = n;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve(window.lurkpawFrameTimes()));
      requestAnimationFrame(tick);
    }), n);
    await page.waitForTimeout(9000);  // the title's intro
    result.home = stats(await frames(SCAN_FRAMES * 5));
    const ids = [...readFileSync(new URL('../../assets/data/episodes.xml', import.meta.url), 'utf8')
                   .matchAll(/<level id="([^"]+)"/g)].map(m => m[1]);
    // Each level: its first frame (the screen change, its art rasterised), a second of frames
    // untimed, as on the desktop, then the timed ones.
    result.levels = [];
    for (const id of ids) {
      if (!(await page.evaluate(id => window.lurkpawLevel(id), id))) continue;
      const first = await frames(1);
      await frames(SETTLE_FRAMES);
      result.levels.push({id, first_frame_ms: first.length ? first[0] : null, ...stats(await frames(SCAN_FRAMES))});
    }
    // The heaviest of the scan's five heaviest, played again in turns (the machine's load drifts
    // over a scan): the one with the highest mean, all its frames.
    const five = [...result.levels].sort((a, b) => b.mean_ms - a.mean_ms).slice(0, 5).map(l => l.id);
    const again = Object.fromEntries(five.map(id => [id, []]));
    for (let round = 0; round < ROUNDS; round++) {
      for (const id of five) {
        await page.evaluate(id => window.lurkpawLevel(id), id);
        await frames(1 + SETTLE_FRAMES);
        again[id].push(stats(await frames(HEAVY_FRAMES / ROUNDS)));
      }
    }
    const pooled = id => {
      const rounds = again[id], n = rounds.reduce((a, r) => a + r.frames, 0);
      return {id, frames: n, mean_ms: rounds.reduce((a, r) => a + r.mean_ms * r.frames, 0) / n,
              p99_ms: Math.max(...rounds.map(r => r.p99_ms)), max_ms: Math.max(...rounds.map(r => r.max_ms)), rounds};
    };
    result.heavy_candidates = five.map(pooled);
    result.heaviest = [...result.heavy_candidates].sort((a, b) => b.mean_ms - a.mean_ms)[0];
    result.slowest_level_frame = [...result.levels].sort((a, b) => b.max_ms - a.max_ms)[0];
    result.slowest_first_frame = [...result.levels].sort((a, b) => b.first_frame_ms - a.first_frame_ms)[0];
    await opened.close();
    rmSync(profile, {recursive: true, force: true});
  }

  // 3. The reference scene, the canvas filling the phone's screen at its device pixels as the
  // game's page does (bench.html?fill: at most two a CSS pixel, as the page draws).
  if (!startsOnly && existsSync(join(site, 'bench.html'))) {
    const profile = mkdtempSync(join(tmpdir(), 'lurkpaw-phone-bench-'));
    const opened = await phonePage(profile);
    result.reference_runs = [];
    for (let i = 0; i < REFERENCE_RUNS; i++) {
      await opened.page.goto(server.url + 'bench.html?fill');
      await opened.page.waitForFunction(() => window.lurkpawBenchInfo, null, {timeout: 600000, polling: 1000});
      const info = JSON.parse(await opened.page.evaluate(() => window.lurkpawBenchInfo));
      if (info.error) throw new Error(`bench.html: ${info.error}`);
      // The scenes in turns, a block each at a time, pooled.
      const times = REFERENCE_SCENES.map(() => []);
      for (let block = 0; block < REFERENCE_BLOCKS; block++) {
        for (let s = 0; s < REFERENCE_SCENES.length; s++) {
          const r = JSON.parse(await opened.page.evaluate(([s, n]) => window.lurkpawBenchBlock(s, n),
                                                          [s, REFERENCE_FRAMES / REFERENCE_BLOCKS]));
          times[s].push(...r.times);
        }
      }
      result.reference_runs.push({output_size: info.output_size, benchmarks: REFERENCE_SCENES.map((name, s) => {
        const st = stats(times[s]);
        return {name, samples: st.frames, mean_ms: st.mean_ms, p99_ms: st.p99_ms, max_ms: st.max_ms};
      })});
    }
    await opened.close();
    rmSync(profile, {recursive: true, force: true});
  }
  writeFileSync(outFile, JSON.stringify(result, null, 1));
} finally {
  server.close();
}
