// Which screen each section shows.
import { PantallaProductos } from '../screens/catalog/PantallaProductos';
import { PantallaCaja } from '../screens/closing/PantallaCaja';
import { PantallaClientes } from '../screens/documents/PantallaClientes';
import { PantallaFacturas } from '../screens/documents/PantallaFacturas';
import { PantallaVenta } from '../screens/selling/PantallaVenta';
import { PantallaVentaMovil } from '../screens/selling/PantallaVentaMovil';
import { PantallaAjustes } from '../screens/settings/PantallaAjustes';
import { PantallaEntrada } from '../screens/stock/PantallaEntrada';
import { PantallaRecuento } from '../screens/stock/PantallaRecuento';
import type { IdEscritorio, IdMovil } from './secciones';

/** The screen of a desktop section, or of "ajustes". */
export function PantallaDeEscritorio({ seccion }: { seccion: IdEscritorio | 'ajustes' }) {
  switch (seccion) {
    case 'venta':
      return <PantallaVenta />;
    case 'genero':
      return <PantallaEntrada />;
    case 'productos':
      return <PantallaProductos />;
    case 'clientes':
      return <PantallaClientes />;
    case 'facturas':
      return <PantallaFacturas />;
    case 'caja':
      return <PantallaCaja />;
    case 'ajustes':
      return <PantallaAjustes />;
  }
}

/** The screen of a phone tab, or of the phone's settings. */
export function PantallaDeMovil({ pestana }: { pestana: IdMovil | 'ajustes' }) {
  switch (pestana) {
    case 'vender':
      return <PantallaVentaMovil />;
    case 'genero':
      return <PantallaEntrada />;
    case 'recuento':
      return <PantallaRecuento />;
    case 'caja':
      return <PantallaCaja compacto />;
    case 'ajustes':
      return <PantallaAjustes />;
  }
}
