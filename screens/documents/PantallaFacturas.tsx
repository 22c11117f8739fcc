// The invoices screen ("Facturas"): every invoice issued, newest first,
// each shown and printed on A4 from its row; and an invoice made from a
// past sale in a customer's name. Only the rows in view are drawn.
import { useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, EstadoVacio, Icono, Insignia, Panel, TablaPorTramos, Titular } from '../../ui';
import { DialogoFactura } from './DialogoFactura';
import { DialogoFacturarTicket, type EleccionFactura } from './DialogoFacturarTicket';
import './tablas.css';

/** Height of one row: two lines of text, or the row's button. */
const ALTO_FILA = 57;

export function PantallaFacturas() {
  const { resumen, total } = useVista('listaFacturas', { desde: 0, cuantos: 0 });
  const [facturando, setFacturando] = useState(false);
  // Kept while the screen is shown: closing the dialog does not forget them.
  const [eleccion, setEleccion] = useState<EleccionFactura>({ ventaId: null, clienteId: null });
  const [vista, setVista] = useState<string | null>(null);
  return (
    <div class="pantalla-lista">
      <Titular
        titulo="Facturas"
        texto={resumen}
        accion={
          <Boton onClick={() => setFacturando(true)}>
            <Icono nombre="mas" tamano={16} /> Factura de un ticket
          </Boton>
        }
      />
      <Panel sinRelleno>
        {total === 0 ? (
          <EstadoVacio
            titulo="Ninguna factura todavía"
            texto="Cuando un cliente la pida, se saca del ticket que acabas de cobrar: mismo importe y mismo IVA."
          />
        ) : (
          <TablaFacturas total={total} onVer={setVista} />
        )}
      </Panel>
      <p class="pantalla-lista__nota">
        Cada ticket y cada factura dejan su registro de facturación (VeriFactu), encadenado con el anterior y
        guardado en este aparato, y llevan su código QR. La caja instalada en el ordenador los envía a Hacienda con
        el certificado electrónico de la tienda, en orden y en cuanto hay conexión, como se exige desde enero de 2027
        para sociedades y julio de 2027 para autónomos.
      </p>
      {facturando && (
        <DialogoFacturarTicket
          eleccion={eleccion}
          onElegir={setEleccion}
          onCerrar={() => setFacturando(false)}
          onEmitida={(facturaId) => {
            setFacturando(false);
            setEleccion({ ventaId: null, clienteId: null });
            setVista(facturaId);
          }}
        />
      )}
      {vista && <DialogoFactura facturaId={vista} onCerrar={() => setVista(null)} />}
    </div>
  );
}

function TablaFacturas({ total, onVer }: { total: number; onVer: (id: string) => void }) {
  const tienda = useTienda();
  return (
    <TablaPorTramos
      clase="tabla--facturas"
      total={total}
      altoFila={ALTO_FILA}
      tramo={(desde, cuantos) => tienda.ver('listaFacturas', { desde, cuantos }).filas}
      clave={(f) => f.id}
      cabecera={
        <>
          <th scope="col">Número</th>
          <th scope="col">Fecha</th>
          <th scope="col">Cliente</th>
          <th scope="col">Ticket</th>
          <th scope="col" class="tabla__derecha">
            Total
          </th>
          <th scope="col">
            <span class="oculto">Acciones</span>
          </th>
        </>
      }
      celdas={(f) => (
        <>
          <td class="tabla__numero">
            <bdi>{f.numero}</bdi>
          </td>
          <td class="tabla__fecha">{f.fecha}</td>
          <td>
            <bdi class="tabla__principal">{f.cliente}</bdi>
            <bdi class="tabla__secundario">{f.nif}</bdi>
          </td>
          <td>
            {f.ticket == null ? '—' : <Insignia color="gris">{f.ticket}</Insignia>}
            {f.abono !== null && <Insignia color="ambar">{`Abono ${f.abono}`}</Insignia>}
          </td>
          <td class="tabla__derecha tabla__importe">{f.total}</td>
          <td class="tabla__derecha">
            <Boton variante="secundario" onClick={() => onVer(f.id)} aria-label={`Ver ${f.numero}`}>
              <Icono nombre="documento" tamano={16} /> Ver
            </Boton>
          </td>
        </>
      )}
    />
  );
}
