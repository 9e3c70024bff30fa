// Build steps of the web site (web/CMakeLists.txt runs them; node comes with Emscripten).
//
//   node site.mjs pack ASSETS_DIR OUT_DIR SITE_DIR FONT...
//     The assets as the page packs them: library/, art/, sound/ and data/, with the comments and
//     the spaces between tags left out of the XML and SVG (nothing a parser keeps), and the music
//     (any sound longer than a few seconds) encoded again at Vorbis quality 1 with sox, for a
//     phone's speaker: together a sixth less to download. They are split in two: OUT_DIR/start,
//     what the game reads before its first frame (the library, the data, the splash's and the
//     turn card's art), preloaded with the page; and SITE_DIR/lurkpaw-assets.bin, the rest of the
//     art (the home screen's first) and the sounds, one file after another, which the page fetches
//     once the game has started. OUT_DIR/start/bundle.json lists what the bundle holds, in order.
//     The fonts go into OUT_DIR/fonts with Latin-1 and the punctuation only (the game's text is
//     English) and without hinting, which a phone's browser does not use.
//   node site.mjs finish SITE_DIR ICON_SVG SW_TEMPLATE
//     What makes the page installable and playable offline: the icons drawn from the game's own
//     icon (192 and 512 px, and a maskable 512 px one with the art inside the safe circle), the
//     service worker with this build's files, their SHA-256 and a cache named by their hash, and
//     beside each text or binary file its gzipped copy (NAME.gz), for a server to send as it is
//     (made by zopfli, a twentieth smaller than zlib's best; zlib's where zopfli is missing).
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, extname, join, relative } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

function files(dir, out = []) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) files(path, out);
    else out.push(path);
  }
  return out;
}

// Comments out, whitespace-only text between tags out, and within a tag (outside its quoted
// values) runs of white space made one. Text content and attribute values stay as they are.
export function minifyXml(text) {
  let out = '', i = 0;
  while (i < text.length) {
    if (text.startsWith('<!--', i)) {
      const end = text.indexOf('-->', i + 4);
      if (end < 0) return text;  // not well formed: leave it for the parser to report
      i = end + 3;
      continue;
    }
    if (text[i] === '<') {
      let quote = null, space = false;
      for (; i < text.length; i++) {
        const c = text[i];
        if (quote) {
          out += c;
          if (c === quote) quote = null;
        } else if (c === '"' || c === "'") {
          if (space) out += ' ';
          space = false;
          out += (quote = c);
        } else if (/\s/.test(c)) {
          space = true;
        } else {
          if (space && c !== '>' && c !== '/') out += ' ';
          space = false;
          out += c;
          if (c === '>') {
            i++;
            break;
          }
        }
      }
      continue;
    }
    const next = text.indexOf('<', i);
    const run = text.slice(i, next < 0 ? text.length : next);
    if (run.trim() !== '' || next < 0) out += next < 0 ? run.trimEnd() : run;
    i = next < 0 ? text.length : next;
  }
  return out;
}

// Sounds this long or longer are music; the meows and knocks stay as they are.
const MUSIC_SECONDS = 5;

function sox(args) {
  try {
    return execFileSync('sox', args, {encoding: 'utf8'});
  } catch (e) {
    throw new Error(`site.mjs: sox ${args.join(' ')} failed (Debian: sox libsox-fmt-base): ${e.message}`);
  }
}

// symbol name -> {svgs, clips} placed by it, from the library's XML texts.
export function readSymbols(xmlTexts) {
  const symbols = {};
  for (const text of xmlTexts) {
    for (const m of text.matchAll(/<symbol\b([^>]*?)(\/>|>([\s\S]*?)<\/symbol>)/g)) {
      const name = /\bname="([^"]*)"/.exec(m[1]);
      if (!name) continue;
      const body = m[3] || '';
      symbols[name[1]] = {svgs: [...body.matchAll(/<svg\b[^>]*?\bsrc="([^"]*)"/g)].map(s => s[1]),
                          clips: [...body.matchAll(/<clip\b[^>]*?\bsymbol="([^"]*)"/g)].map(c => c[1])};
    }
  }
  return symbols;
}

// The art files (relative to art/) that these symbols draw, and the symbols they place draw, in
// the order they are first met.
export function artOf(symbols, names) {
  const seen = new Set(), out = [];
  const walk = name => {
    if (seen.has(name) || !symbols[name]) return;
    seen.add(name);
    for (const svg of symbols[name].svgs) if (!out.includes(svg)) out.push(svg);
    for (const clip of symbols[name].clips) walk(clip);
  };
  names.forEach(walk);
  return out;
}

// An SVG's size in units as the runtime reads it (width and height, else the viewBox's), or
// nothing when it has none.
export function svgSize(text) {
  const open = /<svg\b[^>]*>/.exec(text);
  if (!open) return [];
  const attr = name => (new RegExp(`\\s${name}\\s*=\\s*["']([^"']*)["']`).exec(open[0]) || [])[1];
  let w = parseFloat(attr('width')), h = parseFloat(attr('height'));
  if (!(w > 0 && h > 0)) {
    const box = (attr('viewBox') || '').trim().split(/[\s,]+/).map(Number);
    if (box.length === 4) [w, h] = [box[2], box[3]];
  }
  return w > 0 && h > 0 ? [w, h] : [];
}

// What the game draws before the rest arrives: the splash, and the turn card over it on a phone
// held upright. The page's leave card shows the waving cat.
const START_SYMBOLS = ['TARNLoader', 'TurnCard'];
const START_ART = ['web/cat_wave.svg'];
// What the bundle holds first: the screen the splash hands over to.
const SOON_SYMBOLS = ['HomeScreen'];
export const BUNDLE = 'lurkpaw-assets.bin';

// Splits the packed files (paths relative to the assets folder, sorted) into the start set and
// the bundle's order: the home screen's art, the rest of the art folder by folder, the sounds.
export function split(paths, symbols) {
  const start = new Set(artOf(symbols, START_SYMBOLS).concat(START_ART).map(a => 'art/' + a));
  const soon = artOf(symbols, SOON_SYMBOLS).map(a => 'art/' + a);
  const later = paths.filter(p => (p.startsWith('art/') || p.startsWith('sound/')) && !start.has(p));
  const rank = p => (soon.includes(p) ? 0 : p.startsWith('art/') ? 1 : 2);
  const order = later.map((p, i) => [rank(p), rank(p) === 0 ? soon.indexOf(p) : i, p]);
  order.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  return {start: paths.filter(p => !later.includes(p)), bundle: order.map(o => o[2])};
}

// The characters the page's fonts keep: Latin-1 and the common punctuation (a character beyond
// them is drawn in the browser's own font).
const FONT_UNICODES = 'U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2022,U+2026,U+2030,U+2039-203A,U+20AC,' +
                      'U+2122,U+2190-2193';

function subsetFont(font, to) {
  try {
    execFileSync('pyftsubset', [font, `--unicodes=${FONT_UNICODES}`, '--layout-features=*', '--no-hinting',
                                `--output-file=${to}`]);
  } catch (e) {
    throw new Error(`site.mjs: cannot subset ${font} with pyftsubset (Debian: fonttools): ${e.message}`);
  }
}

function pack(assets, out, site, ...fonts) {
  rmSync(out, {recursive: true, force: true});
  const all = join(out, 'all');
  const paths = [];
  for (const folder of ['library', 'art', 'sound', 'data']) {
    for (const path of files(join(assets, folder))) {
      const name = relative(assets, path).split('\\').join('/');
      const to = join(all, name);
      paths.push(name);
      mkdirSync(dirname(to), {recursive: true});
      const ext = extname(path);
      if (ext === '.xml' || ext === '.svg') {
        writeFileSync(to, minifyXml(readFileSync(path, 'utf8')));
      } else if (ext === '.ogg' && +sox(['--i', '-D', path]) >= MUSIC_SECONDS) {
        sox(['-R', '-V1', path, '-C', '1', to]);  // -R: the same bytes every build
      } else {
        writeFileSync(to, readFileSync(path));
      }
    }
  }
  const symbols = readSymbols(paths.filter(p => p.startsWith('library/') && p.endsWith('.xml'))
                                   .map(p => readFileSync(join(all, p), 'utf8')));
  const {start, bundle} = split(paths, symbols);
  for (const name of start) {
    mkdirSync(dirname(join(out, 'start', name)), {recursive: true});
    writeFileSync(join(out, 'start', name), readFileSync(join(all, name)));
  }
  const bodies = bundle.map(name => readFileSync(join(all, name)));
  mkdirSync(site, {recursive: true});
  writeFileSync(join(site, BUNDLE), Buffer.concat(bodies));
  // Each file's path and size, in the bundle's order (where one ends the next begins), and an
  // SVG's width and height in units, which the game reads before the file has arrived.
  writeFileSync(join(out, 'start', 'bundle.json'), JSON.stringify({
    file: BUNDLE,
    files: bundle.map((name, i) => [name, bodies[i].length, ...(name.endsWith('.svg') ? svgSize(bodies[i].toString('utf8')) : [])]),
  }));
  rmSync(all, {recursive: true, force: true});
  mkdirSync(join(out, 'fonts'), {recursive: true});
  for (const font of fonts) subsetFont(font, join(out, 'fonts', basename(font)));
  writeFileSync(join(out, 'stamp'), '');
}

function rsvg(svgFile, size, png) {
  try {
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', png, svgFile]);
  } catch (e) {
    throw new Error(`site.mjs: cannot draw ${png} with rsvg-convert (Debian: librsvg2-bin): ${e.message}`);
  }
}

// The icon's art on a full-bleed square of its tile's colour, shrunk into the safe circle (the
// middle 80 %) that a launcher's mask of any shape leaves whole.
function maskable(iconSvg) {
  const open = /<svg\b[^>]*>/.exec(iconSvg);
  const view = /viewBox="([^"]+)"/.exec(open[0])[1].split(/[\s,]+/).map(Number);
  const [, , w, h] = view;
  let inner = iconSvg.slice(open.index + open[0].length, iconSvg.lastIndexOf('</svg>'));
  const tile = /<rect\b[^>]*\/>/.exec(inner);
  const fill = tile && /fill="([^"]+)"/.exec(tile[0]);
  if (tile) inner = inner.replace(tile[0], '');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="${view.join(' ')}">` +
         `<rect width="${w}" height="${h}" fill="${fill ? fill[1] : '#ffffff'}"/>` +
         `<g transform="translate(${w / 2} ${h / 2}) scale(0.8) translate(${-w / 2} ${-h / 2})">${inner}</g></svg>`;
}

const compressible = new Set(['.html', '.js', '.wasm', '.data', '.bin', '.webmanifest', '.svg', '.json']);

function finish(site, iconSvg, template) {
  rsvg(iconSvg, 192, join(site, 'icon-192.png'));
  rsvg(iconSvg, 512, join(site, 'icon-512.png'));
  const work = mkdtempSync(join(tmpdir(), 'lurkpaw-icon-'));
  try {
    const wrapped = join(work, 'maskable.svg');
    writeFileSync(wrapped, maskable(readFileSync(iconSvg, 'utf8')));
    rsvg(wrapped, 512, join(site, 'icon-maskable-512.png'));
    // A home-screen icon for Safari, which rounds its corners itself and shows no transparency.
    rsvg(wrapped, 180, join(site, 'apple-touch-icon.png'));
  } finally {
    rmSync(work, {recursive: true, force: true});
  }

  // The build's files: everything of the game's page (not the icons, which only installing uses,
  // nor the benchmark page), each with its SHA-256; the cache is named by all of them.
  for (const path of files(site)) if (path.endsWith('.gz') && !existsSync(path.slice(0, -3))) rmSync(path);
  // The benchmark's peer engines and their art are copied into the folder by bench/web/run.mjs
  // and are no part of the game.
  const benchPeers = new Set(['peers.html', 'phaser.min.js', 'pixi.min.js', 'background.svg', 'sprite.svg']);
  const names = files(site).map(p => relative(site, p).split('\\').join('/'))
                           .filter(n => !n.endsWith('.gz') && n !== 'sw.js' && !n.startsWith('bench') &&
                                        !n.endsWith('.png') && !benchPeers.has(n));
  const list = {};
  for (const name of names) list[name] = createHash('sha256').update(readFileSync(join(site, name))).digest('hex');
  const build = createHash('sha256').update(JSON.stringify(list)).digest('hex').slice(0, 16);
  const sw = readFileSync(template, 'utf8').replace('@CACHE@', `lurkpaw-${build}`)
                                         .replace('@FILES@', JSON.stringify(list, null, 2));
  writeFileSync(join(site, 'sw.js'), sw);

  let told = false;
  const compress = path => {
    try {
      return execFileSync('zopfli', ['-c', path], {maxBuffer: 1 << 30});
    } catch (e) {
      if (e.code !== 'ENOENT') throw new Error(`site.mjs: zopfli ${path} failed: ${e.message}`);
      if (!told) console.log('site: no zopfli (Debian: zopfli); gzipped with zlib');
      told = true;
      return gzipSync(readFileSync(path), {level: 9});
    }
  };
  for (const path of files(site)) {
    if (!compressible.has(extname(path))) continue;
    const bytes = readFileSync(path), gz = compress(path);
    if (gz.length < bytes.length) writeFileSync(path + '.gz', gz);
    else rmSync(path + '.gz', {force: true});
  }
  console.log(`site: ${names.length} files of build ${build} for the service worker`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [command, ...args] = process.argv.slice(2);
  if (command === 'pack' && args.length >= 3) pack(...args);
  else if (command === 'finish' && args.length === 3) finish(...args);
  else {
    console.error('usage: node site.mjs pack ASSETS_DIR OUT_DIR SITE_DIR FONT... | finish SITE_DIR ICON_SVG SW_TEMPLATE');
    process.exit(2);
  }
}
