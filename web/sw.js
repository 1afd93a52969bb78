// The game offline: this build's files, kept in a cache of its own on the first visit.
//
// web/make-site.mjs fills in the build and its files. A new build has a new worker (the browser
// compares this file at every visit); it fetches the new build's files into a new cache and, once it
// has them all, takes over and deletes the older builds' caches, so that a cache never holds the files
// of two builds. The page and the settings come from the network while there is one (a new build's
// page is then seen at once) and from the cache without it; the program's files, whose names carry
// their build, from the cache first. Anything else, the leaderboard's requests and its probe above
// all, is never looked at here: it always goes to the network.
const build = '@BUILD@';
const cacheName = `spinshot-${build}`;
const files = @FILES@;
const programFile = new RegExp(`(^|/)spinshot\\.${build}\\.(js|wasm|data)$`);

// A file of the list, as the browser's HTTP cache must not answer for: the page and the settings are
// revalidated; the program's files never change under their names.
function fetchFresh(file) {
  return fetch(file, { cache: programFile.test(file) ? 'default' : 'no-cache' }).then((response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return response;
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(files.map(fetchFresh));
    // The server may already hold a newer build than this worker: then its page would not load
    // this build's files, and the cache is not made (the newer worker makes its own).
    const page = await responses[0].clone().text();
    if (!page.includes(`spinshot.${build}.js`)) throw new Error('the page on the server is of another build');
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map((response, i) => cache.put(files[i], response)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('spinshot-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The name the file has in the list, or null for a request this worker leaves to the network.
function listedName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  if (request.mode === 'navigate') return './';
  const name = url.pathname.slice(scope.pathname.length);
  return files.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = listedName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    if (programFile.test(name)) return (await cache.match(name)) ?? fetch(event.request);
    try {
      return await fetch(event.request);
    } catch (offline) {
      const kept = await cache.match(name);
      if (kept) return kept;
      throw offline;
    }
  })());
});
