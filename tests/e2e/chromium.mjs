// How the tests and the start-up benchmark launch Debian's Chromium: no
// downloaded browser, and none of the background connections that this
// machine's closed network would refuse.
export const opcionesChromium = {
  executablePath: process.env.QUIMBO_CHROMIUM ?? '/usr/bin/chromium',
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
  ],
};
