// The customers screen ("Clientes"): every customer with the invoices issued
// in their name and what they have bought, a search, and the customer form
// in a dialog. The core searches and sums; only the rows in view are drawn.
import { useState } from 'preact/hooks';
import type { Cliente } from '../../tienda/nucleo.generado';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, Dialogo, EstadoVacio, Icono, Insignia, Panel, TablaPorTramos, Titular } from '../../ui';
import { CampoBusqueda } from '../selling/CampoBusqueda';
import { FormularioCliente } from './FormularioCliente';
import './tablas.css';

/** Height of one row: two lines of text, or the row's button. */
const ALTO_FILA = 57;

type Edicion = { cliente: Cliente | null } | null;

export function PantallaClientes() {
  const [busqueda, setBusqueda] = useState('');
  const [edicion, setEdicion] = useState<Edicion>(null);
  return (
    <div class="pantalla-lista">
      <Titular
        titulo="Clientes"
        texto="Los que piden factura. El resto compra con ticket y no hace falta ficharlos."
        accion={
          <Boton onClick={() => setEdicion({ cliente: null })}>
            <Icono nombre="mas" tamano={16} /> Cliente nuevo
          </Boton>
        }
      />
      <div class="pantalla-lista__busqueda">
        <CampoBusqueda valor={busqueda} onCambio={setBusqueda} placeholder="Buscar por nombre, NIF, teléfono…" />
      </div>
      <Panel sinRelleno>
        <TablaClientes busqueda={busqueda} onEditar={(cliente) => setEdicion({ cliente })} />
      </Panel>
      {edicion && (
        <Dialogo
          titulo={edicion.cliente ? 'Editar cliente' : 'Cliente nuevo'}
          subtitulo="Los datos que salen impresos en la factura."
          onCerrar={() => setEdicion(null)}
        >
          <FormularioCliente inicial={edicion.cliente} onGuardado={() => setEdicion(null)} />
        </Dialogo>
      )}
    </div>
  );
}

function TablaClientes({ busqueda, onEditar }: { busqueda: string; onEditar: (c: Cliente) => void }) {
  const tienda = useTienda();
  const { total } = useVista('listaClientes', { busqueda, desde: 0, cuantos: 0 });
  if (total === 0) {
    return (
      <EstadoVacio
        titulo="Ningún cliente"
        texto="Da de alta al primero o créalo directamente al cobrar, cuando te pidan la factura."
      />
    );
  }
  const editar = (id: string) => {
    const cliente = tienda.ver('cliente', { id });
    if (cliente) onEditar(cliente);
  };
  return (
    <TablaPorTramos
      clase="tabla--clientes"
      total={total}
      altoFila={ALTO_FILA}
      tramo={(desde, cuantos) => tienda.ver('listaClientes', { busqueda, desde, cuantos }).filas}
      clave={(c) => c.id}
      cabecera={
        <>
          <th scope="col">Cliente</th>
          <th scope="col">NIF</th>
          <th scope="col" class="tabla__contacto">
            Contacto
          </th>
          <th scope="col" class="tabla__derecha">
            Facturas
          </th>
          <th scope="col" class="tabla__derecha">
            Comprado
          </th>
          <th scope="col">
            <span class="oculto">Acciones</span>
          </th>
        </>
      }
      celdas={(c) => (
        <>
          <td>
            <bdi class="tabla__principal">{c.nombre}</bdi>
            <bdi class="tabla__secundario">{c.domicilio}</bdi>
          </td>
          <td class="numeros tabla__nif">
            <bdi>{c.nif}</bdi>
          </td>
          <td class="tabla__contacto">
            <bdi class="tabla__telefono">{c.telefono}</bdi>
            <bdi class="tabla__secundario">{c.email}</bdi>
          </td>
          <td class="tabla__derecha">
            <Insignia color={c.facturas > 0 ? 'verde' : 'gris'}>{c.facturas}</Insignia>
          </td>
          <td class="tabla__derecha tabla__importe">{c.comprado}</td>
          <td class="tabla__derecha">
            <Boton variante="fantasma" onClick={() => editar(c.id)} aria-label={`Editar ${c.nombre}`}>
              Editar
            </Boton>
          </td>
        </>
      )}
    />
  );
}
