// The invoicing records' chain as the tests read it from the database
// (pagina.leerBase), checked apart from the till's own code.
import { createHash } from 'node:crypto';

/**
 * The chain of records as read: every hash recomputed from its stored text,
 * every link to the record before (by `orden`), and numbers recorded twice.
 * Answers {roturas: [text…], repetidos: [number…]}.
 */
export function revisarCadena(registros) {
  const roturas = [];
  const repetidos = [];
  const vistos = new Set();
  const orden = [...registros].sort((a, b) => a.orden - b.orden);
  orden.forEach((r, i) => {
    const clave = `${r.tipo} ${r.numero}`;
    if (vistos.has(clave)) repetidos.push(clave);
    vistos.add(clave);
    const antes = orden[i - 1];
    if (r.orden !== i + 1) roturas.push(`${r.numero}: lugar ${r.orden} en vez de ${i + 1}`);
    if (createHash('sha256').update(r.cadena, 'utf8').digest('hex').toUpperCase() !== r.huella) {
      roturas.push(`${r.numero}: la huella no es la de su texto`);
    }
    const enlace = antes ? antes.huella : null;
    const enTexto = r.cadena.includes(`&Huella=${enlace ?? ''}&`);
    if (r.anterior !== enlace || !enTexto) roturas.push(`${r.numero}: no enlaza con ${antes ? antes.numero : 'el principio'}`);
  });
  return { roturas, repetidos };
}
