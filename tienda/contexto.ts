// Every screen reaches the one shop store through this context.
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { untracked } from '@preact/signals';
import type { ArgumentosDe, NombreVista, Valor } from './puente';
import type { Tienda } from './tienda';

export const ContextoTienda = createContext<Tienda | null>(null);

export function useTienda(): Tienda {
  const tienda = useContext(ContextoTienda);
  if (!tienda) throw new Error('Falta la tienda');
  return tienda;
}

/**
 * True where a screen stands behind one of its dialogs: there the views
 * follow the store's changes one frame later, so the frame that answers a
 * press in the dialog draws only the dialog (the print dialog after
 * "Cobrar e imprimir", not the emptied ticket behind it too).
 */
export const ContextoDeFondo = createContext(false);

/** Reads a view of the core; the component draws again after each change. */
export function useVista<N extends NombreVista>(nombre: N, ...argumentos: ArgumentosDe<N>): Valor<N> {
  const tienda = useTienda();
  if (useContext(ContextoDeFondo)) {
    void tienda.revisionDeFondo.value;
    return untracked(() => tienda.ver(nombre, ...argumentos));
  }
  return tienda.ver(nombre, ...argumentos);
}
