// Sends the shop's waiting invoicing records to the tax agency, one message
// at a time, when the core says the next may go (the agency's wait between
// messages, at once with 1,000 waiting). Each message is on the disk as
// being sent before it leaves, and what came of it goes back to the core,
// which decides everything else: what goes, what an answer means, what is
// corrected. Where nothing can send (a browser), nothing runs.
import { effect } from '@preact/signals';
import { canalHacienda, enviarAHacienda } from '../plataforma/hacienda';
import { avisarDelCertificado, certificado, certificadoListo, leerCertificado } from './certificado';
import type { Tienda } from './tienda';

type Canal = NonNullable<ReturnType<typeof canalHacienda>>;

/** Starts sending; returns what stops it. */
export function enviarRegistros(tienda: Tienda, canal: Canal | null = canalHacienda()): () => void {
  if (!canal) return () => {};
  void leerCertificado()
    .then((c) => avisarDelCertificado(tienda, c))
    .catch((error) => console.error('No se ha podido leer el certificado', error));
  let temporizador: ReturnType<typeof setTimeout> | undefined;
  let enCurso = false;
  let parado = false;

  const programar = (ms: number) => {
    clearTimeout(temporizador);
    // setTimeout takes at most 2^31-1 ms; a longer wait is asked again.
    temporizador = setTimeout(() => void intentar(), Math.min(Math.max(ms, 0), 2_000_000_000));
  };

  async function intentar() {
    // Without the shop's certificate nothing can go: a try would only fail
    // and mark the records late.
    if (enCurso || parado || tienda.ocupada.value || !certificadoListo()) return;
    let cola;
    try {
      cola = tienda.ver('turnoEnvio');
    } catch {
      return; // the shop is not loaded yet: its first revision asks again
    }
    if (cola.enCurso === null && cola.proximo === null) return;
    const espera = cola.enCurso !== null ? 0 : cola.proximo! - Date.now();
    if (espera > 0) return programar(espera);
    enCurso = true;
    try {
      const empezado = tienda.hacer('empezarEnvio', {});
      // Never a message that is not on the disk as being sent.
      if (!empezado.ok || !(await empezado.guardado)) return;
      const fin = await enviarAHacienda(canal!, empezado.valor.sobre, cola.direccion);
      if (parado) return;
      await tienda.hacer('terminarEnvio', { id: empezado.valor.id, ...fin }).guardado;
    } finally {
      enCurso = false;
    }
    if (!parado) programar(0);
  }

  // Every change may bring a record to send, or an "Enviar ahora"; a
  // certificate opened lets the waiting ones go.
  const dejar = effect(() => {
    void tienda.revision.value;
    void certificado.value;
    if (!enCurso) programar(0);
  });
  return () => {
    parado = true;
    clearTimeout(temporizador);
    dejar();
  };
}
