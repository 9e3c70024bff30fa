// The game's service worker: it keeps every file of one build in a cache named by the build's
// content hash, so that after one visit the game starts and plays without a network. web/site.mjs
// writes the build's list into the copy served as site/sw.js.
//
// A newer build (a changed sw.js, which the browser looks for at each start) is downloaded whole
// into its own cache while the old build plays on, and taken at the next start (index.html asks
// for it before loading anything); the old build's caches go once the new one is active. A file
// is kept only when its content is the build's (its SHA-256), so a build changed on the server
// half way through a download is never mixed into a cache.
'use strict';

const CACHE = '@CACHE@';
// Path, relative to this worker, -> SHA-256 of its content, for every file of the build.
const FILES = @FILES@;

const base = new URL('./', self.location).pathname;
// Files the page is fetching through this worker right now -> the promise of their keeping: a
// download of the whole build waits for them rather than fetching them a second time.
const fetching = new Map();

async function sha256(bytes) {
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), b => b.toString(16).padStart(2, '0')).join('');
}

// Keeps bytes of a file in the cache if they are this build's.
async function keep(cache, name, bytes, type) {
  if ((await sha256(bytes)) !== FILES[name]) {
    console.log(`offline: ${name} on the server is not this build's; not kept`);
    return false;
  }
  await cache.put(name, new Response(bytes, {headers: {'Content-Type': type || 'application/octet-stream'}}));
  return true;
}

async function download(cache, name) {
  if (fetching.has(name) && await fetching.get(name)) return true;
  if (await cache.match(name)) return true;
  const res = await fetch(new Request(name, {cache: 'no-cache'}));
  if (!res.ok) throw new Error(`${name}: ${res.status}`);
  return keep(cache, name, await res.arrayBuffer(), res.headers.get('Content-Type'));
}

// Every file of the build, or an error.
async function keepAll() {
  const cache = await caches.open(CACHE);
  const kept = await Promise.all(Object.keys(FILES).map(name => download(cache, name)));
  if (kept.includes(false)) throw new Error('the server holds another build');
}

self.addEventListener('install', event => {
  if (self.registration.active) {
    // An update: all of it now, in the background, so that the next start has a whole build.
    event.waitUntil(keepAll());
  } else {
    // The first visit: the page waits for this worker, so take it at once; the files are kept as
    // the game loads them, and the rest (the page itself among them) once it runs.
    event.waitUntil(self.skipWaiting());
  }
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('lurkpaw-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') {
    event.waitUntil(self.skipWaiting());
  } else if (event.data === 'keep-all') {
    const client = event.source;
    event.waitUntil(keepAll().then(() => client && client.postMessage('kept-all'), e => {
      console.log(`offline: cannot keep the game: ${e.message}`);
      if (client) client.postMessage('keep-failed');
    }));
  }
});

// The game's files from the cache; one not kept yet from the network, kept on the way if it is
// this build's. Anything else (another site, a page of the test) goes to the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(base)) return;
  const name = url.pathname.slice(base.length) || 'index.html';
  if (!(name in FILES)) return;
  // Known from the first moment: a download of the whole build asked for meanwhile waits for it.
  let settle;
  const kept = new Promise(resolve => settle = resolve);
  if (!fetching.has(name)) {
    fetching.set(name, kept);
    kept.then(() => fetching.delete(name));
  }
  event.waitUntil(kept);
  event.respondWith((async () => {
    try {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(name);
      if (hit) {
        settle(true);
        return hit;
      }
      const res = await fetch(new Request(name, {cache: 'no-cache'}));
      if (!res.ok || !res.body) {
        settle(false);
        return res;
      }
      const type = res.headers.get('Content-Type');
      const [toPage, toCache] = res.body.tee();
      new Response(toCache).arrayBuffer().then(bytes => keep(cache, name, bytes, type)).then(settle, () => settle(false));
      // The body arrives decoded: only its type goes with it.
      return new Response(toPage, {status: res.status, headers: {'Content-Type': type || 'application/octet-stream'}});
    } catch (e) {
      settle(false);
      throw e;
    }
  })());
});
