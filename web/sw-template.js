// Keeps the page working offline after the first visit, one build at a time. A build's files
// are kept in a cache of the build's own, filled whole when its worker is installed: every
// file fetched past the browser's HTTP cache (a static server without cache headers lets the
// browser keep old copies) and checked against this build's list, the page by the stamp it
// carries and the other files by their hashes. A site half copied fails the check, and the
// build before stays in use until the next try. The page asks for its files with its build
// in the address (tyngdlek.js?v=…) and gets them from that build's cache, so that a page and
// its script are always of one build, even when a new worker takes over while a page of the
// build before is still loading; that build's cache is kept for it, older ones are dropped.
// The bodies' background pictures are optional files a school may put beside index.html: they
// are kept once they have been seen, and one that is not there is answered with no content,
// which the page passes over without an error in the browser's console.
const Build = '@BUILD@';
const Cache = `tyngdlek-${Build}`;
const Files = @FILES@;

// Every file fetched and checked before the first is put in the build's cache, so that a build
// failing the check leaves no cache behind; and every fetch finished before the install gives
// up, so that the worker ends with nothing of its own still running.
async function fill() {
  const results = await Promise.allSettled(Files.map(async ([file, integrity]) => {
    const response = await fetch(file, integrity ? { cache: 'reload', integrity } : { cache: 'reload' });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    if (!integrity && !(await response.clone().text()).includes(`content="${Build}"`)) {
      throw new Error(`${file}: en annan version`);
    }
    return [file, response];
  }));
  const failed = results.find((result) => result.status === 'rejected');
  if (failed) throw failed.reason;
  const cache = await caches.open(Cache);
  await Promise.all(results.map(({ value: [file, response] }) => cache.put(file, response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((n) => n.startsWith('tyngdlek-') && n !== Cache);
    // Caches are listed in the order they were made: the last of the others is the build
    // before this one.
    await Promise.all(others.slice(0, -1).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

async function cached(request, build) {
  for (const name of [build && `tyngdlek-${build}`, Cache]) {
    if (name && await caches.has(name)) {
      const response = await (await caches.open(name)).match(request, { ignoreSearch: true });
      if (response) return response;
    }
  }
  return undefined;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The worker itself is always asked of the server: that is how a new build is found.
  if (url.pathname.endsWith('/sw.js')) return;
  const picture = url.pathname.toLowerCase().endsWith('.bmp');
  event.respondWith((async () => {
    const kept = await cached(request, url.searchParams.get('v'));
    if (kept) return kept;
    try {
      const response = await fetch(request);
      if (picture) {
        if (!response.ok) return new Response(null, { status: 204 });
        (await caches.open(Cache)).put(request, response.clone());
      }
      return response;
    } catch (error) {
      return picture ? new Response(null, { status: 204 }) : new Response('', { status: 504, statusText: 'Offline' });
    }
  })());
});
