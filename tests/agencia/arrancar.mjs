// Starts the agency's stand-in (agencia.mjs) as a process for a test and
// drives its control port:
//
//   const agencia = await arrancarAgencia({ puerto: 41901, control: 41902 });
//   await agencia.guion(['falloServidor', { paso: 'espera', segundos: 5 }]);
//   … the till sends to https://127.0.0.1:${agencia.https}${RUTA} with agencia.p12 …
//   const { roturas } = (await agencia.cadena())['1'];
//   await agencia.cerrar();
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export { RUTA } from './servidor.mjs';

const PROGRAMA = fileURLToPath(new URL('./agencia.mjs', import.meta.url));
// Kept between runs so the certificates are made once (build/ is not in git).
const DIR = fileURLToPath(new URL('../../build/agencia/certificados', import.meta.url));

/**
 * Spawns the stand-in and waits for its start line. `opciones`: dir (the
 * certificates' folder, build/agencia/certificados by default), puerto and
 * control (0: any free port), clave, nif, razon, margen (agencia.mjs), and
 * registro: true to let its log through to this process's stderr.
 */
export async function arrancarAgencia(opciones = {}) {
  const { dir = DIR, registro = false } = opciones;
  const args = [PROGRAMA, '--dir', dir];
  for (const nombre of ['puerto', 'control', 'clave', 'nif', 'razon', 'margen']) {
    if (opciones[nombre] !== undefined) args.push(`--${nombre}`, String(opciones[nombre]));
  }
  const proceso = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', registro ? 'inherit' : 'pipe'] });
  // Its last words, for the error when it does not start.
  let ultimas = '';
  proceso.stderr?.on('data', (t) => {
    ultimas = (ultimas + t).slice(-4000);
  });
  const matar = () => proceso.kill('SIGKILL');
  process.on('exit', matar);

  const datos = await new Promise((resolver, rechazar) => {
    let salida = '';
    const alSalir = (codigo) => rechazar(new Error(`la agencia no arrancó (salida ${codigo}): ${ultimas}`));
    proceso.once('exit', alSalir);
    proceso.stdout.on('data', (t) => {
      salida += t;
      const fin = salida.indexOf('\n');
      if (fin < 0) return;
      proceso.off('exit', alSalir);
      proceso.stdout.removeAllListeners('data');
      proceso.stdout.resume();
      try {
        resolver(JSON.parse(salida.slice(0, fin)));
      } catch (e) {
        rechazar(e);
      }
    });
  });

  const control = async (metodo, ruta, cuerpo) => {
    const r = await fetch(`http://127.0.0.1:${datos.control}${ruta}`, {
      method: metodo,
      body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
    });
    const valor = await r.json();
    if (!r.ok) throw new Error(`agencia ${metodo} ${ruta}: ${valor.error}`);
    return valor;
  };

  return {
    ...datos,
    proceso,
    /** The path of one of the certificate files in dir (certificados.mjs). */
    fichero: (nombre) => join(datos.dir, nombre),
    guion: (pasos) => control('POST', '/guion', pasos),
    recibidos: (conXml = false) => control('GET', conXml ? '/recibidos?xml=1' : '/recibidos'),
    cadena: () => control('GET', '/cadena'),
    reiniciar: () => control('POST', '/reiniciar'),
    parar: () => control('POST', '/parar'),
    arrancar: () => control('POST', '/arrancar'),
    async cerrar() {
      process.off('exit', matar);
      if (proceso.exitCode !== null || proceso.signalCode !== null) return;
      const fin = new Promise((r) => proceso.once('exit', r));
      proceso.kill('SIGTERM');
      await fin;
    },
  };
}
