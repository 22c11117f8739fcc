// Service worker of the installed till: keeps every built file so the till
// starts without network. The build fills in the version and the file list
// (vite.config.ts). Only registered on http and https origins; the desktop
// window serves the same files itself and never uses it.
const VERSION = __VERSION__;
const FICHEROS = __FICHEROS__;
// Built files left out of the install (the fallback barcode reader, fetched
// only when a scanner first opens): kept the first time they come.
const AL_USARSE = __AL_USARSE__;
const CACHE = 'quimbo-' + VERSION;

self.addEventListener('install', (evento) => {
  evento.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FICHEROS))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(
    caches
      .keys()
      .then((nombres) =>
        Promise.all(
          nombres.filter((n) => n.startsWith('quimbo-') && n !== CACHE).map((n) => caches.delete(n)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// Kept files first, the network for anything else; a page of the till that
// is not kept gets the start page, which routes by itself.
self.addEventListener('fetch', (evento) => {
  const peticion = evento.request;
  if (peticion.method !== 'GET' || new URL(peticion.url).origin !== self.location.origin) return;
  evento.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const guardada = await cache.match(peticion, { ignoreSearch: true });
      if (guardada) return guardada;
      try {
        const respuesta = await fetch(peticion);
        if (respuesta.ok && AL_USARSE.includes(new URL(peticion.url).pathname)) {
          await cache.put(peticion, respuesta.clone()).catch(() => {});
        }
        return respuesta;
      } catch (error) {
        if (peticion.mode === 'navigate') {
          const inicio = await cache.match('/index.html');
          if (inicio) return inicio;
        }
        throw error;
      }
    }),
  );
});
