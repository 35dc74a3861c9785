// Keeps the whole build in the cache, so the game starts offline after the first visit.
// tools/web/write_worker.py fills in the build's manifest: each file of the site with the SHA-256 of
// its bytes. Every build has a cache of its own, and a file goes into it only when its bytes hash to
// the manifest's value, so a cache never holds another build's file under this build's name (a
// host that lets browsers keep files for a long time can hand out old ones).
// A first visit costs each byte once: the install revalidates what the page has just fetched (the
// HTTP cache answers with what it holds, the server with 304). An update copies every unchanged
// file from the previous build's cache and fetches only the changed ones. The new worker then waits
// until no page of the old build is open, so a visit never mixes two builds.
'use strict';
const BUILD = '__BUILD__';
const FILES = __FILES__;
const PREFIX = 'snoutfield-';
const CACHE = PREFIX + BUILD;
// Each build's cache holds its manifest too, put there last: a cache that has it is complete, and
// the next build can tell which of its files it may take over.
const MANIFEST = new URL('snoutfield-manifest.json', self.location).href;

const addressOf = (name) => new URL(name, self.location).href;

async function contentHash(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest).slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of this build from the network. First revalidated (the HTTP cache's copy when the server
// says it is current), then, when that copy is not the build's, fetched past the HTTP cache.
async function fetchVerified(name) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(addressOf(name), { cache: mode });
    if (response.ok && (await contentHash(response)) === FILES[name]) return response;
  }
  throw new Error(`${name}: the server does not have this build's file`);
}

async function earlierBuilds() {
  const found = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const cache = await caches.open(name);
    const manifest = await cache.match(MANIFEST);
    if (manifest) found.push({ cache, files: await manifest.json() });
  }
  return found;
}

async function install() {
  const cache = await caches.open(CACHE);
  const earlier = await earlierBuilds();
  const fetching = new Map();  // by content hash: the root and index.html are one download
  await Promise.all(Object.keys(FILES).map(async (name) => {
    const address = addressOf(name);
    if (await cache.match(address)) return;  // kept by an install that was cut short
    for (const build of earlier) {
      if (build.files[name] !== FILES[name]) continue;
      const kept = await build.cache.match(address);
      if (kept) return cache.put(address, kept);
    }
    const hash = FILES[name];
    if (!fetching.has(hash)) fetching.set(hash, fetchVerified(name));
    return cache.put(address, (await fetching.get(hash)).clone());
  }));
  await cache.put(MANIFEST, new Response(JSON.stringify(FILES), { headers: { 'Content-Type': 'application/json' } }));
}

// No skipWaiting: the browser activates this worker once no page of the previous build is open.
self.addEventListener('install', (event) => event.waitUntil(install()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))));
});

// The site's path of an address within the worker's folder, as the manifest names it.
function nameOf(url) {
  const base = addressOf('./');
  const name = url.href.startsWith(base) ? url.href.slice(base.length) : null;
  return name === '' ? './' : name;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  url.search = '';
  url.hash = '';
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(url.href);
    if (hit) return hit;
    const response = await fetch(request);
    // A file of this build that was missing is kept as it passes, once its bytes prove it is one.
    const name = nameOf(url);
    if (name !== null && Object.hasOwn(FILES, name) && response.status === 200 && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(contentHash(copy).then((hash) => (hash === FILES[name] ? cache.put(url.href, copy) : undefined)));
    }
    return response;
  }));
});
