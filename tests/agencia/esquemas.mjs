// Checks XML text against the agency's schemas with xmllint, offline: the
// schemas are in esquemas/ (the message's two are the core tests' copies,
// linked), and the signature schema they import by its w3.org address is
// resolved through the core tests' catalog.
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export const ESQUEMAS = fileURLToPath(new URL('./esquemas/', import.meta.url));
const CATALOGO = fileURLToPath(new URL('../../core/tests/datos/verifactu/catalogo.xml', import.meta.url));

/**
 * Validates `texto` against esquemas/`esquema` (peticion.xsd: a submission in
 * its SOAP envelope; respuesta.xsd: an answer or a fault in its envelope).
 * Answers {valido, errores: [xmllint's messages]}.
 */
export function validarXml(texto, esquema) {
  return new Promise((resolver, rechazar) => {
    const hijo = execFile(
      'xmllint',
      ['--noout', '--nonet', '--schema', ESQUEMAS + esquema, '-'],
      { env: { ...process.env, XML_CATALOG_FILES: CATALOGO }, maxBuffer: 16 << 20 },
      (error, _salida, errores) => {
        if (error && typeof error.code !== 'number') {
          rechazar(new Error(`no se pudo ejecutar xmllint: ${error.message}`));
          return;
        }
        const lineas = errores
          .split('\n')
          .filter((l) => l.trim() && !/^- (validates|fails to validate)$/.test(l))
          .map((l) => l.replace(/^-:\d+: /, ''));
        resolver({ valido: !error, errores: lineas });
      },
    );
    hijo.stdin.on('error', () => {});
    hijo.stdin.end(texto);
  });
}
