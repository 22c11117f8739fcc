// The catalog screen ("Productos"): every product with its cost, price, VAT,
// margin and stock, a search, the family choice and the below-minimum
// switch, and the product dialog to create or edit one. The core filters,
// counts and writes every figure; only the rows in view are drawn.
import { useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, EstadoVacio, Icono, Insignia, Panel, TablaPorTramos, Titular, type ColorInsignia } from '../../ui';
import { CampoBusqueda } from '../selling/CampoBusqueda';
import { DialogoProducto } from './DialogoProducto';
import '../documents/tablas.css';
import './PantallaProductos.css';

/** Height of one row: two lines of text, or the row's button. */
const ALTO_FILA = 57;

interface Filtros {
  busqueda: string;
  familia: string;
  bajoMinimo: boolean;
}

/** The product being edited (its id), a new one (null), or none open. */
type Edicion = { id: string | null } | null;

export function PantallaProductos() {
  const [filtros, setFiltros] = useState<Filtros>({ busqueda: '', familia: 'todas', bajoMinimo: false });
  const [edicion, setEdicion] = useState<Edicion>(null);
  const vista = useVista('catalogo', { ...filtros, desde: 0, cuantos: 0 });
  const filtrar = (cambio: Partial<Filtros>) => setFiltros((f) => ({ ...f, ...cambio }));
  // A family chosen before its last product moved away stays chosen, and shown.
  const familias =
    filtros.familia === 'todas' || vista.familias.includes(filtros.familia)
      ? vista.familias
      : [...vista.familias, filtros.familia];

  return (
    <div class="pantalla-lista">
      <Titular
        titulo="Productos"
        texto={vista.resumen}
        accion={
          <Boton onClick={() => setEdicion({ id: null })}>
            <Icono nombre="mas" tamano={16} /> Producto nuevo
          </Boton>
        }
      />
      <div class="productos__filtros">
        <div class="productos__busqueda">
          <CampoBusqueda
            valor={filtros.busqueda}
            onCambio={(busqueda) => filtrar({ busqueda })}
            placeholder="Buscar por nombre o código…"
          />
        </div>
        <select
          class="productos__familia"
          aria-label="Familia"
          value={filtros.familia}
          onChange={(e) => filtrar({ familia: e.currentTarget.value })}
        >
          <option value="todas">Todas las familias</option>
          {familias.map((f, i) => (
            <option key={i} value={f}>
              {f}
            </option>
          ))}
        </select>
        <button
          type="button"
          class="productos__bajo-minimo"
          aria-pressed={filtros.bajoMinimo}
          onClick={() => filtrar({ bajoMinimo: !filtros.bajoMinimo })}
        >
          <Icono nombre="advertencia" tamano={16} />
          Bajo mínimo ({vista.bajoMinimo})
        </button>
      </div>
      <Panel sinRelleno>
        {vista.total === 0 ? (
          <EstadoVacio
            titulo="Nada por aquí"
            texto="Cambia el filtro o crea el producto. También se crean solos al recibir género con un código nuevo."
          />
        ) : (
          <TablaProductos filtros={filtros} total={vista.total} onEditar={(id) => setEdicion({ id })} />
        )}
      </Panel>
      {edicion && <DialogoProducto productoId={edicion.id} onCerrar={() => setEdicion(null)} />}
    </div>
  );
}

const COLOR_EXISTENCIAS: Record<string, string> = {
  agotado: 'tabla__existencias--agotado',
  bajo: 'tabla__existencias--bajo',
  normal: '',
};

function TablaProductos({
  filtros,
  total,
  onEditar,
}: {
  filtros: Filtros;
  total: number;
  onEditar: (id: string) => void;
}) {
  const tienda = useTienda();
  return (
    <TablaPorTramos
      clase="tabla--productos"
      total={total}
      altoFila={ALTO_FILA}
      tramo={(desde, cuantos) => tienda.ver('catalogo', { ...filtros, desde, cuantos }).filas}
      clave={(p) => p.id}
      cabecera={
        <>
          <th scope="col">Producto</th>
          <th scope="col">Código</th>
          <th scope="col" class="tabla__derecha">
            Coste
          </th>
          <th scope="col" class="tabla__derecha">
            PVP
          </th>
          <th scope="col" class="tabla__derecha">
            IVA
          </th>
          <th scope="col" class="tabla__derecha">
            Margen
          </th>
          <th scope="col" class="tabla__derecha">
            Existencias
          </th>
          <th scope="col">
            <span class="oculto">Acciones</span>
          </th>
        </>
      }
      celdas={(p) => (
        <>
          <td>
            <bdi class="tabla__principal">{p.nombre}</bdi>
            <bdi class="tabla__secundario">{p.categoria}</bdi>
          </td>
          <td class="numeros tabla__codigo">
            <bdi>{p.codigo}</bdi>
          </td>
          <td class="tabla__derecha numeros tabla__apagado">{p.coste}</td>
          <td class="tabla__derecha numeros tabla__importe">{p.precio}</td>
          <td class="tabla__derecha numeros tabla__apagado">{p.iva}</td>
          <td class="tabla__derecha">
            <Insignia color={p.colorMargen as ColorInsignia}>{p.margen}</Insignia>
          </td>
          <td class={`tabla__derecha numeros tabla__existencias ${COLOR_EXISTENCIAS[p.estado] ?? ''}`}>
            {p.existencias}
          </td>
          <td class="tabla__derecha">
            <Boton variante="fantasma" onClick={() => onEditar(p.id)} aria-label={`Editar ${p.nombre}`}>
              Editar
            </Boton>
          </td>
        </>
      )}
    />
  );
}
