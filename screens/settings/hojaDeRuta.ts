// The features that are not in this version, in the order the settings
// screen lists them. The lock overlay looks a title up here.

export interface EntradaHojaDeRuta {
  titulo: string;
  descripcion: string;
}

export const HOJA_DE_RUTA: readonly EntradaHojaDeRuta[] = [
  { titulo: 'Empleados y turnos', descripcion: 'Cada dependiente con su clave, quién ha vendido qué y el cierre por turno.' },
  { titulo: 'Etiquetas y códigos propios', descripcion: 'Imprimir etiquetas con código de barras para el género que llega sin él.' },
  { titulo: 'Datáfono integrado', descripcion: 'Que el importe salte al datáfono solo, sin teclearlo dos veces.' },
  { titulo: 'Tienda online', descripcion: 'El mismo catálogo y el mismo stock vendiendo también por internet.' },
  { titulo: 'Varias tiendas', descripcion: 'Dos o más locales, cada uno con su caja y su almacén, y un resumen común.' },
  { titulo: 'Fidelización', descripcion: 'Puntos, descuentos por cliente y avisos cuando hace tiempo que no viene.' },
  { titulo: 'Informes y contabilidad', descripcion: 'Ventas por mes, margen por familia y el fichero para el asesor.' },
];

const A_MEDIDA = 'Esta parte se construye a medida de tu tienda, sobre la misma base que estás viendo.';

/** The description the lock overlay shows for a title. */
export function descripcionDe(titulo: string): string {
  return HOJA_DE_RUTA.find((e) => e.titulo === titulo)?.descripcion ?? A_MEDIDA;
}
