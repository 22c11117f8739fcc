// Ticket document: the simplified invoice printed on the counter's roll,
// headed by the tax QR of its invoicing record when the sale has one.
// Draws what the core's view "documentoTicket" wrote out; every text that
// comes from a record (names, tax number, address, footer, document number,
// till) goes in its own isolated run, so an invisible direction mark in one
// cannot reorder what follows it on paper.
import type { VistaTicket } from '../../tienda/nucleo.generado';
import { QrTributario } from './QrTributario';
import { TiraDeBarras } from './TiraDeBarras';
import './DocumentoTicket.css';

export interface PropsDocumentoTicket {
  /** The ticket as the core's view "documentoTicket" gives it. */
  ticket: VistaTicket;
}

function Raya() {
  return <hr class="ticket__raya" />;
}

export function DocumentoTicket({ ticket: t }: PropsDocumentoTicket) {
  const tienda = t.tienda;
  return (
    <article class="ticket" aria-label={`${t.rotulo} ${t.numero}`}>
      {t.qr !== null && <QrTributario qr={t.qr} />}
      <header class="ticket__cabecera">
        <p class="ticket__tienda">
          <bdi>{tienda.nombre}</bdi>
        </p>
        <p class="ticket__fiscal">
          <bdi>{tienda.fiscal}</bdi>
        </p>
        <p>
          NIF: <bdi>{tienda.nif}</bdi>
        </p>
        <p>
          <bdi>{tienda.direccion}</bdi> · <bdi>{tienda.cp}</bdi> <bdi>{tienda.poblacion}</bdi>
        </p>
        <p>
          Tel. <bdi>{tienda.telefono}</bdi>
        </p>
      </header>
      <Raya />
      <p class="ticket__fila">
        <span>
          {t.rotulo} <bdi>{t.numero}</bdi>
        </span>
        <span class="ticket__cifra">{t.fecha}</span>
      </p>
      {t.rectifica !== null && (
        <p class="ticket__rectifica">
          <bdi>{t.rectifica}</bdi>
        </p>
      )}
      {t.cliente !== null && (
        <p>
          Cliente: <bdi>{t.cliente}</bdi>
        </p>
      )}
      <p class="ticket__caja">
        {t.clase} · Caja <bdi>{t.origen}</bdi>
      </p>
      <Raya />
      {t.lineas.map((l, i) => (
        <div class="ticket__linea" key={i}>
          <p class="ticket__producto">
            <bdi>{l.nombre}</bdi>
          </p>
          <p class="ticket__fila">
            <span>{l.cantidad}</span>
            <span class="ticket__cifra">{l.importe}</span>
          </p>
        </div>
      ))}
      <Raya />
      <p class="ticket__fila ticket__total">
        <span>TOTAL</span>
        <span class="ticket__cifra">{t.total}</span>
      </p>
      <p class="ticket__fila ticket__pago">
        <span>{t.pago}</span>
        <span class="ticket__cifra">{t.entregado}</span>
      </p>
      {t.cambio !== null && (
        <p class="ticket__fila ticket__cambio">
          <span>Cambio</span>
          <span class="ticket__cifra">{t.cambio}</span>
        </p>
      )}
      <Raya />
      <table class="ticket__iva">
        <thead>
          <tr>
            <th scope="col">IVA</th>
            <th scope="col">Base</th>
            <th scope="col">Cuota</th>
          </tr>
        </thead>
        <tbody>
          {t.iva.map((f) => (
            <tr key={f.tipo}>
              <td>{f.tipo}</td>
              <td>{f.base}</td>
              <td>{f.cuota}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <Raya />
      <p class="ticket__pie">
        <bdi>{t.pie}</bdi>
      </p>
      <TiraDeBarras barras={t.barras} />
      <p class="ticket__numero">
        <bdi>{t.numero}</bdi>
      </p>
    </article>
  );
}
