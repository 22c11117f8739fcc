// The scanner's recogniser on its own: which runs of keys, by their times,
// are a scan and which a person's typing. No page: the decision alone, fed
// as the window's listener feeds it (a key that does not follow on ends
// what was held as a person's).
import { expect, test } from '@playwright/test';
import { HUECO_MAXIMO_MS, LARGO_MINIMO, Rafaga } from '../../screens/selling/rafaga';

type Tecla = [string, number];

/** `texto`'s keys from `desde` ms, `pasos` apart (one gap for all, or one per gap). */
function teclas(texto: string, desde: number, pasos: number | number[]): Tecla[] {
  let t = desde;
  return [...texto].map((c, i) => {
    if (i > 0) t += typeof pasos === 'number' ? pasos : pasos[i - 1];
    return [c, t];
  });
}

/** What the recogniser makes of the keys and an Enter at `intro`: one line per run. */
function leer(lista: Tecla[], intro: number): string[] {
  const r = new Rafaga();
  const fin: string[] = [];
  for (const [c, t] of lista) {
    if (!r.vacia && !r.sigue(t)) fin.push(`persona ${r.vaciar()}`);
    r.caracter(c, t);
  }
  const f = r.intro(intro);
  fin.push('escaneo' in f ? `escaneo ${f.escaneo}` : `persona ${f.persona}`);
  return fin;
}

const PAN = '8410000010039';

test('los umbrales: 40 ms entre teclas y 6 caracteres como mínimo', () => {
  expect([HUECO_MAXIMO_MS, LARGO_MINIMO]).toEqual([40, 6]);
});

const casos: { que: string; teclas: Tecla[]; intro: number; fin: string[] }[] = [
  { que: 'un lector USB, 5 ms entre teclas', teclas: teclas(PAN, 1000, 5), intro: 1065, fin: [`escaneo ${PAN}`] },
  { que: 'un lector lento, 20 ms', teclas: teclas(PAN, 0, 20), intro: 260, fin: [`escaneo ${PAN}`] },
  { que: 'justo en el límite, 40 ms y el Intro a 40', teclas: teclas(PAN, 0, 40), intro: 520, fin: [`escaneo ${PAN}`] },
  {
    que: 'un milisegundo más en medio parte la ráfaga',
    teclas: teclas(PAN, 0, [5, 5, 5, 5, 5, 5, 5, 5, 41, 5, 5, 5]),
    intro: 101,
    fin: ['persona 841000001', 'persona 0039'],
  },
  { que: 'Intro tardío', teclas: teclas(PAN, 0, 5), intro: 60 + 41, fin: [`persona ${PAN}`] },
  { que: 'seis caracteres: un UPC-E', teclas: teclas('042100', 0, 8), intro: 48, fin: ['escaneo 042100'] },
  { que: 'cinco no llegan', teclas: teclas('04210', 0, 8), intro: 40, fin: ['persona 04210'] },
  { que: 'blancos alrededor: se entrega sin ellos', teclas: teclas(' 042100 ', 0, 5), intro: 40, fin: ['escaneo 042100'] },
  { que: 'sólo blancos', teclas: teclas('        ', 0, 5), intro: 40, fin: [`persona ${' '.repeat(8)}`] },
  {
    que: 'una persona, 150 ms entre teclas',
    teclas: teclas('3841', 0, 150),
    intro: 600,
    fin: ['persona 3', 'persona 8', 'persona 4', 'persona 1'],
  },
  {
    que: 'una mecanógrafa rápida, pares de teclas a 30 ms',
    teclas: teclas('Leche', 0, [30, 95, 28, 110]),
    intro: 300,
    fin: ['persona Le', 'persona ch', 'persona e'],
  },
  {
    que: 'un «3» tecleado y, medio segundo después, un escaneo',
    teclas: [['3', 0], ...teclas(PAN, 500, 6)],
    intro: 500 + 72 + 6,
    fin: ['persona 3', `escaneo ${PAN}`],
  },
  { que: 'letras, mayúsculas incluidas (Code 128)', teclas: teclas('LOTE-A17', 0, 9), intro: 70, fin: ['escaneo LOTE-A17'] },
];

for (const c of casos) {
  test(`ráfaga: ${c.que}`, () => {
    expect(leer(c.teclas, c.intro)).toEqual(c.fin);
  });
}

test('el Intro sin nada retenido es de una persona y no deja nada', () => {
  const r = new Rafaga();
  expect(r.intro(10)).toEqual({ persona: '' });
  r.caracter('8', 0);
  expect(r.vacia).toBe(false);
  expect(r.texto).toBe('8');
  expect(r.vaciar()).toBe('8');
  expect(r.vacia).toBe(true);
  // An emptied burst is followed by nothing, however soon the next key.
  expect(r.sigue(1)).toBe(false);
  r.caracter('9', 5);
  expect(r.sigue(5 + HUECO_MAXIMO_MS)).toBe(true);
  expect(r.sigue(5 + HUECO_MAXIMO_MS + 1)).toBe(false);
});
