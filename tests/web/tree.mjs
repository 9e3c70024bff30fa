// The display tree as window.lurkpawTree() (and the headless `tree`) prints it, read back.

// The tree's lines: indent, name, class, frame/total (clips), visible|hidden, x,y,width,height, "text".
export function parseTree(text) {
  const root = {children: [], depth: -1};
  const stack = [root];
  for (const line of text.split('\n')) {
    const m = /^( *)(\S+) (\S+)(?: (\d+)\/(\d+))? (visible|hidden)(?: focused)? (\S+),(\S+),(\S+),(\S+)(?: "(.*)")?$/.exec(line);
    if (!m) continue;
    const node = {depth: m[1].length / 2, name: m[2], cls: m[3], frame: m[4] ? +m[4] : 0, frames: m[5] ? +m[5] : 0,
                  visible: m[6] === 'visible', bounds: [+m[7], +m[8], +m[9], +m[10]], text: m[11], children: []};
    while (stack[stack.length - 1].depth >= node.depth) stack.pop();
    stack[stack.length - 1].children.push(node);
    stack.push(node);
  }
  return root;
}

export function all(node, out = []) {
  for (const c of node.children) {
    out.push(c);
    all(c, out);
  }
  return out;
}

// As the headless `tap @path` finds it: from the screen shown (from the root clip with a leading
// "/"), by name or by class when unnamed.
export function find(text, path) {
  const tree = parseTree(text), holder = all(tree).find(n => n.name === 'contentHolder');
  let at = path.startsWith('/') ? tree.children[0].children[0] : holder && holder.children[holder.children.length - 1];
  path = path.replace(/^\//, '');
  for (const seg of path.split('.')) {
    at = at && at.children.find(c => c.name === seg || (c.name === '-' && c.cls === seg));
  }
  return at;
}

export const field = (text, name) => (all(parseTree(text)).find(n => n.name === name) || {}).text;

// The object's middle in stage units.
export const middle = node => [node.bounds[0] + node.bounds[2] / 2, node.bounds[1] + node.bounds[3] / 2];
