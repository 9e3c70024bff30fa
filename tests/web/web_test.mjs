// Plays the web build in Debian's headless Chromium and holds it against the headless desktop
// binary: the home screen, Play, the first tutorial's cat, the tap counter read through
// window.lurkpawTree() (the whole tree must be the headless one), a screenshot compared with the
// headless screenshot of the same state, and again after the WebGL context is lost and given back;
// then on the real clock the store kept over a reload, an
// address opened in a new tab, the page hidden and shown, Escape as the back key and leaving (the
// page's own card, whose button starts again);
// last, a damaged store moved aside.
//
// Usage: node web_test.mjs SITE_DIR LURKPAW_BINARY [OUT_DIR]
// SITE_DIR is build-web/site (web/build.sh); OUT_DIR keeps the screenshots and their difference.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, serve } from './browser.mjs';
import { readPng, writePng } from './png.mjs';
import { all, field, find, parseTree } from './tree.mjs';

const [site, binary, outArg] = process.argv.slice(2);
if (!site || !binary) {
  console.error('usage: node web_test.mjs SITE_DIR LURKPAW_BINARY [OUT_DIR]');
  process.exit(2);
}
const out = outArg || mkdtempSync(join(tmpdir(), 'lurkpaw-web-'));
mkdirSync(out, {recursive: true});

// The screenshots may differ where the browser and librsvg/SDL_ttf anti-alias art and text
// differently: at most this share of pixels may differ by more than this much in a channel.
const PIXEL_STEP = 64;
const PIXEL_SHARE = 0.02;
const MEAN_DIFFERENCE = 3;  // mean absolute difference per channel, 0..255
// The same frame drawn with and without covers: a GPU interpolates each triangle on its own, so a
// texel seen through other triangles may round a step apart.
const MESH_ROUNDING = 2;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'} - ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

const server = await serve(site);
const base = server.url + 'index.html';
const browser = await launchChromium();
const context = await browser.newContext({viewport: {width: 800, height: 480}, deviceScaleFactor: 1});
// Nothing leaves the machine: an address the game opens gets an empty page.
await context.route(url => !url.href.startsWith(server.url), route => route.fulfill({status: 200, body: ''}));
const page = await context.newPage();
let consoleLines = [];
page.on('console', m => consoleLines.push(m.text()));
page.on('pageerror', e => check(false, 'the page runs without errors', e.message));

async function open(query) {
  consoleLines = [];
  await page.goto(base + query);
  await page.waitForFunction(() => window.lurkpawTree, null, {timeout: 60000});
  // The game begins once the splash's art is decoded; the rest follows. On the manual clock the
  // play would outrun it, so it waits.
  await page.waitForFunction(() => window.lurkpawPending() === 0, null, {timeout: 60000});
}
const tree = () => page.evaluate(() => window.lurkpawTree());
// Two animation frames: the last drawing is on the screen.
const shown = () => page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));


// The play, kept as a headless script at the same time.
const script = [];
async function wait(ms) {
  await page.evaluate(ms => window.lurkpawAdvance(ms), ms);
  script.push(`wait ${ms}`);
}
async function tap(path) {
  const node = find(await tree(), path);
  if (!check(node && node.visible, `${path} is on the screen`)) throw new Error(`cannot tap ${path}`);
  const [x, y, w, h] = node.bounds;
  const at = [Math.round(x + w / 2), Math.round(y + h / 2)];
  await page.mouse.click(at[0], at[1]);
  script.push(`tap ${at[0]} ${at[1]}`);
}

function compare(web, desktop) {
  if (web.width !== desktop.width || web.height !== desktop.height) return {size: false};
  const diff = {width: web.width, height: web.height, pixels: Buffer.alloc(web.pixels.length)};
  let off = 0, sum = 0;
  for (let i = 0; i < web.pixels.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(web.pixels[i + k] - desktop.pixels[i + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > PIXEL_STEP) off++;
    diff.pixels[i] = diff.pixels[i + 1] = diff.pixels[i + 2] = 255 - Math.min(255, 4 * worst);
    diff.pixels[i + 3] = 255;
  }
  const n = web.pixels.length / 4;
  return {size: true, share: off / n, mean: sum / (3 * n), diff};
}

try {
  // 1. On the game clock moved by hand, so the page shows the very frames a headless run does.
  await open('?seed=1&clock=manual');
  await wait(13500);
  check((await tree()).includes(' HomeScreen '), 'the home screen after the splash');
  await tap('title.play_btn');
  await wait(600);
  await tap('menu.screen_1.MenuItem_1.btn');
  await wait(300);
  check(find(await tree(), 'catBtn') !== undefined, 'the first tutorial shows its cat');
  await tap('catBtn');
  await wait(300);
  const webTree = await tree();
  check(field(webTree, 'clicksCount') === '50', 'the tap counter shows 50 taps left', field(webTree, 'clicksCount'));
  check(field(webTree, 'episode') === '1-2', 'the counter shows episode 1, level 2', field(webTree, 'episode'));
  check(webTree.includes(' Tutorial_02 '), 'the second tutorial follows');
  await shown();
  const webShot = await page.screenshot({clip: {x: 0, y: 0, width: 800, height: 480}});
  writeFileSync(join(out, 'web.png'), webShot);

  // The same play headless, from a fresh data folder.
  const refShot = join(out, 'headless.png');
  const run = spawnSync(binary, ['--headless', '--seed', '1', '--data-dir', mkdtempSync(join(tmpdir(), 'lurkpaw-data-')),
                                 '--script', '-'],
                        {input: [...script, `screenshot ${refShot}`, 'echo TREE', 'tree', ''].join('\n'), encoding: 'utf8'});
  check(run.status === 0, 'the headless run of the same play', run.stderr);
  const headlessTree = (run.stdout.split('\nTREE\n')[1] || '').trimEnd();
  check(headlessTree === webTree, 'the page\'s display tree is the headless one, line for line',
        headlessTree === webTree ? '' : `\n--- headless\n${headlessTree}\n--- web\n${webTree}`);
  const c = compare(readPng(webShot), readPng(readFileSync(refShot)));
  if (c.diff) writeFileSync(join(out, 'difference.png'), writePng(c.diff));
  check(c.size && c.share <= PIXEL_SHARE && c.mean <= MEAN_DIFFERENCE, 'the screenshot matches the headless one',
        c.size ? `${(100 * c.share).toFixed(2)}% of pixels differ by more than ${PIXEL_STEP} (at most ` +
                 `${100 * PIXEL_SHARE}%), mean difference ${c.mean.toFixed(2)} (at most ${MEAN_DIFFERENCE}); in ${out}`
               : 'the sizes differ');

  // The same play again in a fresh context (a first run, as above) with page options: its last
  // frame, and how many frames the page drew whole and in part.
  async function replay(options) {
    const plain = await browser.newContext({viewport: {width: 800, height: 480}, deviceScaleFactor: 1});
    const p2 = await plain.newPage();
    await p2.goto(base + '?seed=1&clock=manual' + options);
    await p2.waitForFunction(() => window.lurkpawTree, null, {timeout: 60000});
    await p2.waitForFunction(() => window.lurkpawPending() === 0, null, {timeout: 60000});
    for (const line of script) {
      const [what, a, b] = line.split(' ');
      if (what === 'wait') {
        // A frame at a time, so that the page draws what each step changed, as a player's would.
        for (let left = +a; left > 0; left -= 25) {
          await p2.evaluate(ms => window.lurkpawAdvance(ms), Math.min(25, left));
          await p2.evaluate(() => new Promise(r => requestAnimationFrame(r)));
        }
      } else {
        await p2.mouse.click(+a, +b);
      }
    }
    await p2.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    const shot = readPng(await p2.screenshot({clip: {x: 0, y: 0, width: 800, height: 480}}));
    const drawn = JSON.parse(await p2.evaluate(() => window.lurkpawDrawn()));
    await plain.close();
    return {shot, drawn};
  }
  function channelsApart(a, b) {
    let most = 0, differing = 0;
    for (let i = 0; i < a.pixels.length; i++) {
      const d = Math.abs(a.pixels[i] - b.pixels[i]);
      if (d) differing++;
      most = Math.max(most, d);
    }
    return {most, differing};
  }
  // Every picture a whole, blended, linearly filtered rectangle: the covers, unblended opaque art
  // and unfiltered texel-for-pixel art change no pixel beyond the GPU's rounding.
  {
    const {shot} = await replay('&quads=full');
    const d = channelsApart(readPng(webShot), shot);
    check(d.most <= MESH_ROUNDING, 'the covers change no pixel beyond rounding',
          `${d.differing} channel values differ, by up to ${d.most} (at most ${MESH_ROUNDING})`);
  }
  // Frame by frame, with partial redraw (what changed since the last frame) and with every frame
  // drawn whole: the same picture to the byte, and partial redraw did redraw in part.
  {
    const parts = await replay('');
    const whole = await replay('&redraw=full');
    const d = channelsApart(parts.shot, whole.shot);
    check(parts.drawn.part > 0 && whole.drawn.part === 0, 'frames were drawn in part, and whole when asked',
          `in part ${parts.drawn.part} of ${parts.drawn.part + parts.drawn.whole} frames; ` +
          `with redraw=full ${whole.drawn.part}`);
    check(d.differing === 0, 'partial redraw gives the frame drawn whole', `${d.differing} channel values differ`);
    const h = compare(parts.shot, readPng(readFileSync(refShot)));
    check(h.size && h.share <= PIXEL_SHARE && h.mean <= MEAN_DIFFERENCE, 'drawn in part, it matches the headless one',
          h.size ? `${(100 * h.share).toFixed(2)}% of pixels off, mean difference ${h.mean.toFixed(2)}` : 'the sizes differ');
  }

  // A lost WebGL context (a GPU reset, a phone short of memory) comes back drawn as before.
  const lostShot = await page.evaluate(() => new Promise(resolve => {
    const canvas = document.getElementById('canvas');
    const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    if (!lose) return resolve('no WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => setTimeout(() => {
      canvas.addEventListener('webglcontextrestored', () => resolve('restored'), {once: true});
      lose.restoreContext();
    }, 50), {once: true});
    lose.loseContext();
  }));
  check(lostShot === 'restored', 'the WebGL context is lost and given back', lostShot);
  await shown();
  await shown();
  const again = compare(readPng(await page.screenshot({clip: {x: 0, y: 0, width: 800, height: 480}})),
                        readPng(readFileSync(refShot)));
  check(again.size && again.share <= PIXEL_SHARE && again.mean <= MEAN_DIFFERENCE,
        'after a lost context the screen is drawn as before',
        again.size ? `${(100 * again.share).toFixed(2)}% of pixels off, mean difference ${again.mean.toFixed(2)}`
                   : 'the sizes differ');

  // 2. A reload on the real clock: the store of the first start is read back, not made anew.
  const kept = await page.evaluate(() => window.lurkpawStore());
  await open('');
  check(!consoleLines.includes('==Loadig Config=='), 'a reload does not configure the game again');
  check(await page.evaluate(() => window.lurkpawStore()) === kept, 'the store survives the reload', kept);
  await page.waitForFunction(() => window.lurkpawTree().includes(' HomeScreen '), null, {timeout: 30000});
  check(true, 'the real clock reaches the home screen');
  // The Facebook page button hands its address to the browser: a new tab.
  const popup = page.waitForEvent('popup', {timeout: 10000});
  await tap('fb_like');
  const opened = await popup.catch(() => null);
  check(opened && opened.url().startsWith('https://www.facebook.com/'), 'an address opens in a new tab',
        opened ? opened.url() : 'no tab');
  if (opened) await opened.close();
  // A hidden page deactivates the game (its analytics say "exit"), shown again it activates.
  const lastEvent = async () => (await page.evaluate(() => localStorage.getItem('lurkpaw:analytics.jsonl')) || '')
                                  .trim().split('\n').pop();
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  check((await lastEvent()).includes('"exit"'), 'a hidden page deactivates the game', await lastEvent());
  await setHidden(false);
  check((await lastEvent()).includes('"start"'), 'shown again, the game is active', await lastEvent());
  // Escape on the home screen offers to leave (or first to rate the game), and leaving goes back
  // to the page the player came from (tests/web/phone_test.mjs: a page opened first says "Bye").
  const overlay = async () => all(parseTree(await tree())).find(n => (n.name === 'exit' || n.name === 'rate_exit') &&
                                                                      n.depth === 2 && n.visible);
  const cameFrom = await page.evaluate(() => history.length);
  const gameAt = page.url();
  const left = page.waitForURL(url => url.href !== gameAt, {timeout: 15000}).then(() => true, () => false);
  await page.keyboard.press('Escape');
  await shown();
  check(await overlay(), 'Escape on the home screen offers to leave');
  for (let i = 0; i < 3; i++) {
    const o = await overlay().catch(() => null);
    if (!o) break;
    await tap(`/${o.name}.exit`);
    await shown().catch(() => {});
  }
  check(cameFrom > 2 && await left, 'leaving goes back to the page before the game', page.url());

  // 3. A damaged store is moved aside, never lost, and the game starts afresh.
  // (From another page of the site: leaving the game saves its store, which would mend it.)
  await page.goto(base.replace('index.html', 'blank'));
  await page.evaluate(() => localStorage.setItem('lurkpaw:lpw2.json', '{"key_value": broken'));
  await open('?clock=manual');
  const moved = consoleLines.map(l => /^store: \/local\/lpw2\.json is not valid JSON; moved aside to \/local\/(\S+);/.exec(l))
                            .find(Boolean);
  check(moved, 'the damaged store is reported and moved aside', consoleLines.filter(l => l.startsWith('store')).join(' | '));
  if (moved) {
    const aside = await page.evaluate(name => localStorage.getItem('lurkpaw:' + name), moved[1]);
    check(aside === '{"key_value": broken', 'the damaged text is kept', aside);
  }
  await wait(1000);
  check(consoleLines.includes('==Loadig Config=='), 'the game starts afresh');

  // 4. The art and sounds fetched after the start, held back on the network (and the first try
  // cut off): the splash stays (it hands over to a whole home screen only), a level opened
  // meanwhile takes no tap while its art cannot be shown, and nothing is reported missing; once
  // they are in, both go on.
  {
    const slow = await browser.newContext({viewport: {width: 800, height: 480}, deviceScaleFactor: 1,
                                           serviceWorkers: 'block'});
    const p3 = await slow.newPage();
    const said = [];
    p3.on('console', m => said.push(m.text()));
    p3.on('pageerror', e => check(false, 'the page runs without errors while the art downloads', e.message));
    let release;
    const released = new Promise(resolve => release = resolve);
    let tries = 0;
    await p3.route(/lurkpaw-assets\.bin$/, route => (++tries === 1 ? route.abort() : released.then(() => route.continue())));
    await p3.goto(base + '?seed=1&clock=manual');
    await p3.waitForFunction(() => window.lurkpawTree, null, {timeout: 60000});
    const tree3 = () => p3.evaluate(() => window.lurkpawTree());
    const shown3 = () => p3.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    const tapCat = async () => {
      const [x, y, w, h] = find(await tree3(), 'catBtn').bounds;
      await p3.mouse.click(Math.round(x + w / 2), Math.round(y + h / 2));
      await p3.evaluate(() => window.lurkpawAdvance(300));
    };
    await p3.evaluate(() => window.lurkpawAdvance(13500));
    check((await tree3()).includes(' TARNLoader '), 'without the rest of the art the splash stays past its time');
    check(await p3.evaluate(() => window.lurkpawLevel('Tutorial_01')), 'a level opened meanwhile starts');
    await p3.evaluate(() => window.lurkpawAdvance(300));
    await shown3();
    const budget = field(await tree3(), 'clicksCount');
    await tapCat();
    check(field(await tree3(), 'clicksCount') === budget && (await tree3()).includes(' Tutorial_01 '),
          'a tap on its cat, not drawn yet, is not taken', `${budget} -> ${field(await tree3(), 'clicksCount')}`);
    const missing = said.filter(l => /^(art|sound): /.test(l));
    check(missing.length === 1 && /^art: cannot download lurkpaw-assets\.bin .*trying again/.test(missing[0]),
          'a cut download is told once and tried again; nothing is reported missing', missing.slice(0, 3).join(' | '));
    release();
    await p3.waitForFunction(() => window.lurkpawPending() === 0, null, {timeout: 60000});
    await shown3();
    await tapCat();
    check((await tree3()).includes(' Tutorial_02 ') && tries >= 2, 'once the art is in, the cat is found');
    await slow.close();
  }
} catch (e) {
  check(false, 'the test ran to its end', e.stack);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
