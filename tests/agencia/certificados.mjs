// The stand-in's certificates, made with the openssl command into one
// folder on first start and reused after (RSA 2048, SHA-256, like the
// agency's and the shops' real ones):
//
//   ca.pem, ca.key              the test CA, the only one the service trusts
//   servidor.pem, servidor.key  the service: localhost and 127.0.0.1, by the CA
//   tienda.pem, tienda.key,     the shop's certificate, by the CA; the .p12
//   tienda.p12                  holds key, certificate and the CA, under the password
//   ajena-ca.pem, ajena.pem,    a certificate like the shop's from another CA
//   ajena.key, ajena.p12        that the service does not trust
//   caducada.pem, caducada.key, the shop's certificate by the test CA, valid
//   caducada.p12                only during 2020
//
// The shop's certificate is shaped like a Spanish company's representative
// certificate (the FNMT's "representante de persona jurídica"): the company
// in O and organizationIdentifier "VATES-<NIF>", the person who signs in
// serialNumber "IDCES-<their NIF>", givenName and surname, and CN
// "<their NIF> <NAME> (R: <company NIF>)". The service takes the presenter's
// NIF from organizationIdentifier, else from the "(R: …)" of the CN, else
// from serialNumber (a self-employed person's own certificate).
//
// The .p12 files are written again on every start, under the password given
// then. The certificates of the shop are made again when the NIF changes.
import { execFile } from 'node:child_process';
import { X509Certificate } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';

const ejecutar = promisify(execFile);

// The person who signs for the shop in the sample certificate.
const FIRMANTE = { nif: '12345678Z', nombre: 'PILAR', apellidos: 'MARTIN RUIZ' };

function openssl(args, opciones = {}) {
  return ejecutar('openssl', args, { maxBuffer: 1 << 20, ...opciones }).catch((e) => {
    throw new Error(`openssl ${args[0]} ha fallado: ${e.stderr || e.message}`);
  });
}

function sujetoTienda(nif, razon) {
  const { nif: dni, nombre, apellidos } = FIRMANTE;
  return (
    `/C=ES/O=${razon}/organizationIdentifier=VATES-${nif}/serialNumber=IDCES-${dni}` +
    `/GN=${nombre}/SN=${apellidos}/CN=${dni} ${nombre} ${apellidos.split(' ')[0]} (R: ${nif})`
  );
}

/** The presenter's NIF in a certificate's subject (text of X509Certificate.subject), or null. */
export function nifDelSujeto(sujeto) {
  const m =
    /(?:^|\n)organizationIdentifier=VATES-([0-9A-Z]+)/.exec(sujeto) ??
    /(?:^|\n)CN=[^\n]*\(R: ([0-9A-Z]+)\)/.exec(sujeto) ??
    /(?:^|\n)serialNumber=IDCES-([0-9A-Z]+)/.exec(sujeto);
  return m ? m[1] : null;
}

async function nuevaCa(dir, nombre, cn) {
  // prettier-ignore
  await openssl([
    'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', '3650',
    '-keyout', join(dir, `${nombre}.key`), '-out', join(dir, `${nombre}.pem`),
    '-subj', `/C=ES/O=Quimbo pruebas/CN=${cn}`,
    '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
  ]);
}

// A key and a certificate for `sujeto` signed by the CA `ca` (its .pem and
// .key in dir), valid `dias` from now or from `desde` to `hasta`
// (YYYYMMDDHHMMSSZ), with the extensions `ext`.
async function nuevoCertificado(dir, nombre, { ca, sujeto, ext, dias, desde, hasta }) {
  const tmp = mkdtempSync(join(dir, '.firma-'));
  try {
    writeFileSync(join(tmp, 'indice'), '');
    // prettier-ignore
    writeFileSync(
      join(tmp, 'ca.cnf'),
      [
        '[ca]', 'default_ca = ac', '[ac]', `database = ${join(tmp, 'indice')}`, `new_certs_dir = ${tmp}`,
        'rand_serial = yes', 'default_md = sha256', 'policy = libre', 'unique_subject = no',
        '[libre]', 'commonName = supplied', 'countryName = optional', 'organizationName = optional',
        'organizationIdentifier = optional', 'serialNumber = optional', 'givenName = optional', 'surname = optional',
        '[ext]', ...ext, '',
      ].join('\n'),
    );
    const csr = join(tmp, 'peticion.csr');
    // prettier-ignore
    await openssl([
      'req', '-newkey', 'rsa:2048', '-nodes', '-keyout', join(dir, `${nombre}.key`), '-out', csr,
      '-subj', sujeto, '-utf8',
    ]);
    const fechas = desde ? ['-startdate', desde, '-enddate', hasta] : ['-days', String(dias)];
    // prettier-ignore
    await openssl([
      'ca', '-batch', '-config', join(tmp, 'ca.cnf'),
      '-cert', join(dir, `${ca}.pem`), '-keyfile', join(dir, `${ca}.key`),
      '-in', csr, '-out', join(dir, `${nombre}.pem`),
      '-extensions', 'ext', '-notext', '-preserveDN', '-utf8', ...fechas,
    ]);
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
}

const EXT_CLIENTE = [
  'basicConstraints = CA:FALSE',
  'keyUsage = critical, digitalSignature, keyEncipherment',
  'extendedKeyUsage = clientAuth, emailProtection',
];

async function exportarP12(dir, nombre, ca, clave) {
  const tmp = join(dir, `.${nombre}.p12.${process.pid}`);
  // prettier-ignore
  await openssl([
    'pkcs12', '-export', '-inkey', join(dir, `${nombre}.key`), '-in', join(dir, `${nombre}.pem`),
    '-certfile', join(dir, `${ca}.pem`), '-name', nombre, '-out', tmp, '-passout', 'env:QUIMBO_CLAVE_P12',
  ], { env: { ...process.env, QUIMBO_CLAVE_P12: clave } });
  renameSync(tmp, join(dir, `${nombre}.p12`));
}

async function conCerrojo(dir, hacer) {
  const cerrojo = join(dir, '.cerrojo');
  for (;;) {
    try {
      mkdirSync(cerrojo);
      break;
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
      // Left by a process that died while making certificates.
      if (Date.now() - statSync(cerrojo, { throwIfNoEntry: false })?.mtimeMs > 120_000)
        rmSync(cerrojo, { recursive: true, force: true });
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  try {
    return await hacer();
  } finally {
    rmSync(cerrojo, { recursive: true, force: true });
  }
}

/**
 * Makes what is missing in `dir` and answers the paths and the PEM texts
 * the service needs: {ca, servidor, servidorKey, p12, caPem, certPem, keyPem}.
 * Several processes may start on one folder at once.
 */
export async function prepararCertificados({ dir, clave, nif, razon }) {
  mkdirSync(dir, { recursive: true });
  const f = (nombre) => join(dir, nombre);
  await conCerrojo(dir, async () => {
    if (!existsSync(f('ca.pem')) || !existsSync(f('ca.key'))) {
      for (const n of ['servidor', 'tienda', 'caducada']) rmSync(f(`${n}.pem`), { force: true });
      await nuevaCa(dir, 'ca', 'AC de pruebas de la agencia');
    }
    if (!existsSync(f('servidor.pem'))) {
      await nuevoCertificado(dir, 'servidor', {
        ca: 'ca',
        sujeto: '/C=ES/O=Quimbo pruebas/CN=localhost',
        dias: 3650,
        ext: [
          'basicConstraints = CA:FALSE',
          'keyUsage = critical, digitalSignature, keyEncipherment',
          'extendedKeyUsage = serverAuth',
          'subjectAltName = DNS:localhost, IP:127.0.0.1',
        ],
      });
    }
    const nifDe = (n) =>
      existsSync(f(`${n}.pem`)) && nifDelSujeto(new X509Certificate(readFileSync(f(`${n}.pem`))).subject);
    if (nifDe('tienda') !== nif) {
      await nuevoCertificado(dir, 'tienda', {
        ca: 'ca',
        sujeto: sujetoTienda(nif, razon),
        dias: 3650,
        ext: EXT_CLIENTE,
      });
    }
    if (nifDe('caducada') !== nif) {
      await nuevoCertificado(dir, 'caducada', {
        ca: 'ca',
        sujeto: sujetoTienda(nif, razon),
        desde: '20200101000000Z',
        hasta: '20201231235959Z',
        ext: EXT_CLIENTE,
      });
    }
    if (!existsSync(f('ajena-ca.pem')) || !existsSync(f('ajena.pem'))) {
      await nuevaCa(dir, 'ajena-ca', 'AC que la agencia no conoce');
      await nuevoCertificado(dir, 'ajena', {
        ca: 'ajena-ca',
        sujeto: sujetoTienda(nif, razon),
        dias: 3650,
        ext: EXT_CLIENTE,
      });
    }
    await exportarP12(dir, 'tienda', 'ca', clave);
    await exportarP12(dir, 'caducada', 'ca', clave);
    await exportarP12(dir, 'ajena', 'ajena-ca', clave);
  });
  return {
    ca: f('ca.pem'),
    p12: f('tienda.p12'),
    caPem: readFileSync(f('ca.pem')),
    certPem: readFileSync(f('servidor.pem')),
    keyPem: readFileSync(f('servidor.key')),
  };
}
