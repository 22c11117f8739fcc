// Product dialog: the product form in a dialog, for a new product or to edit
// one. The catalog opens it, and so does any screen that meets a scanned
// code the catalog lacks: it then arrives with that code filled in.
import { useState } from 'preact/hooks';
import type { Producto } from '../../tienda/nucleo.generado';
import { useTienda } from '../../tienda/contexto';
import { Dialogo } from '../../ui';
import { FormularioProducto } from './FormularioProducto';

export interface PropsDialogoProducto {
  /** The product to edit; a new product when absent. */
  productoId?: string | null;
  /** The code that was not in the catalog, to fill in for a new product. */
  codigoInicial?: string;
  /** Closes the dialog: after saving, cancelling or its own close button. */
  onCerrar: () => void;
  /** Receives the stored product, before the dialog closes. */
  onGuardado?: (producto: Producto) => void;
}

export function DialogoProducto({ productoId, codigoInicial, onCerrar, onGuardado }: PropsDialogoProducto) {
  const tienda = useTienda();
  // Read once: the form keeps what it opened with.
  const [inicial] = useState(() => (productoId ? tienda.ver('porId', { id: productoId }) : null));
  return (
    <Dialogo
      titulo={inicial ? 'Editar producto' : 'Producto nuevo'}
      subtitulo={
        codigoInicial
          ? `Ese código no estaba en el catálogo: ${codigoInicial}`
          : 'Código, nombre, precio y lo que hay en el almacén.'
      }
      onCerrar={onCerrar}
    >
      <FormularioProducto
        inicial={inicial}
        codigoInicial={codigoInicial}
        onCancelar={onCerrar}
        onGuardado={(producto) => {
          onGuardado?.(producto);
          onCerrar();
        }}
      />
    </Dialogo>
  );
}
