// Every screen reaches the one shop store through this context.
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { Tienda } from './tienda';

export const ContextoTienda = createContext<Tienda | null>(null);

export function useTienda(): Tienda {
  const tienda = useContext(ContextoTienda);
  if (!tienda) throw new Error('Falta la tienda');
  return tienda;
}

/** Reads a view of the core; the component draws again after each change. */
export function useVista<T>(nombre: string, argumentos?: object): T {
  return useTienda().ver<T>(nombre, argumentos);
}
