// Registers the service worker that lets the till start without network.
// Only where the page comes over http or https: the desktop window serves
// the same files from its own table and needs none.
export function registrarTrabajador(): void {
  const protocolo = location.protocol;
  if ((protocolo !== 'http:' && protocolo !== 'https:') || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('/sw.js').catch(() => {
    // Without it the till still works; it just needs the network to start.
  });
}
