// The browser side of the web platform: what only JavaScript reaches. SVG and text are drawn by
// a canvas 2D, sounds play through Web Audio, the store lives in localStorage, dates come from
// Intl, addresses open with window.open, and pointer events, the canvas size and the phone's
// back (the browser's history) are passed in. The page (index.html) may define
// Module.lurkpawProgress(done, total), Module.lurkpawReady() and Module.lurkpawQuit(code) to show
// the loading and the end of a run.

mergeInto(LibraryManager.library, {
  $LK__deps: ['malloc'],
  // While the wasm and the packed assets download: the date formatting, which the boot asks for
  // and which takes the browser milliseconds to make.
  $LK__postset: 'LK.early();',
  $LK: {
    art: {},       // art path -> {image, x, y, w, h}: where it lies in its folder's decoded sheet
    broken: {},    // art path -> why the browser could not decode it
    undecoded: {}, // art path -> its folder, until the folder's sheet is decoded
    pending: 0,    // how many of them
    folders: {},   // folder (or '#soon', the next screen's art) -> its art paths
    queue: [],     // the folders still to decode after the first screen's, next first
    sheets: 0,
    started: false,   // the first frame is drawn: the rest may be decoded
    restAfterMs: 300,
    decoding: false,  // a sheet is being decoded
    allArt: false,
    // The files of the bundle fetched after the start (bundle.json), until each has arrived and
    // is written into the file system: path -> true.
    coming: {},
    comingCount: 0,
    sizes: {},  // SVG path -> [width, height] in units, told before it arrives
    scratch: null, // the canvas that art and text are drawn on before their pixels are read
    fontMetrics: {},
    audio: null,
    master: null,
    buffers: [],   // sound id -> AudioBuffer; null until decoded, false if it cannot be
    soundIds: {},  // path -> sound id
    soundPaths: [],  // sound id -> path
    volume: 1,
    dateFormat: null,
    playing: {},   // channel id -> its source node, until it ends
    nextChannel: 0,

    // A malloc'd UTF-8 copy of a string; the caller frees it.
    string: function(s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    // The files under a folder whose names end in `suffix`, sorted. A name with the suffix is
    // taken for a file without asking the file system (a stat for each of hundreds of files
    // costs the first frame tens of milliseconds); any other is looked at.
    files: function(dir, suffix, out) {
      var names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        return out;
      }
      names.sort().forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (suffix && name.endsWith(suffix)) out.push(path);
        else if (FS.isDir(FS.stat(path).mode)) LK.files(path, suffix, out);
        else if (name.endsWith(suffix)) out.push(path);
      });
      return out;
    },
    context2d: function(w, h) {
      if (!LK.scratch) LK.scratch = document.createElement('canvas');
      LK.scratch.width = w;
      LK.scratch.height = h;
      var g = LK.scratch.getContext('2d', {willReadFrequently: true});
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.clearRect(0, 0, w, h);
      return g;
    },
    // Lays the pixels of the scratch canvas into the heap (straight alpha, as the canvas gives).
    readBack: function(g, w, h, out) {
      HEAPU8.set(g.getImageData(0, 0, w, h).data, out);
    },
    // The font's own ascent and line height (hhea), as SDL_ttf places lines on the desktop.
    readFontMetrics: function(bytes) {
      var v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var tables = {};
      for (var i = 0, n = v.getUint16(4); i < n; i++) {
        var at = 12 + 16 * i;
        var tag = String.fromCharCode(v.getUint8(at), v.getUint8(at + 1), v.getUint8(at + 2), v.getUint8(at + 3));
        tables[tag] = v.getUint32(at + 8);
      }
      if (tables.head === undefined || tables.hhea === undefined) return null;
      var upm = v.getUint16(tables.head + 18);
      var ascender = v.getInt16(tables.hhea + 4), descender = v.getInt16(tables.hhea + 6);
      var gap = v.getInt16(tables.hhea + 8);
      return {ascent: ascender / upm, height: (ascender - descender + gap) / upm};
    },
    // An SVG's size in units as the runtime reads it: width and height, else the viewBox.
    svgSize: function(root) {
      var w = parseFloat(root.getAttribute('width')), h = parseFloat(root.getAttribute('height'));
      var box = (root.getAttribute('viewBox') || '').split(/[\s,]+/).map(parseFloat);
      if (!(w > 0 && h > 0) && box.length === 4) {
        w = box[2];
        h = box[3];
      }
      return w > 0 && h > 0 ? [w, h] : null;
    },
    // SVGs (one folder's, or the first screen's) as one document: each file a nested <svg> at its
    // own place in a row-packed sheet, its ids prefixed so that the files' gradients and clips stay
    // their own. Chromium's cost of an SVG image grows with the number of them alive (hundreds
    // take seconds), so one sheet per folder keeps the art decoded and quick to draw.
    sheet: function(paths) {
      var sheetIndex = LK.sheets++;
      var NS = 'http://www.w3.org/2000/svg', GAP = 4, ROW = 2048;
      var doc = document.implementation.createDocument(NS, 'svg', null), root = doc.documentElement;
      root.setAttribute('xmlns:xlink', 'http://www.w3.org/1999/xlink');
      var x = 0, y = 0, rowHeight = 0, width = 0, placed = [];
      paths.forEach(function(path, n) {
        var parsed = new DOMParser().parseFromString(FS.readFile(path, {encoding: 'utf8'}), 'image/svg+xml');
        var svg = parsed.documentElement, size = svg && svg.localName === 'svg' && LK.svgSize(svg);
        if (parsed.getElementsByTagName('parsererror').length || !size) {
          LK.broken[path] = size === null ? 'it has no size' : 'the browser cannot parse it';
          return;
        }
        var prefix = 's' + sheetIndex + '_' + n + '_';
        Array.prototype.forEach.call(svg.querySelectorAll('*'), function(e) {
          Array.prototype.slice.call(e.attributes).forEach(function(a) {
            if (a.name === 'id') e.setAttribute('id', prefix + a.value);
            else if (a.value.indexOf('url(#') >= 0) e.setAttribute(a.name, a.value.replace(/url\(#/g, 'url(#' + prefix));
            else if ((a.localName === 'href') && a.value[0] === '#') a.ownerElement.setAttributeNS(a.namespaceURI, a.name, '#' + prefix + a.value.slice(1));
          });
        });
        if (x > 0 && x + size[0] > ROW) {
          x = 0;
          y += rowHeight + GAP;
          rowHeight = 0;
        }
        var piece = doc.importNode(svg, true);
        piece.setAttribute('x', x);
        piece.setAttribute('y', y);
        piece.setAttribute('width', size[0]);
        piece.setAttribute('height', size[1]);
        root.appendChild(piece);
        placed.push({path: path, x: x, y: y, w: size[0], h: size[1]});
        x += size[0] + GAP;
        width = Math.max(width, x);
        rowHeight = Math.max(rowHeight, size[1]);
      });
      var height = y + rowHeight;
      root.setAttribute('width', width);
      root.setAttribute('height', height);
      root.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
      var image = new Image();
      image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(new XMLSerializer().serializeToString(doc));
      var settled = function() {
        paths.forEach(function(path) {
          if (LK.undecoded[path] !== undefined) LK.pending--;
          delete LK.undecoded[path];
        });
      };
      return image.decode().then(function() {
        placed.forEach(function(p) {
          LK.art[p.path] = {image: image, x: p.x, y: p.y, w: p.w, h: p.h};
        });
        settled();
      }, function() {
        placed.forEach(function(p) {
          LK.broken[p.path] = 'the browser cannot decode it';
        });
        settled();
      });
    },
    // Drawing buffer pixels per CSS pixel at most: a phone's third pixel per CSS pixel costs more
    // than twice the fill of two and shows little on a screen that size.
    maxDensity: 2,
    // Sound may start once the player has touched or pressed something; it holds still while the
    // page is hidden (another app, the phone locked) and goes on where it was when it is back.
    unlocked: false,
    // The folders left, one after another, each in a task of its own between the game's frames:
    // the first in the queue whose files have all arrived.
    decodeRest: function() {
      if (!LK.started || LK.decoding) return;
      var paths = null;
      for (var i = 0; i < LK.queue.length && !paths; i++) {
        var left = LK.folders[LK.queue[i]].filter(function(p) {
          return LK.undecoded[p] !== undefined;
        });
        if (!left.length) {
          LK.queue.splice(i--, 1);
        } else if (!left.some(function(p) { return LK.coming[p]; })) {
          LK.queue.splice(i, 1);
          paths = left;
        }
      }
      if (!paths) {
        if (!LK.queue.length && !LK.allArt) {
          LK.allArt = true;
          performance.mark('lurkpaw-all-art');
        }
        return;
      }
      LK.decoding = true;
      LK.sheet(paths).then(function() {
        LK.decoding = false;
        setTimeout(LK.decodeRest, 0);
      });
    },
    // The bundle of the files not preloaded (bundle.json: each path and size, in order), fetched
    // once and read as it streams in: each file is written into the file system as soon as its
    // last byte is there, so the next screen's art, which comes first, is decoded while the rest
    // still downloads. A failed download is tried again, keeping what had arrived.
    later: null,
    tries: 0,
    fetchLater: function(root) {
      var later = LK.later, total = 0, at = [];
      later.files.forEach(function(f) {
        at.push(total);
        total += f[1];
      });
      var buffer = new Uint8Array(total), got = 0, next = 0;
      var take = function() {
        for (; next < later.files.length && at[next] + later.files[next][1] <= got; next++)
          LK.arrive(root + '/' + later.files[next][0], buffer.subarray(at[next], at[next] + later.files[next][1]));
        if (Module.lurkpawDownload) Module.lurkpawDownload(got, total);
      };
      LK.tries++;
      fetch(later.file).then(function(res) {
        if (!res.ok) throw new Error('the server answered ' + res.status);
        var reader = res.body.getReader();
        var read = function() {
          return reader.read().then(function(chunk) {
            if (chunk.done) {
              if (got !== total) throw new Error('it ended after ' + got + ' of ' + total + ' bytes');
              return;
            }
            if (got + chunk.value.length > total) throw new Error('it is longer than this build\'s (' + total + ' bytes)');
            buffer.set(chunk.value, got);
            got += chunk.value.length;
            take();
            return read();
          });
        };
        return read();
      }).then(function() {
        performance.mark('lurkpaw-all-arrived');
        if (LK.tries > 1) out('art: ' + later.file + ' downloaded');
      }, function(e) {
        // Once in the console, not at every try (a phone out of reach for a while).
        if (LK.tries === 1) err('art: cannot download ' + later.file + ' (' + e.message + '); trying again until it comes');
        setTimeout(function() {
          LK.fetchLater(root);
        }, Math.min(10000, 1000 * LK.tries));
      });
    },
    // A file of the bundle has arrived: into the file system, then decoded when its turn comes.
    arrive: function(path, bytes) {
      if (!LK.coming[path]) return;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      delete LK.coming[path];
      LK.comingCount--;
      var sound = LK.soundIds[path];
      if (sound !== undefined && LK.audio) LK.decodeSound(sound);
      LK.decodeRest();
    },
    // The audio context, and every sound decoded into it.
    startAudio: function() {
      try {
        LK.audio = new AudioContext();
        LK.master = LK.audio.createGain();
        LK.master.gain.value = LK.volume;
        LK.master.connect(LK.audio.destination);
      } catch (e) {
        err('sound: no Web Audio in this browser: ' + e);
      }
      LK.soundPaths.forEach(function(path, id) {
        if (!LK.coming[path]) LK.decodeSound(id);
      });
    },
    decodeSound: function(id) {
      var path = LK.soundPaths[id];
      var failed = function() {
        LK.buffers[id] = false;  // never: what waits for it is dropped
        Object.keys(LK.playing).forEach(function(channel) {
          if (LK.playing[channel].waiting && LK.playing[channel].waiting.id === id) delete LK.playing[channel];
        });
      };
      if (!LK.audio) return failed();
      var bytes = FS.readFile(path).buffer;
      LK.audio.decodeAudioData(bytes).then(function(buffer) {
        LK.buffers[id] = buffer;
        Object.keys(LK.playing).forEach(function(channel) {
          var c = LK.playing[channel];
          if (c.waiting && c.waiting.id === id) LK.startSound(+channel, c.waiting);
        });
      }, function(e) {
        err('sound: the browser cannot decode ' + path + ': ' + e);
        failed();
      });
    },
    startSound: function(channel, s) {
      var buffer = LK.buffers[s.id];
      var source = LK.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(LK.master);
      var offset = Math.min(Math.max(0, s.startMs / 1000), buffer.duration);
      var times = Math.max(1, s.loops);
      if (times > 1) {
        source.loop = true;
        source.loopStart = offset;
        source.loopEnd = buffer.duration;
      }
      source.start(0, offset);
      if (times > 1) source.stop(LK.audio.currentTime + times * (buffer.duration - offset));
      LK.playing[channel] = source;
      source.onended = function() {
        delete LK.playing[channel];
      };
    },
    early: function() {
      try {
        LK.dateFormat = new Intl.DateTimeFormat(undefined, {dateStyle: 'long', timeStyle: 'long'});
      } catch (e) {
      }
    },
    unlockAudio: function() {
      if (!LK.audio || document.hidden) return;
      LK.unlocked = true;
      if (LK.audio.state !== 'running') LK.audio.resume().catch(function() {});
    },
    pauseAudio: function(hidden) {
      if (!LK.audio) return;
      if (hidden) LK.audio.suspend().catch(function() {});
      else if (LK.unlocked) LK.audio.resume().catch(function() {});
    },
    // The phone's back gesture or button goes back in the browser's history. An entry of the
    // page's own (the guard) takes it: each back leaves the guard, so the game hears its back
    // key and the guard goes back on top.
    leaving: false,
    isGuard: function(state) {
      return !!state && state.lurkpaw === 'guard';
    },
    guard: function() {
      history.pushState({lurkpaw: 'guard'}, '');
    },
    // A phone's first tap asks for the whole screen and holds it in landscape, where the browser
    // lets a page do so (Android's Chrome does, in full screen; an iPhone's Safari does not).
    fullscreenAsked: false,
    askFullscreen: function() {
      if (LK.fullscreenAsked) return;
      LK.fullscreenAsked = true;
      function lock() {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
      }
      var root = document.documentElement;
      if (document.fullscreenElement || !root.requestFullscreen || matchMedia('(display-mode: fullscreen)').matches) return lock();
      root.requestFullscreen({navigationUI: 'hide'}).then(lock, function() {});
    },
  },

  // Loads the two faces of the font and decodes the art the first screen draws (`first`: art
  // paths, one a line; empty: all of it), then calls lurkpaw_web_start; the rest of the art is
  // decoded after that, `soon` (what the next screen draws) first, then folder by folder, and the
  // sounds alongside. What was not preloaded (bundle.json beside the art folder names it) is
  // fetched from now on, and each file waits for its bytes. Art stays decoded as vector images, so that rasterising later, at whatever
  // scale the screen needs, is a synchronous drawImage (the runtime asks for pixels
  // synchronously; an SVG the browser has yet to decode cannot be drawn at once: lk_svg_ready
  // says so, and moves its folder to the front of what is left).
  lk_prepare__deps: ['$LK'],
  lk_prepare: function(artDir, soundDir, boldFont, regularFont, first, soon) {
    // The page's timeline (performance marks), for the start benchmark.
    performance.mark('lurkpaw-prepare');
    artDir = UTF8ToString(artDir);
    soundDir = UTF8ToString(soundDir);
    var folderOf = function(path) {
      return path.slice(0, path.lastIndexOf('/'));
    };
    var root = folderOf(artDir);
    try {
      LK.later = JSON.parse(FS.readFile(root + '/bundle.json', {encoding: 'utf8'}));
    } catch (e) {
      LK.later = null;  // everything was preloaded
    }
    if (LK.later) {
      LK.later.files.forEach(function(f) {
        LK.coming[root + '/' + f[0]] = true;
        LK.comingCount++;
        if (f.length === 4) LK.sizes[root + '/' + f[0]] = [f[2], f[3]];
      });
      LK.fetchLater(root);
    }
    var inside = function(dir, suffix) {
      return Object.keys(LK.coming).filter(function(p) {
        return p.startsWith(dir + '/') && p.endsWith(suffix);
      });
    };
    var svgs = LK.files(artDir, '.svg', []).concat(inside(artDir, '.svg')).sort();
    var sounds = LK.files(soundDir, '', []).concat(inside(soundDir, '')).sort();
    var folders = {};
    svgs.forEach(function(path) {
      (folders[folderOf(path)] = folders[folderOf(path)] || []).push(path);
      LK.undecoded[path] = folderOf(path);
    });
    LK.pending = svgs.length;
    var lines = function(p) {
      return UTF8ToString(p).split('\n').filter(function(l) {
        return l && LK.undecoded[l] !== undefined;
      });
    };
    var unique = function(p, i, all) {
      return all.indexOf(p) === i;
    };
    // The first screen's files in a sheet of their own (nothing else of their folders waits for
    // them), and the next screen's in the next; with none named, every folder before the start.
    // Only what is here can be decoded before the start: anything else is fetched.
    var firstPaths = lines(first).filter(unique).filter(function(p) {
      return !LK.coming[p];
    });
    var now = firstPaths.length ? [firstPaths] : Object.keys(folders).sort().map(function(f) {
      return folders[f].filter(function(p) {
        return !LK.coming[p];
      });
    }).filter(function(paths) {
      return paths.length;
    });
    folders['#soon'] = lines(soon).filter(unique);
    LK.queue = ['#soon'].concat(Object.keys(folders).sort().filter(function(f) {
      return f !== '#soon';
    }));
    LK.folders = folders;

    var total = 2, done = 0;
    now.forEach(function(paths) {
      total += paths.length;
    });
    function tick() {
      done++;
      if (Module.lurkpawProgress) Module.lurkpawProgress(done, total);
    }
    var jobs = [];
    [[boldFont, 'bold'], [regularFont, 'normal']].forEach(function(f) {
      var path = UTF8ToString(f[0]);
      var bytes = FS.readFile(path);
      LK.fontMetrics[f[1]] = LK.readFontMetrics(bytes);
      var face = new FontFace('Quicksand', bytes, {weight: f[1]});
      document.fonts.add(face);
      jobs.push(face.load().then(tick, function(e) {
        err('text: cannot load the font ' + path + ': ' + e);
        tick();
      }));
    });
    // A sound has its id at once; it is decoded after the first frame (and once it has arrived),
    // and one played before then starts once it is; one played before it has arrived is silent.
    sounds.forEach(function(path) {
      LK.soundIds[path] = LK.buffers.length;
      LK.buffers.push(null);
      LK.soundPaths.push(path);
    });
    jobs.push(now.reduce(function(chain, paths) {
      return chain.then(function() {
        return LK.sheet(paths);
      }).then(function() {
        paths.forEach(tick);
      });
    }, Promise.resolve()));
    Promise.all(jobs).then(function() {
      performance.mark('lurkpaw-decoded');
      Module['_lurkpaw_web_start']();
    });
  },

  // A file of the bundle that has not arrived yet: 1, and for an SVG of known size a stand-in of
  // that size in *svg (malloc'd; else 0), which the runtime reads its size from; 0 for any other.
  lk_coming__deps: ['$LK'],
  lk_coming: function(path, svg) {
    path = UTF8ToString(path);
    if (!LK.coming[path]) return 0;
    var size = LK.sizes[path];
    HEAP32[svg >> 2] = size ? LK.string('<svg xmlns="http://www.w3.org/2000/svg" width="' + size[0] + '" height="' +
                                        size[1] + '"/>') : 0;
    return 1;
  },

  // 1 once every file of the bundle has arrived (or there is none), 0 while it downloads.
  lk_assets_arrived__deps: ['$LK'],
  lk_assets_arrived: function() {
    return LK.comingCount === 0 ? 1 : 0;
  },

  // 1 once the SVG can be drawn (or never will be: the reason is kept), 0 while it waits to be
  // decoded (or to arrive); its folder is then decoded next.
  lk_svg_ready__deps: ['$LK'],
  lk_svg_ready: function(path) {
    path = UTF8ToString(path);
    var folder = LK.undecoded[path];
    if (folder === undefined) return 1;
    var at = LK.queue.indexOf(folder);
    if (at > 0) LK.queue.unshift(LK.queue.splice(at, 1)[0]);
    return 0;
  },

  // Draws a decoded SVG over (0, 0, drawW, drawH) of a w x h canvas and copies its pixels to out.
  // 0 with the reason in *why (malloc'd) when the art was not decoded.
  lk_svg_raster__deps: ['$LK'],
  lk_svg_raster: function(path, drawW, drawH, w, h, out, why) {
    path = UTF8ToString(path);
    var art = LK.art[path];
    if (!art) {
      HEAP32[why >> 2] = LK.string(LK.broken[path] || 'not among the art decoded at start');
      return 0;
    }
    var g = LK.context2d(w, h);
    g.drawImage(art.image, art.x, art.y, art.w, art.h, 0, 0, drawW, drawH);
    LK.readBack(g, w, h, out);
    return 1;
  },

  // Lays out and draws text in a w x h box as the desktop's TextRenderer does: lines from the
  // top, the font's own line height, greedy word wrap inside the outline's inset, the outline
  // beneath the fill of each line, whatever overflows clipped.
  lk_text__deps: ['$LK'],
  lk_text: function(text, px, bold, color, align, wrap, w, h, outline, outlineColor, out) {
    text = UTF8ToString(text);
    var g = LK.context2d(w, h);
    var weight = bold ? 'bold' : 'normal';
    g.font = weight + ' ' + px + 'px Quicksand';
    var metrics = LK.fontMetrics[weight] || {ascent: 1, height: 1.25};
    var ascent = Math.ceil(metrics.ascent * px), lineSkip = Math.max(1, Math.ceil(metrics.height * px));
    function width(s) {
      return s ? g.measureText(s).width : 0;
    }
    var maxWidth = w - 2 * outline, lines = [];
    text.split('\n').forEach(function(paragraph) {
      if (paragraph.endsWith('\r')) paragraph = paragraph.slice(0, -1);
      if (!wrap || maxWidth <= 0) return lines.push(paragraph);
      var current = '', first = true;
      paragraph.split(' ').forEach(function(word) {
        var candidate = first ? word : current + ' ' + word;
        if (first || width(candidate) <= maxWidth) {
          current = candidate;
        } else {
          lines.push(current);
          current = word;
        }
        if (current === word && width(current) > maxWidth) {
          current = '';
          Array.from(word).forEach(function(ch) {
            if (current && width(current + ch) > maxWidth) {
              lines.push(current);
              current = '';
            }
            current += ch;
          });
        }
        first = false;
      });
      lines.push(current);
    });
    function css(rgb) {
      return '#' + (0x1000000 + rgb).toString(16).slice(1);
    }
    g.textBaseline = 'alphabetic';
    g.lineJoin = 'round';
    g.lineWidth = 2 * outline;
    g.strokeStyle = css(outlineColor);
    g.fillStyle = css(color);
    var top = outline;
    for (var i = 0; i < lines.length && top < h; i++, top += lineSkip) {
      var line = lines[i];
      if (!line) continue;
      var tw = Math.round(width(line)), left = outline;
      if (align === 1) left = Math.trunc((w - tw) / 2);
      if (align === 2) left = w - outline - tw;
      if (outline > 0) g.strokeText(line, left, top + ascent);
      g.fillText(line, left, top + ascent);
    }
    LK.readBack(g, w, h, out);
  },

  // localStorage: one setItem replaces the whole value or, failing, leaves the old one.
  // get: *status 1 and the value, 0 when absent, -1 and the reason when storage refused.
  lk_store_get__deps: ['$LK'],
  lk_store_get: function(key, status) {
    try {
      var v = localStorage.getItem(UTF8ToString(key));
      HEAP32[status >> 2] = v === null ? 0 : 1;
      return v === null ? 0 : LK.string(v);
    } catch (e) {
      HEAP32[status >> 2] = -1;
      return LK.string(String(e && e.message || e));
    }
  },
  // 0 when stored, else the reason (malloc'd).
  lk_store_set__deps: ['$LK'],
  lk_store_set: function(key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 0;
    } catch (e) {
      return LK.string(String(e && e.message || e));
    }
  },
  lk_store_remove: function(key) {
    try {
      localStorage.removeItem(UTF8ToString(key));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // A new tab; 0 when the browser refused (a pop-up blocker).
  lk_open_url: function(url) {
    var w = window.open(UTF8ToString(url), '_blank');
    if (!w) return 0;
    try {
      w.opener = null;
    } catch (e) {
    }
    return 1;
  },

  lk_epoch_ms: function() {
    return Date.now();
  },
  // The browser's locale, long date and long time.
  lk_format_date__deps: ['$LK'],
  lk_format_date: function(ms) {
    var d = new Date(ms);
    try {
      // Made once: making one costs the first frame milliseconds.
      LK.dateFormat = LK.dateFormat || new Intl.DateTimeFormat(undefined, {dateStyle: 'long', timeStyle: 'long'});
      return LK.string(LK.dateFormat.format(d));
    } catch (e) {
      return LK.string(d.toString());
    }
  },

  // Sounds: decoded after the first frame, played through one gain node (the global volume); one
  // played before it is decoded starts when it is. The context starts only after the first tap
  // or key, as browsers ask.
  lk_audio_load__deps: ['$LK'],
  lk_audio_load: function(path) {
    var id = LK.soundIds[UTF8ToString(path)];
    return id === undefined ? -1 : id;
  },
  lk_audio_length__deps: ['$LK'],
  lk_audio_length: function(id) {
    var b = LK.buffers[id];
    return b ? b.duration * 1000 : 0;
  },
  // Plays from startMs, `loops` times in all, each time from startMs. The channel id, or -1.
  lk_audio_play__deps: ['$LK'],
  lk_audio_play: function(id, startMs, loops) {
    if (id < 0 || id >= LK.buffers.length || LK.buffers[id] === false || LK.coming[LK.soundPaths[id]]) return -1;
    var channel = ++LK.nextChannel;
    if (LK.buffers[id] && LK.audio) LK.startSound(channel, {id: id, startMs: startMs, loops: loops});
    else LK.playing[channel] = {waiting: {id: id, startMs: startMs, loops: loops}};
    return channel;
  },
  lk_audio_stop__deps: ['$LK'],
  lk_audio_stop: function(channel) {
    var source = LK.playing[channel];
    if (!source) return;
    delete LK.playing[channel];
    if (source.waiting) return;
    source.onended = null;
    source.stop();
  },
  lk_audio_stop_all__deps: ['$LK', 'lk_audio_stop'],
  lk_audio_stop_all: function() {
    Object.keys(LK.playing).forEach(function(channel) {
      _lk_audio_stop(+channel);
    });
  },
  lk_audio_volume__deps: ['$LK'],
  lk_audio_volume: function(volume) {
    LK.volume = volume;
    if (LK.master) LK.master.gain.value = volume;
  },
  lk_audio_playing__deps: ['$LK'],
  lk_audio_playing: function(channel) {
    return LK.playing[channel] ? 1 : 0;
  },

  // Pointer events of the primary pointer (mouse, touch or pen) on the canvas, in canvas pixels
  // (a second finger is not a second tap), the canvas kept at its size in device pixels, the
  // phone's back and the page hidden and shown.
  lk_listen__deps: ['$LK'],
  lk_listen: function() {
    var canvas = Module.canvas;
    var held = null;
    var touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    function send(kind, e) {
      var r = canvas.getBoundingClientRect();
      var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
      Module['_lurkpaw_web_pointer'](kind, (e.clientX - r.left) * sx, (e.clientY - r.top) * sy);
    }
    canvas.addEventListener('pointerdown', function(e) {
      LK.unlockAudio();
      if (!e.isPrimary || e.button !== 0 || held !== null) return;
      held = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      e.preventDefault();
      send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) {
      if (e.isPrimary) send(1, e);
    });
    function end(e) {
      LK.unlockAudio();  // a touch counts as the user's gesture only once it ends
      if (e.pointerId !== held) return;
      held = null;
      send(2, e);
      // After the tap, which the page growing to full screen would otherwise move.
      if (e.type === 'pointerup' && e.pointerType === 'touch') LK.askFullscreen();
    }
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    window.addEventListener('keydown', LK.unlockAudio);
    function resize() {
      var dpr = Math.min(window.devicePixelRatio || 1, LK.maxDensity), r = canvas.getBoundingClientRect();
      canvas.width = Math.max(1, Math.round(r.width * dpr));
      canvas.height = Math.max(1, Math.round(r.height * dpr));
      // An upright phone: the game shows its turn card rather than a thin strip.
      var portrait = touchScreen && canvas.height > canvas.width;
      Module['_lurkpaw_web_resize'](canvas.width, canvas.height, portrait ? 1 : 0);
    }
    window.addEventListener('resize', resize);
    if (screen.orientation) screen.orientation.addEventListener('change', resize);
    // The canvas's own box also moves without the window changing (a notch's inset changing).
    if (window.ResizeObserver) new ResizeObserver(resize).observe(canvas);
    document.addEventListener('visibilitychange', function() {
      LK.pauseAudio(document.hidden);
    });
    // A reload keeps the guard it was on.
    if (!LK.isGuard(history.state)) LK.guard();
    window.addEventListener('popstate', function(e) {
      if (LK.leaving || LK.isGuard(e.state)) return;
      LK.guard();
      Module['_lurkpaw_web_back']();
    });
    // The window moved to a screen of another pixel density.
    (function watchDensity() {
      matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', function() {
        resize();
        watchDensity();
      }, {once: true});
    })();
    resize();
  },
  // A hand over whatever a tap would reach.
  lk_cursor: function(hand) {
    Module.canvas.style.cursor = hand ? 'pointer' : 'default';
  },

  // What a test page calls: the display tree as the headless `tree` prints it, the store, and
  // the game clock moved by hand (with ?clock=manual the clock moves only so).
  lk_expose__deps: ['$LK', 'free'],
  lk_expose: function() {
    window.lurkpawTree = function() {
      return UTF8ToString(Module['_lurkpaw_web_tree']());
    };
    window.lurkpawStore = function() {
      return UTF8ToString(Module['_lurkpaw_web_store']());
    };
    window.lurkpawAdvance = function(ms) {
      Module['_lurkpaw_web_advance'](ms);
    };
    // A level of episodes.xml played at once (the script's `level ID`): true when it started.
    window.lurkpawLevel = function(id) {
      var p = LK.string(String(id));
      try {
        return Module['_lurkpaw_web_level'](p) === 1;
      } finally {
        _free(p);
      }
    };
    // The sound's state: "running", "suspended" (before the first touch, or while hidden) or "none".
    window.lurkpawSound = function() {
      return LK.audio ? LK.audio.state : 'none';
    };
    // With ?timing=frames: how long each frame drawn since the last call took, in ms.
    window.lurkpawFrameTimes = function() {
      var text = UTF8ToString(Module['_lurkpaw_web_frame_times']());
      return text ? text.split(',').map(Number) : [];
    };
    // How many frames were drawn whole and in part, as JSON.
    window.lurkpawDrawn = function() {
      return UTF8ToString(Module['_lurkpaw_web_drawn']());
    };
    // How many pictures are still to be decoded (the first screen's were before the game began).
    window.lurkpawPending = function() {
      return LK.pending;
    };
    if (Module.lurkpawReady) Module.lurkpawReady();
  },

  // A console line of the game.
  lk_console_line: function(text) {
    out(UTF8ToString(text));
  },

  // The first frame is drawn (a performance mark, for the start benchmark).
  lk_first_frame__deps: ['$LK'],
  lk_first_frame: function() {
    performance.mark('lurkpaw-first-frame');
    // What can wait until the player sees the first frame: the sounds, the rest of the art. (A
    // moment later: decoding holds the page's thread for a while, and the first frame has to
    // reach the screen first; the splash shows for seconds.)
    requestAnimationFrame(function() {
      setTimeout(function() {
        LK.started = true;
        LK.startAudio();
        LK.decodeRest();
      }, LK.restAfterMs);
    });
  },

  // The game quit. The page shows its own card, with the waving cat read from the packed art;
  // leaving (code 0) then closes the window where the browser lets a page close itself (an
  // installed game's, a window the game was opened in), else goes back past the page to where the
  // player came from. A page with nowhere to go back to keeps the card, whose button starts again.
  lk_quit__deps: ['$FS', '$LK'],
  lk_quit: function(code) {
    var art = null;
    try {
      art = FS.readFile('/assets/art/web/cat_wave.svg', {encoding: 'utf8'});
    } catch (e) {
      console.error('lurkpaw: no leave card art: ' + e);
    }
    if (Module.lurkpawQuit) Module.lurkpawQuit(code, art);
    if (code !== 0) return;
    LK.leaving = true;
    window.close();
    history.go(LK.isGuard(history.state) ? -2 : -1);
  },

  // The GL renderer's own name, for reports.
  lk_gl_renderer__deps: ['$LK'],
  lk_gl_renderer: function() {
    var gl = Module.canvas.getContext('webgl');
    var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return LK.string(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown');
  },
});
