// web/site.mjs packs the library and the art without comments and indentation: what an XML
// parser keeps must stay as it was (text, attribute values, elements), whatever the markup holds.
import { minifyXml } from '../../web/site.mjs';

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
for (const [what, input, want] of cases) {
  const got = minifyXml(input);
  const ok = got === want;
  if (!ok) failed++;
  console.log(`${ok ? 'ok' : 'FAILED'} - ${what}${ok ? '' : `: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`}`);
}
process.exit(failed ? 1 : 0);
