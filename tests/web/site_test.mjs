// web/site.mjs packs the library and the art without comments and indentation: what an XML
// parser keeps must stay as it was (text, attribute values, elements), whatever the markup holds.
// It splits the files into what is preloaded and the bundle fetched after the start, and tells
// each bundled SVG's size, which the game reads before the file arrives.
import { minifyXml, readSymbols, split, svgSize } from '../../web/site.mjs';

const cases = [
  ['comments go', '<!-- a\n comment --><a>b</a><!--x-->', '<a>b</a>'],
  ['indentation between tags goes', '<a>\n  <b/>\n  <c x="1"/>\n</a>\n', '<a><b/><c x="1"/></a>'],
  ['spaces within a tag become one', '<a   x="1"\n     y=\'2\'   />', '<a x="1" y=\'2\'/>'],
  ['attribute values stay, > and spaces in them too', '<a t="x > y  z" u=\'<!-- no -->\'>', '<a t="x > y  z" u=\'<!-- no -->\'>'],
  ['text stays, its line breaks and spaces too', '<text x="1">WOOF!\n      <key frame="2"/>\n</text>',
   '<text x="1">WOOF!\n      <key frame="2"/></text>'],
  ['text with spaces around it', '<t> Hi  there </t>', '<t> Hi  there </t>'],
  ['the declaration', '<?xml version="1.0"  encoding="utf-8"?>\n<svg/>', '<?xml version="1.0" encoding="utf-8"?><svg/>'],
  ['an unclosed comment is left for the parser', '<a/><!-- open', '<a/><!-- open'],
];
let failed = 0;
function check(what, got, want) {
  const ok = JSON.stringify(got) === JSON.stringify(want);
  if (!ok) failed++;
  console.log(`${ok ? 'ok' : 'FAILED'} - ${what}${ok ? '' : `: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`}`);
}
for (const [what, input, want] of cases) check(what, minifyXml(input), want);

// The SVG size as the runtime reads it: width and height, else the viewBox; none without either.
for (const [what, svg, want] of [
  ['width and height', '<svg xmlns="x" width="800" height="480.5" viewBox="0 0 10 10">', [800, 480.5]],
  ['units after the numbers', "<svg width='60px' height='64px'>", [60, 64]],
  ['the viewBox, commas or spaces', '<svg viewBox="0,0 142 100">', [142, 100]],
  ['a zero width falls back to the viewBox', '<svg width="0" height="5" viewBox="0 0 3 4">', [3, 4]],
  ['no size at all', '<svg xmlns="x"><rect/></svg>', []],
  ['not an SVG', '<html/>', []],
]) check(`svg size: ${what}`, svgSize(svg), want);

// The splash's art (and what its clips place) is preloaded, the home screen's comes first in the
// bundle, then the rest of the art in order, then the sounds; the library and data stay.
{
  const symbols = readSymbols([
    '<library><symbol name="TARNLoader"><svg src="splash/bg.svg"/><clip symbol="Caption"/></symbol>' +
    '<symbol name="Caption"><svg src="common/paw.svg"/><text>x</text></symbol>' +
    '<symbol name="TurnCard"><svg src="turn/bg.svg"/></symbol><symbol name="Empty"/></library>',
    '<library><symbol name="HomeScreen"><svg src="home/room.svg"/><clip symbol="Intro"/><clip symbol="Missing"/></symbol>' +
    '<symbol name="Intro"><svg src="common/cat.svg"/><clip symbol="HomeScreen"/><svg src="home/room.svg"/></symbol></library>']);
  const paths = ['art/a/one.svg', 'art/common/cat.svg', 'art/common/paw.svg', 'art/home/room.svg', 'art/splash/bg.svg',
                 'art/turn/bg.svg', 'art/web/cat_wave.svg', 'data/episodes.xml', 'library/a.xml', 'sound/Meow.ogg'];
  const {start, bundle} = split(paths, symbols);
  check('the start set: the splash, the turn card and the leave card\'s art, the library and data', start,
        ['art/common/paw.svg', 'art/splash/bg.svg', 'art/turn/bg.svg', 'art/web/cat_wave.svg', 'data/episodes.xml',
         'library/a.xml']);
  check('the bundle: the home screen\'s art in the order it is placed, the rest, the sounds', bundle,
        ['art/home/room.svg', 'art/common/cat.svg', 'art/a/one.svg', 'sound/Meow.ogg']);
}
process.exit(failed ? 1 : 0);
