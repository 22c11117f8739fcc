// A small XML reader and writer for the agency's messages. The reader is
// only given text that xmllint has already accepted as well formed and
// valid, so it reads elements (with their namespace), attributes and text,
// and throws on anything it does not follow instead of guessing. No DTDs:
// a document type declaration is refused.

const PREDEFINIDAS = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function entidades(texto) {
  return texto.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (todo, nombre) => {
    if (nombre[0] === '#') {
      const n = nombre[1] === 'x' ? parseInt(nombre.slice(2), 16) : parseInt(nombre.slice(1), 10);
      return String.fromCodePoint(n);
    }
    if (!(nombre in PREDEFINIDAS)) throw new Error(`entidad desconocida ${todo}`);
    return PREDEFINIDAS[nombre];
  });
}

/**
 * Reads a document into its root element: {ns, nombre, atributos, hijos, texto},
 * where `nombre` is the local name, `ns` the namespace URI ('' for none),
 * `hijos` the child elements and `texto` the element's own text (CDATA
 * included), untrimmed.
 */
export function leerXml(texto) {
  let i = texto.charCodeAt(0) === 0xfeff ? 1 : 0;
  const pila = [];
  let raiz = null;
  const fallo = (que) => {
    throw new Error(`XML ilegible cerca de la posición ${i}: ${que}`);
  };
  const hasta = (fin) => {
    const j = texto.indexOf(fin, i);
    if (j < 0) fallo(`falta "${fin}"`);
    const trozo = texto.slice(i, j);
    i = j + fin.length;
    return trozo;
  };
  while (i < texto.length) {
    const actual = pila[pila.length - 1];
    if (texto[i] !== '<') {
      const j = texto.indexOf('<', i);
      const trozo = texto.slice(i, j < 0 ? texto.length : j);
      if (actual) actual.texto += entidades(trozo);
      else if (trozo.trim()) fallo('texto fuera del elemento raíz');
      i += trozo.length;
    } else if (texto.startsWith('<?', i)) {
      hasta('?>');
    } else if (texto.startsWith('<!--', i)) {
      hasta('-->');
    } else if (texto.startsWith('<![CDATA[', i)) {
      i += 9;
      const trozo = hasta(']]>');
      if (!actual) fallo('CDATA fuera del elemento raíz');
      actual.texto += trozo;
    } else if (texto.startsWith('<!', i)) {
      fallo('declaraciones de tipo no admitidas');
    } else if (texto.startsWith('</', i)) {
      i += 2;
      const nombre = hasta('>').trim();
      if (!actual || actual.qname !== nombre) fallo(`cierre inesperado </${nombre}>`);
      pila.pop();
    } else {
      i += 1;
      const m = /^([^\s/>]+)/.exec(texto.slice(i, i + 200));
      if (!m) fallo('etiqueta sin nombre');
      const qname = m[1];
      i += qname.length;
      const atributos = {};
      for (;;) {
        const espacio = /^\s*/.exec(texto.slice(i, i + 100))[0];
        i += espacio.length;
        if (texto.startsWith('/>', i) || texto[i] === '>') break;
        const a = /^([^\s=/>]+)\s*=\s*(["'])/.exec(texto.slice(i, i + 300));
        if (!a) fallo(`atributo ilegible en <${qname}>`);
        i += a[0].length;
        atributos[a[1]] = entidades(hasta(a[2]));
      }
      const vacio = texto.startsWith('/>', i);
      i += vacio ? 2 : 1;
      const espacios = new Map(actual ? actual.espacios : [['xml', 'http://www.w3.org/XML/1998/namespace']]);
      for (const [nombre, valor] of Object.entries(atributos)) {
        if (nombre === 'xmlns') espacios.set('', valor);
        else if (nombre.startsWith('xmlns:')) espacios.set(nombre.slice(6), valor);
      }
      const dos = qname.indexOf(':');
      const prefijo = dos < 0 ? '' : qname.slice(0, dos);
      const ns = espacios.get(prefijo) ?? (prefijo ? fallo(`prefijo sin declarar en <${qname}>`) : '');
      const el = { ns, nombre: qname.slice(dos + 1), atributos, hijos: [], texto: '', qname, espacios };
      if (actual) actual.hijos.push(el);
      else if (raiz) fallo('más de un elemento raíz');
      else raiz = el;
      if (!vacio) pila.push(el);
    }
  }
  if (!raiz || pila.length) fallo('documento incompleto');
  return raiz;
}

/** The first child of `el` with local name `nombre`, or undefined. */
export function hijo(el, nombre) {
  return el?.hijos.find((h) => h.nombre === nombre);
}

/** Every child of `el` with local name `nombre`. */
export function hijos(el, nombre) {
  return el ? el.hijos.filter((h) => h.nombre === nombre) : [];
}

/**
 * The trimmed text of the element reached from `el` through the local names
 * in `ruta`, or undefined when it is missing. The agency trims every value.
 */
export function texto(el, ...ruta) {
  let e = el;
  for (const nombre of ruta) e = hijo(e, nombre);
  return e ? e.texto.trim() : undefined;
}

/** Text escaped for an XML element or attribute. */
export function escapar(s) {
  return String(s).replace(/[&<>"']/g, (c) => `&${{ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot', "'": 'apos' }[c]};`);
}

/**
 * Writes `el` and everything below it again, every element with `prefijo`
 * and every value trimmed (how the agency echoes a message's header).
 */
export function reescribir(el, prefijo) {
  const nombre = `${prefijo}:${el.nombre}`;
  const dentro = el.hijos.length ? el.hijos.map((h) => reescribir(h, prefijo)).join('') : escapar(el.texto.trim());
  return `<${nombre}>${dentro}</${nombre}>`;
}
