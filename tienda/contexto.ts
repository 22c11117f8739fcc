// Every screen reaches the one shop store through this context.
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { ArgumentosDe, NombreVista, Valor } from './puente';
import type { Tienda } from './tienda';

export const ContextoTienda = createContext<Tienda | null>(null);

export function useTienda(): Tienda {
  const tienda = useContext(ContextoTienda);
  if (!tienda) throw new Error('Falta la tienda');
  return tienda;
}

/** Reads a view of the core; the component draws again after each change. */
export function useVista<N extends NombreVista>(nombre: N, ...argumentos: ArgumentosDe<N>): Valor<N> {
  return useTienda().ver(nombre, ...argumentos);
}
