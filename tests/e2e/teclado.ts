// The keyboard as a till meets it: a barcode scanner, a person, and a count
// of the presses a task takes.
//
// The scanner's keys carry their own times, 5 ms apart, given to Chromium
// through the DevTools protocol (Input.dispatchKeyEvent's `timestamp`) and
// sent in one go: the page reads the times the keys say, whatever the load
// of the machine that runs the tests. (Playwright's keyboard with a 5 ms
// delay arrives here from 9 ms to over 300 ms apart on a busy machine.)
// A person types through Playwright's keyboard, 150 ms apart at least.
import type { CDPSession, Page } from '@playwright/test';

const sesiones = new WeakMap<Page, CDPSession>();

async function sesion(page: Page): Promise<CDPSession> {
  let s = sesiones.get(page);
  if (!s) sesiones.set(page, (s = await page.context().newCDPSession(page)));
  return s;
}

/** The protocol's description of a key: a digit, a letter, or Enter ("\n"). */
function tecla(c: string) {
  if (c === '\n') return { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' };
  if (/\d/.test(c)) return { key: c, code: `Digit${c}`, windowsVirtualKeyCode: c.charCodeAt(0), text: c };
  if (/[a-z]/i.test(c)) return { key: c, code: `Key${c.toUpperCase()}`, windowsVirtualKeyCode: c.toUpperCase().charCodeAt(0), text: c };
  throw new Error(`tecla sin describir: ${c}`);
}

/**
 * A barcode scanner reads `codigo`: its keys 5 ms apart by their own times,
 * then Enter. With `llegadaMs`, each key reaches the page that long after
 * the one before, as on a machine too busy to pass them on in time.
 */
export async function escanear(page: Page, codigo: string, { pasoMs = 5, llegadaMs = 0 } = {}) {
  const s = await sesion(page);
  const desde = Date.now() / 1000;
  const envios = [...codigo, '\n'].map((c, i) => async () => {
    const t = tecla(c);
    const timestamp = desde + (i * pasoMs) / 1000;
    const abajo = s.send('Input.dispatchKeyEvent', { type: 'keyDown', ...t, timestamp });
    const arriba = s.send('Input.dispatchKeyEvent', { type: 'keyUp', ...t, timestamp: timestamp + 0.001 });
    await Promise.all([abajo, arriba]);
  });
  if (!llegadaMs) {
    await Promise.all(envios.map((enviar) => enviar()));
    return;
  }
  for (const enviar of envios) {
    await enviar();
    await new Promise((listo) => setTimeout(listo, llegadaMs));
  }
}

/** A person types `texto`, 150 ms between keys. */
export async function teclear(page: Page, texto: string) {
  await page.keyboard.type(texto, { delay: 150 });
}

/** Counts the presses of a task done at the keyboard: a scan is one. */
export class Pulsaciones {
  cuenta = 0;
  constructor(private page: Page) {}
  async escanear(codigo: string) {
    this.cuenta++;
    await escanear(this.page, codigo);
  }
  async pulsar(tecla: string) {
    this.cuenta++;
    await this.page.keyboard.press(tecla);
  }
}
