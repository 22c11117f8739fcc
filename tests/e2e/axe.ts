// axe-core over what the page shows now: no serious or critical violation.
// With a dialog open, over the dialog: what lies behind its dark layer is
// dimmed on purpose and out of reach.
// Each check leaves a screenshot in artifacts/ to look at. Tests that use it
// need `test.use({ bypassCSP: true })`: axe comes in as a script of its own.
import type { Page } from '@playwright/test';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { expect } from './ayuda';

const rutaAxe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
export const artefactos = resolve(import.meta.dirname, '../../artifacts');

interface Infraccion {
  id: string;
  impact: string | null;
  help: string;
  nodes: { target: string[] }[];
}

export async function revisarAccesibilidad(page: Page, nombre: string) {
  await page.evaluate(() => document.fonts.ready);
  // The window as it is: a full-page shot shrinks the viewport for a moment,
  // long enough to swap in the phone layout and start the desktop afresh.
  await page.screenshot({ path: resolve(artefactos, `${nombre}.png`) });
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: rutaAxe });
  const infracciones = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run(contexto: Element): Promise<{ violations: Infraccion[] }> } }).axe;
    const dialogos = document.querySelectorAll('[role="dialog"]');
    return (await axe.run(dialogos.length ? dialogos[dialogos.length - 1] : document.documentElement)).violations;
  });
  const graves = infracciones
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.help} → ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  expect(graves).toEqual([]);
}
