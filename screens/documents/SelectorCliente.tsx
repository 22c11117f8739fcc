// Customer picker: search the customers, choose one, or create one on the
// spot. It keeps no choice of its own: it marks whatever `seleccionado`
// says and reports presses through `onElegir` (none when the chosen one is
// pressed again). Thousands of customers: only the items in view are drawn.
import { useRef, useState } from 'preact/hooks';
import { useVista } from '../../tienda/contexto';
import { Boton, Icono, useTramoVisible } from '../../ui';
import { CampoBusqueda } from '../selling/CampoBusqueda';
import { FormularioCliente } from './FormularioCliente';
import './SelectorCliente.css';

export interface PropsSelectorCliente {
  seleccionado: string | null;
  onElegir: (clienteId: string | null) => void;
}

/** One item and the 6 px below it (SelectorCliente.css). */
const PASO = 62;

export function SelectorCliente({ seleccionado, onElegir }: PropsSelectorCliente) {
  const [busqueda, setBusqueda] = useState('');
  const [creando, setCreando] = useState(false);

  if (creando) {
    return (
      <FormularioCliente
        onGuardado={(c) => {
          // Back to the list with the new customer in it and marked: a
          // search typed before would hide it.
          setBusqueda('');
          setCreando(false);
          onElegir(c.id);
        }}
        onCancelar={() => setCreando(false)}
      />
    );
  }
  return (
    <div class="selector-cliente">
      <CampoBusqueda valor={busqueda} onCambio={setBusqueda} placeholder="Buscar por nombre, NIF o teléfono…" />
      <ListaClientes busqueda={busqueda} seleccionado={seleccionado} onElegir={onElegir} />
      <Boton variante="secundario" ancho onClick={() => setCreando(true)}>
        <Icono nombre="mas" tamano={16} /> Cliente nuevo
      </Boton>
    </div>
  );
}

function ListaClientes({ busqueda, seleccionado, onElegir }: { busqueda: string } & PropsSelectorCliente) {
  const caja = useRef<HTMLDivElement>(null);
  const { total } = useVista('selectorClientes', { busqueda, desde: 0, cuantos: 0 });
  const { desde, cuantos } = useTramoVisible(caja, total, PASO, true);
  const { filas } = useVista('selectorClientes', { busqueda, desde, cuantos });
  return (
    <div class="selector-cliente__lista" ref={caja}>
      {total === 0 ? (
        <p class="selector-cliente__nada">Ningún cliente con ese nombre. Puedes darlo de alta ahora.</p>
      ) : (
        <ul style={{ paddingTop: `${desde * PASO}px`, height: `${total * PASO - 6}px` }} aria-label="Clientes">
          {filas.map((c) => (
            <li key={c.id}>
              <button
                type="button"
                class={c.id === seleccionado ? 'selector-cliente__opcion selector-cliente__opcion--elegida' : 'selector-cliente__opcion'}
                aria-pressed={c.id === seleccionado}
                onClick={() => onElegir(c.id === seleccionado ? null : c.id)}
              >
                <bdi class="selector-cliente__nombre">{c.nombre}</bdi>
                <bdi class="selector-cliente__detalle">{c.detalle}</bdi>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
