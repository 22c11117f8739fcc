// Only in the tests' build (vite --mode pruebas): shows, on a layer of its
// own, a dialog that a screen opens for a record, so the browser and window
// tests can reach it for any sale or invoice they made.
//
//   window.__quimboDialogo({dialogo: 'impresion', ventaId})
//   window.__quimboDialogo({dialogo: 'factura', facturaId})
//   window.__quimboDialogo(null)
import { signal } from '@preact/signals';
import { render } from 'preact';
import { DialogoFactura, DialogoImpresion } from '../screens/documents';
import { ContextoTienda } from '../tienda/contexto';
import type { Tienda } from '../tienda/tienda';

type Pedido = { dialogo: 'impresion'; ventaId: string } | { dialogo: 'factura'; facturaId: string } | null;

const pedido = signal<Pedido>(null);

function Dialogos() {
  const p = pedido.value;
  const cerrar = () => (pedido.value = null);
  if (p?.dialogo === 'impresion') return <DialogoImpresion key={p.ventaId} ventaId={p.ventaId} onCerrar={cerrar} />;
  if (p?.dialogo === 'factura') return <DialogoFactura key={p.facturaId} facturaId={p.facturaId} onCerrar={cerrar} />;
  return null;
}

export function montarDialogosDePrueba(tienda: Tienda) {
  const capa = document.createElement('div');
  document.body.append(capa);
  render(
    <ContextoTienda.Provider value={tienda}>
      <Dialogos />
    </ContextoTienda.Provider>,
    capa,
  );
  Object.defineProperty(window, '__quimboDialogo', {
    value: (p: Pedido) => {
      pedido.value = p;
    },
  });
}
