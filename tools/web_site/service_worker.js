// The game's offline copy: every file of the site is put into one cache when this
// worker is installed, and every request of the site is answered from it first (the
// network only for what is not there, which is then kept too). A new build has a new
// cache name; when its worker takes over, the caches of older builds are removed.
'use strict';
const CACHE = 'vornik-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('vornik-') && n !== CACHE).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the game's settings (?level=…): it is the same page.
  const search = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(request, {ignoreSearch: search}).then(hit => hit || fetch(request).then(response => {
      if (response.ok && !search) cache.put(request, response.clone());
      return response;
    }))));
});
