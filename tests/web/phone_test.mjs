// Plays the web build as a phone does, in Chromium's mobile emulation (landscape 844 x 390 at
// three device pixels a CSS pixel, touch, mobile), every tap a real touch: the browser finds the
// page installable, its service worker takes it and keeps the game, and with the network off a
// reload still reaches the home screen, plays the first tutorial and keeps what was changed; held
// upright the page shows the turn card (a screenshot in OUT_DIR), turned back it plays on; taps
// on a lift's seam, beside a small thing and far from everything; the phone's back on a level and
// on the home screen, and leaving; two fingers are one tap; the page asks for no gesture of the
// browser's own; sound holds while hidden; a new build is taken whole at the next start.
//
// Usage: node phone_test.mjs SITE_DIR [OUT_DIR]
// SITE_DIR is build-web/site (web/build.sh); the test makes a new build from a copy of it.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchPhone, phone, serve } from './browser.mjs';
import { readPng } from './png.mjs';
import { all, field, find, middle, parseTree } from './tree.mjs';

const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg) {
  console.error('usage: node phone_test.mjs SITE_DIR [OUT_DIR]');
  process.exit(2);
}
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const out = outArg || mkdtempSync(join(tmpdir(), 'lurkpaw-phone-'));
mkdirSync(out, {recursive: true});
const site = siteArg;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'} - ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

const server = await serve(site);
const base = server.url + 'index.html';
const context = await launchPhone(mkdtempSync(join(tmpdir(), 'lurkpaw-profile-')));
// Nothing leaves the machine: an address the game opens gets an empty page.
await context.route(url => !url.href.startsWith(server.url), route => route.fulfill({status: 200, body: ''}));
const page = context.pages()[0] || await context.newPage();
const cdp = await context.newCDPSession(page);
page.on('pageerror', e => check(false, 'the page runs without errors', e.message));

const tree = () => page.evaluate(() => window.lurkpawTree());
const shown = () => page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
const wait = ms => page.evaluate(ms => window.lurkpawAdvance(ms), ms);
const screenIs = async cls => (await tree()).includes(` ${cls} `);
async function open(query) {
  await page.goto(base + query);
  await page.waitForFunction(() => window.lurkpawTree, null, {timeout: 60000});
  // The splash waits for the home screen's art, which the manual clock would outrun.
  await page.waitForFunction(() => window.lurkpawPending() === 0, null, {timeout: 60000});
}

// Where a stage point is on the page, in CSS pixels: the canvas's drawing buffer fits the stage
// as runtime::Letterbox does (fit, or fitHeight on an upright touch screen).
const stageToPage = (p, x, y) => p.evaluate(([x, y]) => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect(), w = c.width, h = c.height;
  let scale, bx, by;
  if (h > w) {
    scale = h / 480;
    bx = Math.floor((w - Math.round(800 * scale)) / 2);
    by = 0;
  } else {
    scale = Math.min(w / 800, h / 480);
    bx = Math.trunc((w - Math.round(800 * scale)) / 2);
    by = Math.trunc((h - Math.round(480 * scale)) / 2);
  }
  return [r.left + (bx + x * scale) * r.width / w, r.top + (by + y * scale) * r.height / h];
}, [x, y]);
async function touch(x, y, p = page) {
  const [px, py] = await stageToPage(p, x, y);
  await p.touchscreen.tap(px, py);
  // (A touch that leaves the page leaves no frame to wait for.)
  await p.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))).catch(() => {});
}
async function touchOn(path, p = page) {
  const node = find(await p.evaluate(() => window.lurkpawTree()), path);
  if (!check(node && node.visible, `${path} is on the screen`)) throw new Error(`cannot tap ${path}`);
  await touch(...middle(node), p);
}
// The leave question of the home screen (or first the rate question), when it is up.
const question = text => all(parseTree(text)).find(n => (n.name === 'exit' || n.name === 'rate_exit') &&
                                                        n.depth === 2 && n.visible);
const taps = async () => +field(await tree(), 'clicksCount');

// The first tutorial from the home screen, by touch, on the clock moved by hand.
async function playFirstTutorial() {
  await touchOn('title.play_btn');
  await wait(600);
  await touchOn('menu.screen_1.MenuItem_1.btn');
  await wait(300);
  check(await screenIs('Tutorial_01'), 'a touch on the first episode starts the first tutorial');
}

try {
  // 1. Online, the first visit, on the real clock.
  await page.goto(server.url + 'blank');
  await open('');
  const installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
  check(installErrors.length === 0, 'the browser finds the page installable', JSON.stringify(installErrors));
  const manifest = await cdp.send('Page.getAppManifest');
  const read = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && read.display === 'fullscreen' && read.orientation === 'landscape' &&
        read.icons.some(i => i.purpose === 'maskable'),
        'the manifest is read: full screen, landscape, a maskable icon', JSON.stringify(manifest.errors));
  const meta = await page.evaluate(() => ({theme: document.querySelector('meta[name=theme-color]').content,
                                            touchIcon: !!document.querySelector('link[rel=apple-touch-icon]')}));
  check(meta.theme === read.theme_color && meta.touchIcon, 'the page\'s theme colour and touch icon match the manifest',
        JSON.stringify(meta));
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then(r => r.active.state));
  check(worker === 'activated' && await page.evaluate(() => !!navigator.serviceWorker.controller),
        'the service worker is active and has the page', worker);
  check(await page.evaluate(() => window.lurkpawOffline), 'the service worker keeps every file of the game');
  check(await page.evaluate(() => window.lurkpawPersisted.then(() => true)), 'the page asks for its storage to persist');
  await page.waitForFunction(() => window.lurkpawTree().includes(' HomeScreen '), null, {timeout: 30000});
  check(true, 'the real clock reaches the home screen');

  // Nothing of the browser's own: no zoom, no scrolling, no selection, no long-press menu.
  const page0 = await page.evaluate(() => {
    const style = getComputedStyle(document.body), viewport = document.querySelector('meta[name=viewport]').content;
    const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
    document.getElementById('canvas').dispatchEvent(menu);
    return {touchAction: style.touchAction, overscroll: style.overscrollBehaviorY, select: style.userSelect,
            fixed: /maximum-scale=1/.test(viewport) && /user-scalable=no/.test(viewport), menu: menu.defaultPrevented};
  });
  check(page0.touchAction === 'none' && page0.overscroll === 'none' && page0.select === 'none' && page0.fixed &&
        page0.menu, 'the page takes no browser gesture: no zoom, overscroll, selection or long-press menu',
        JSON.stringify(page0));
  for (let i = 0; i < 2; i++) await touch(400, 440);  // a double tap
  check(await page.evaluate(() => !window.visualViewport || window.visualViewport.scale === 1),
        'a double tap does not zoom');

  // 2. Offline: the page and the game from the worker's cache, played by touch.
  await context.setOffline(true);
  await open('?seed=1&clock=manual');
  await wait(13500);
  check(await screenIs('HomeScreen'), 'offline, a reload reaches the home screen');
  await playFirstTutorial();
  await touchOn('catBtn');
  await wait(300);
  check(await screenIs('Tutorial_02') && await taps() === 50, 'the tutorial\'s cat found by a touch, one tap spent',
        `${await taps()} taps left`);
  // The sound turned off on the home screen, as the player's own change made offline.
  await page.evaluate(() => history.back());
  await wait(500);
  const asked = all(parseTree(await tree())).find(n => n.cls === 'LeaveEpisodePrompt' && n.visible);
  if (asked) {
    await touchOn('/' + asked.name + '.leave');
    await wait(500);
  }
  check(await screenIs('HomeScreen'), 'the phone\'s back on a level with a tap spent goes home' +
        (asked ? ', once asked' : ''));
  await touchOn('sound_btn');
  await wait(100);
  check(find(await tree(), 'sound_btn').frame === 2, 'the sound turned off');
  await open('?seed=1&clock=manual');
  await wait(13500);
  check(find(await tree(), 'sound_btn').frame === 2, 'offline, the change is there after another reload');
  await context.setOffline(false);

  // 3. The phone held upright: the turn card instead of a strip, play going on once turned.
  await playFirstTutorial();
  const handFrame = async () => (all(parseTree(await tree())).find(n => n.cls === 'Tut_Hand') || {}).frame;
  await page.setViewportSize({width: phone.viewport.height, height: phone.viewport.width});
  await shown();
  await shown();
  const upright = await tree();
  const card = all(parseTree(upright)).find(n => n.name === 'turnCard');
  check(card && card.visible && card.depth === 2, 'upright, the turn card covers the game', card && card.cls);
  const shot = await page.screenshot();
  writeFileSync(join(out, 'turn_card.png'), shot);
  {
    // The card fills the screen: its cream reaches the top and bottom edges and both sides.
    const png = readPng(shot);
    const at = (x, y) => png.pixels.subarray(4 * (y * png.width + x), 4 * (y * png.width + x) + 3);
    const cream = p => p[0] > 200 && p[1] > 190 && p[2] > 150;
    const edges = [[2, 2], [png.width - 3, 2], [2, png.height - 60], [png.width - 3, png.height - 60]];
    check(edges.every(([x, y]) => cream(at(x, y))), 'the card fills the upright screen, no strip', `in ${out}`);
  }
  const held = await handFrame();
  await wait(1000);
  check(await handFrame() === held, 'the level holds still under the card');
  await touch(400, 240);
  check(await taps() === 51 && await screenIs('Tutorial_01'), 'a touch on the card costs nothing and finds nothing');
  await page.setViewportSize(phone.viewport);
  await shown();
  check(!(await tree()).includes('turnCard'), 'turned back to landscape, the card is gone');
  await wait(100);
  check(await handFrame() !== held, 'and the level plays on');

  // A notch and a home bar: the stage keeps clear of them, so the counter and the buttons stay
  // where a finger reaches them.
  {
    const insets = {left: 47, right: 47, top: 0, bottom: 21};
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
    await shown();
    await shown();
    const counter = find(await tree(), '/clicks');
    const [cx, cy] = await stageToPage(page, counter.bounds[0], counter.bounds[1]);
    const inside = async (x, y) => {
      const [px, py] = await stageToPage(page, x, y);
      return px >= insets.left && px <= phone.viewport.width - insets.right && py >= insets.top &&
             py <= phone.viewport.height - insets.bottom;
    };
    check(await inside(0, 0) && await inside(800, 480) && cx >= insets.left,
          'the stage, its counter and its buttons keep clear of a notch and a home bar', `counter at ${cx.toFixed(0)},${cy.toFixed(0)}`);
    const before = await taps();
    await touchOn('/clicks');
    await wait(100);
    check(await taps() === before && all(parseTree(await tree())).some(n => n.cls === 'GamePause'),
          'a touch on the counter beside the notch opens the pause');
    await touchOn('/GamePause.playBtn');
    await wait(100);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 0, right: 0, top: 0, bottom: 0}});
    await shown();
  }

  // 4. Taps as a finger makes them: on the seam between a lift's doors, a few units beside a
  // small thing, and far from everything.
  check(await page.evaluate(() => window.lurkpawLevel('Level65')), 'Level65 plays');
  await wait(500);
  {
    const door = find(await tree(), 'd_1');
    const before = await taps();
    await touch(door.bounds[0] + door.bounds[2] / 2, door.bounds[1] + door.bounds[3] / 2);
    await wait(100);
    check(find(await tree(), 'd_1').frame > 1 && await taps() === before - 1, 'a touch on the seam between the lift doors opens the lift',
          `frame ${find(await tree(), 'd_1').frame}`);
  }
  check(await page.evaluate(() => window.lurkpawLevel('Tutorial_01')), 'the first tutorial plays again');
  await wait(300);
  {
    const cat = find(await tree(), 'catBtn');
    const before = await taps();
    await touch(400, 10);  // far from everything: the top of the wall
    await wait(100);
    check(await screenIs('Tutorial_01') && await taps() === before - 1, 'a touch far from everything costs a tap and does nothing');
    // Between the ears, a few units above the head's outline.
    await touch(cat.bounds[0] + cat.bounds[2] / 2, cat.bounds[1] + 6);
    await wait(300);
    check(await screenIs('Tutorial_02'), 'a touch a few units off the cat counts on it');
  }

  // 5. Two fingers at once are one tap: the first finger's.
  {
    const before = await taps();
    const [ax, ay] = await stageToPage(page, 60, 440), [bx, by] = await stageToPage(page, 740, 440);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: ax, y: ay, id: 1}, {x: bx, y: by, id: 2}]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await shown();
    await wait(100);
    check(await taps() === before - 1, 'a two-finger touch counts as one tap', `${before} -> ${await taps()}`);
    // The game has the tap as the finger lifts, with no wait for a double tap.
    const [tx, ty] = await stageToPage(page, 60, 440);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: tx, y: ty, id: 3}]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    check(await taps() === before - 2, 'a tap counts the moment the finger lifts');
  }

  // 6. The phone's back on the home screen asks to leave, and leaving leaves.
  await page.goto(server.url + 'blank');
  await open('?seed=1&clock=manual');
  await wait(13500);
  await page.evaluate(() => history.back());
  await shown();
  check(question(await tree()) && await screenIs('HomeScreen'), 'the phone\'s back on the home screen asks to leave');
  await page.evaluate(() => history.back());  // once more: the game answers, the page stays
  await shown();
  check(page.url().startsWith(base), 'a second back keeps the page');
  if (!question(await tree())) {
    await page.evaluate(() => history.back());
    await shown();
  }
  const asking = question(await tree());
  const left = page.waitForURL(url => url.href.endsWith('/blank'), {timeout: 15000}).then(() => true, () => false);
  await touchOn(`/${asking.name}.exit`);
  check(await left, 'its leave really leaves the game', page.url());

  // A game in a window of its own (as an installed game is) closes it when left.
  {
    await open('?seed=1&clock=manual');
    const opened = context.waitForEvent('page');
    await page.evaluate(url => window.open(url), base + '?seed=1&clock=manual');
    const own = await opened;
    await own.waitForFunction(() => window.lurkpawTree && window.lurkpawPending() === 0, null, {timeout: 60000});
    await own.evaluate(() => window.lurkpawAdvance(13500));
    await own.evaluate(() => history.back());
    await own.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    const q = question(await own.evaluate(() => window.lurkpawTree()));
    const closed = own.waitForEvent('close', {timeout: 15000}).then(() => true, () => false);
    await touchOn(`/${q.name}.exit`, own);
    check(await closed, 'a game in a window of its own closes it when left');
  }

  // 7. Sound: it runs after a touch (headless Chromium lets any page play at once, so the wait
  // for the first touch is not seen here), holds while the page is hidden, goes on after.
  await open('?seed=1&clock=manual');
  await touch(400, 440);
  await page.waitForFunction(() => window.lurkpawSound() === 'running', null, {timeout: 5000}).catch(() => {});
  check(await page.evaluate(() => window.lurkpawSound()) === 'running', 'a touch starts the sound');
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => window.lurkpawSound() === 'suspended', null, {timeout: 5000}).catch(() => {});
  check(await page.evaluate(() => window.lurkpawSound()) === 'suspended', 'hidden, the sound holds where it was');
  await setHidden(false);
  await page.waitForFunction(() => window.lurkpawSound() === 'running', null, {timeout: 5000}).catch(() => {});
  check(await page.evaluate(() => window.lurkpawSound()) === 'running', 'shown again, it goes on');

  // 8. A new build on the server: downloaded whole while the old one plays, taken at the next
  // start, and the old build's cache gone.
  const oldCaches = await page.evaluate(() => caches.keys());
  const next = mkdtempSync(join(tmpdir(), 'lurkpaw-site-'));
  cpSync(site, next, {recursive: true});
  writeFileSync(join(next, 'index.html'),
                readFileSync(join(next, 'index.html'), 'utf8').replace('<head>', '<head>\n<meta name="lurkpaw-build" content="next">'));
  execFileSync('node', [join(root, 'web', 'site.mjs'), 'finish', next, join(root, 'assets', 'desktop', 'air.tarn.lurkpaw.svg'),
                        join(root, 'web', 'sw.js')]);
  server.deploy(next);
  const marker = () => page.evaluate(() => !!document.querySelector('meta[name=lurkpaw-build]'));
  await open('?seed=1&clock=manual');
  check(!(await marker()), 'the next start still plays the build it has');
  await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting)), null,
                             {timeout: 60000, polling: 200});
  // The browser hands the new build over once the old worker is idle, which a start may not wait
  // for: then that start plays the old build whole, and a later one takes the new.
  let starts = 0;
  do {
    // Not waited for to its load: the page may load itself again under the new worker.
    await page.reload({waitUntil: 'commit', timeout: 20000}).catch(async e => {
      console.log(`# a reload under the update did not commit (${e.message.split('\n')[0]}); loading again`);
      await page.goto(base + '?seed=1&clock=manual', {waitUntil: 'commit', timeout: 60000});
    });
    await page.waitForFunction(() => window.lurkpawTree, null, {timeout: 60000});
  } while (!(await marker()) && ++starts < 3);
  const newCaches = await page.evaluate(() => caches.keys());
  check(await marker(), 'the start after takes the new build');
  check(newCaches.length === 1 && !oldCaches.includes(newCaches[0]), 'only the new build is kept',
        `${oldCaches} -> ${newCaches}`);
} catch (e) {
  check(false, 'the test ran to its end', e.stack);
} finally {
  await context.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
