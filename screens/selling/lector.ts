// Scanner first: on a screen that takes codes, a scan reaches its code entry
// wherever the focus is, and nothing else sees its keys. A capture listener
// on the window holds back each printable key typed outside a code entry
// until the pace of the next one tells a burst from a person (Rafaga). A
// scan goes whole to the code entry: no field keeps its characters and its
// Enter presses no button. A person's keys are given back where they were
// typed, SOLTAR_MS late at most: into a field as typed text, elsewhere as
// the same key again (so the checkout's number keys still hear them).
//
// The verdict goes by the keys' own times, not by when they arrive. When a
// loaded machine delivers a scan's keys late, those already given back as
// a person's are taken back once the rest shows the burst was a scan: the
// field gets back what it held before.
//
// The code entries take part as receivers while they are shown, the camera
// scanner's manual entry as well, so a scan while it is open is its
// delivery; the one shown last takes the scans. A global layer (the phone
// preview, the lock overlay) carries `data-capa`: focus inside it reaches
// only the receivers inside it. A field marked `data-lector="entero"` (a
// product's code) takes a scan whole, in place of what it held.
//
// Per key it costs a few comparisons; nothing is looked up while a burst
// goes on.
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { HUECO_MAXIMO_MS, Rafaga } from './rafaga';

/** How long a held key waits for the next before it is given back as a person's (ms). */
export const SOLTAR_MS = HUECO_MAXIMO_MS + 20;

interface Receptor {
  /** The receiver's own field: keys typed there are its own. */
  campo: RefObject<HTMLElement | null>;
  entregar: (codigo: string) => void;
  /** Whether the field takes the focus back (volverAlLector). */
  enfocable: boolean;
}

/** A text field as it was before a burst: its text and selection. */
interface Foto {
  valor: string;
  inicio: number | null;
  fin: number | null;
}

const receptores: Receptor[] = [];

// The burst under way, or the last one, while its next key may still come.
const rafaga = new Rafaga();
/** Where its keys were typed. */
let destino: HTMLElement | null = null;
/** Who takes it if it is a scan; none for a field that takes codes whole. */
let receptor: Receptor | null = null;
/** How many of its characters were already given back as a person's. */
let devueltos = 0;
/** The field as it was before the burst, to take back what was given back. */
let antes: Foto | null = null;
/** A list box's choice before the burst's first key, which it saw. */
let eleccionAntes: string | null = null;
let reloj: ReturnType<typeof setTimeout> | undefined;

/** Keys given back as keys, which the listener lets pass. */
const devueltas = new WeakSet<Event>();
let instalado = false;

const TIPOS_DE_TEXTO = new Set(['text', 'search', 'number', 'email', 'tel', 'url', 'password']);
/** Keys that only change the next: a scanner presses Shift for capitals. */
const MODIFICADORES = new Set(['Shift', 'CapsLock', 'NumLock', 'AltGraph']);

function esDeTexto(el: HTMLElement): el is HTMLInputElement | HTMLTextAreaElement {
  return el instanceof HTMLTextAreaElement || (el instanceof HTMLInputElement && TIPOS_DE_TEXTO.has(el.type));
}

function conModificador(e: KeyboardEvent) {
  return e.ctrlKey || e.metaKey || (e.altKey && !e.getModifierState('AltGraph'));
}

/** The receiver for keys typed at `el`: the last shown, within `el`'s global layer. */
function receptorPara(el: Element | null): Receptor | null {
  const capa = el?.closest('[data-capa]') ?? null;
  for (let i = receptores.length - 1; i >= 0; i--) {
    const campo = receptores[i].campo.current;
    if (campo?.isConnected && (!capa || capa.contains(campo))) return receptores[i];
  }
  return null;
}

/** Puts `texto` into a text field as typed: its input event, undo and caret. */
function escribir(a: HTMLInputElement | HTMLTextAreaElement, texto: string) {
  // A field that lost the focus meanwhile gets the text at its end.
  if (document.activeElement === a && document.execCommand('insertText', false, texto)) return;
  a.value += texto;
  a.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: texto }));
}

/** Gives a person's keys back to `a`: as typed text into a field, else as the same keys. */
function devolver(a: HTMLElement | null, texto: string) {
  if (!a || !texto || !a.isConnected || a instanceof HTMLSelectElement) return;
  if (esDeTexto(a)) return escribir(a, texto);
  for (const key of texto) {
    const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    devueltas.add(e);
    a.dispatchEvent(e);
  }
}

/** Gives back the keys held and not yet given back; the burst may still go on. */
function soltar() {
  clearTimeout(reloj);
  const texto = rafaga.texto.slice(devueltos);
  devueltos = rafaga.texto.length;
  devolver(destino, texto);
}

/** Gives back what is held and forgets the burst. */
function terminar() {
  soltar();
  rafaga.vaciar();
  destino = receptor = null;
  devueltos = 0;
  antes = null;
}

/** Whether a burst may start with `key` typed at `a`; notes where it goes. */
function empezar(a: HTMLElement, key: string): boolean {
  const lector = a.dataset.lector;
  if (lector === 'campo') return false; // a code entry takes its own keys
  const entero = lector === 'entero';
  const r = entero ? null : receptorPara(a);
  if (!entero && !r) return false;
  // A Space on a button presses it; a code never starts with one.
  if (key === ' ' && !esDeTexto(a)) return false;
  destino = a;
  receptor = r;
  antes = esDeTexto(a) ? { valor: a.value, inicio: a.selectionStart, fin: a.selectionEnd } : null;
  eleccionAntes = a instanceof HTMLSelectElement ? a.value : null;
  return true;
}

/** A scan typed at `a`: what it touched is put back, and the code goes where it belongs. */
function alEscaneo(codigo: string, a: HTMLElement) {
  const r = receptor;
  const foto = devueltos > 0 ? antes : null;
  destino = receptor = null;
  devueltos = 0;
  antes = null;
  if (a instanceof HTMLSelectElement && eleccionAntes !== null && a.value !== eleccionAntes) {
    a.value = eleccionAntes;
    a.dispatchEvent(new Event('change', { bubbles: true }));
  }
  if (foto && esDeTexto(a)) {
    a.value = foto.valor;
    if (foto.inicio !== null) a.setSelectionRange(foto.inicio, foto.fin);
    a.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'historyUndo' }));
  }
  if (a.dataset.lector === 'entero' && esDeTexto(a)) {
    a.select();
    return escribir(a, codigo);
  }
  r?.entregar(codigo);
}

function alPulsar(e: KeyboardEvent) {
  if (devueltas.has(e) || !(e.target instanceof HTMLElement)) return;
  const a = e.target;
  if (e.key === 'Enter') {
    if (rafaga.vacia) return;
    if (a !== destino || e.repeat || conModificador(e)) return terminar();
    clearTimeout(reloj);
    const fin = rafaga.intro(e.timeStamp);
    if ('escaneo' in fin) {
      e.preventDefault();
      e.stopImmediatePropagation();
      return alEscaneo(fin.escaneo, a);
    }
    // A person's: typed in full before the Enter goes on to do what it does.
    const resto = fin.persona.slice(devueltos);
    terminar();
    return devolver(a, resto);
  }
  if (e.key.length !== 1 || e.repeat || e.isComposing || conModificador(e)) {
    if (!MODIFICADORES.has(e.key)) terminar();
    return;
  }
  if (!rafaga.vacia && (a !== destino || !rafaga.sigue(e.timeStamp))) terminar();
  if (rafaga.vacia && !empezar(a, e.key)) return;
  // A list box sees the first key, its own search by letter; the rest of a
  // burst it is spared, and its choice comes back if it was a scan.
  if (!(rafaga.vacia && a instanceof HTMLSelectElement)) {
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  rafaga.caracter(e.key, e.timeStamp);
  clearTimeout(reloj);
  reloj = setTimeout(soltar, SOLTAR_MS);
}

/** Escape that nothing took (no dialog to close) brings the focus back to the code entry. */
function alEscapar(e: KeyboardEvent) {
  if (e.key === 'Escape' && !e.defaultPrevented && !conModificador(e)) volverAlLector();
}

function instalar() {
  if (instalado) return;
  instalado = true;
  addEventListener('keydown', alPulsar, true);
  addEventListener('keydown', alEscapar);
  // A press elsewhere ends a burst first, so held keys land where they were typed.
  addEventListener('pointerdown', terminar, true);
}

/**
 * Makes `campo` a receiver of scans while the calling component is shown:
 * a scan typed elsewhere calls `entregar`. `enfocable`: the field takes the
 * focus back after the screen's actions (volverAlLector).
 */
export function useReceptor(campo: RefObject<HTMLElement | null>, entregar: (codigo: string) => void, enfocable: boolean) {
  const actual = useRef(entregar);
  actual.current = entregar;
  useLayoutEffect(() => {
    instalar();
    const r: Receptor = { campo, entregar: (c) => actual.current(c), enfocable };
    receptores.push(r);
    return () => {
      if (receptor === r) terminar();
      receptores.splice(receptores.indexOf(r), 1);
    };
  }, [enfocable]);
}

/** Lets a field that takes codes whole (`data-lector="entero"`) take scans, also where no screen takes codes. */
export function useCampoEntero() {
  useLayoutEffect(instalar, []);
}

/**
 * Gives the focus back to the code entry of the screen in front, when it
 * takes the focus, unless a dialog without it holds the focus.
 */
export function volverAlLector() {
  const activo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const r = receptorPara(activo);
  const campo = r?.enfocable ? r.campo.current : null;
  if (!campo || campo === activo) return;
  const modal = activo?.closest('[aria-modal="true"]');
  if (modal && !modal.contains(campo)) return;
  campo.focus({ preventScroll: true });
}

/** Gives the focus back to the code entry when `abierto` (a dialog of the screen) turns false. */
export function useVueltaAlLector(abierto: boolean) {
  const antes = useRef(abierto);
  useLayoutEffect(() => {
    if (antes.current && !abierto) volverAlLector();
    antes.current = abierto;
  }, [abierto]);
}
