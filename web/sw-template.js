// Keeps the page working offline after the first visit: the page's own files come from the
// cache, filled when the worker is installed; a new build (another list of files or contents)
// gets a cache of its own and the old one is dropped. The bodies' background pictures are
// optional files a school may put beside index.html: they are kept once they have been seen.
const Cache = 'tyngdlek-@VERSION@';
const Files = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tyngdlek-') && n !== Cache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    const cached = await cache.match(request, { ignoreSearch: true });
    if (cached) return cached;
    try {
      const response = await fetch(request);
      if (response.ok && url.pathname.toLowerCase().endsWith('.bmp')) {
        cache.put(request, response.clone());
      }
      return response;
    } catch (error) {
      return new Response('', { status: 504, statusText: 'Offline' });
    }
  })());
});
