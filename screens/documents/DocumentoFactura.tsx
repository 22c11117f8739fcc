// Invoice document: the numbered A4 invoice with the customer's data,
// headed by the tax QR of its invoicing record when it has one. Draws
// what the core's view "documentoFactura" wrote out; every text that comes
// from a record (names, tax numbers, addresses, line names and codes,
// document numbers) goes in its own isolated run, so an invisible direction
// mark in one cannot reorder what follows it on paper. Never drawn without
// its customer: with none found, nothing is drawn.
import type { VistaFactura } from '../../tienda/nucleo.generado';
import { QrTributario } from './QrTributario';
import './DocumentoFactura.css';

export interface PropsDocumentoFactura {
  /** The invoice as the core's view "documentoFactura" gives it. */
  factura: VistaFactura;
}

export function DocumentoFactura({ factura: f }: PropsDocumentoFactura) {
  const { tienda, cliente } = f;
  if (!cliente) return null;
  return (
    <article class="factura" aria-label={`Factura ${f.numero}`}>
      {f.qr !== null && <QrTributario qr={f.qr} />}
      <div class="factura__banda">
        <div>
          <p class="factura__emisor">
            <bdi>{tienda.nombre}</bdi>
          </p>
          <p class="factura__fiscal">
            <bdi>{tienda.fiscal}</bdi>
          </p>
          <p>
            NIF <bdi>{tienda.nif}</bdi>
          </p>
          <p>
            <bdi>{tienda.direccion}</bdi>
          </p>
          <p>
            <bdi>{tienda.cp}</bdi> <bdi>{tienda.poblacion}</bdi>
          </p>
          <p>
            <bdi>{tienda.telefono}</bdi> · <bdi>{tienda.email}</bdi>
          </p>
        </div>
        <div class="factura__titulo">
          <h3 class="factura__palabra">Factura</h3>
          <p class="factura__numero">
            <bdi>{f.numero}</bdi>
          </p>
          <p class="factura__dato">Fecha: {f.fecha}</p>
          {f.ticket !== null && (
            <p>
              Ticket: <bdi>{f.ticket}</bdi>
            </p>
          )}
        </div>
      </div>

      <section class="factura__cliente" aria-label="Datos del cliente">
        <p class="factura__rotulo">Datos del cliente</p>
        <p class="factura__nombre-cliente">
          <bdi>{cliente.nombre}</bdi>
        </p>
        <p>
          NIF <bdi>{cliente.nif}</bdi>
        </p>
        <p>
          <bdi>{cliente.direccion}</bdi>
        </p>
        <p>
          <bdi>{cliente.cp}</bdi> <bdi>{cliente.poblacion}</bdi>
        </p>
        {cliente.telefono !== null && (
          <p>
            Tel. <bdi>{cliente.telefono}</bdi>
          </p>
        )}
      </section>

      <table class="factura__lineas">
        <thead>
          <tr>
            <th scope="col">Descripción</th>
            <th scope="col">Cant.</th>
            <th scope="col">Precio ud.</th>
            <th scope="col">IVA</th>
            <th scope="col">Importe</th>
          </tr>
        </thead>
        <tbody>
          {f.lineas.map((l, i) => (
            <tr key={i}>
              <td>
                <bdi>{l.nombre}</bdi>
                <span class="factura__codigo">
                  <bdi>{l.codigo}</bdi>
                </span>
              </td>
              <td>{l.cantidad}</td>
              <td>{l.precio}</td>
              <td>{l.iva}</td>
              <td>{l.importe}</td>
            </tr>
          ))}
        </tbody>
      </table>

      <table class="factura__totales">
        <tbody>
          <tr>
            <th scope="row">Base imponible</th>
            <td>{f.baseImponible}</td>
          </tr>
          {f.iva.map((fila) => (
            <tr key={fila.concepto}>
              <th scope="row">{fila.concepto}</th>
              <td>{fila.cuota}</td>
            </tr>
          ))}
          <tr class="factura__total">
            <th scope="row">Total factura</th>
            <td>{f.totalFactura}</td>
          </tr>
        </tbody>
      </table>

      <p class="factura__pie">{f.pieLegal}</p>
    </article>
  );
}
