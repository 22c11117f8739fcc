// The sections of the two layouts, in the order they are offered.
import type { NombreIcono } from '../ui';

export type IdEscritorio = 'venta' | 'genero' | 'productos' | 'clientes' | 'facturas' | 'caja';
export type IdMovil = 'vender' | 'genero' | 'recuento' | 'caja';

export interface Seccion<Id extends string> {
  id: Id;
  etiqueta: string;
  icono: NombreIcono;
}

export const SECCIONES_ESCRITORIO: readonly Seccion<IdEscritorio>[] = [
  { id: 'venta', etiqueta: 'Vender', icono: 'bolsa' },
  { id: 'genero', etiqueta: 'Entrada de género', icono: 'camion' },
  { id: 'productos', etiqueta: 'Productos', icono: 'paquete' },
  { id: 'clientes', etiqueta: 'Clientes', icono: 'personas' },
  { id: 'facturas', etiqueta: 'Facturas', icono: 'documento' },
  { id: 'caja', etiqueta: 'Caja del día', icono: 'grafico' },
];

export const PESTANAS_MOVIL: readonly Seccion<IdMovil>[] = [
  { id: 'vender', etiqueta: 'Vender', icono: 'bolsa' },
  { id: 'genero', etiqueta: 'Género', icono: 'camion' },
  { id: 'recuento', etiqueta: 'Recuento', icono: 'portapapeles' },
  { id: 'caja', etiqueta: 'Caja', icono: 'grafico' },
];
