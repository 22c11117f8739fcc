// The day's till ("Caja de hoy"): what has come in today and how, the day's
// sales with their reprint, what sold most, what to restock, and the cash
// count that closes the till. The count typed lives here while the screen is
// shown; the core works out every figure, text and colour from it, and the
// closing stores the count against the cash the core expects.
//
//   <PantallaCaja />            the desktop's "Caja del día"
//   <PantallaCaja compacto />   the phone's "Caja": no heading, one column
import { useRef, useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import { textoDelFallo } from '../../tienda/errores';
import type { CierreDeCaja, DevolucionDeHoy, MasVendido, PorReponer, VentaDeHoy } from '../../tienda/nucleo.generado';
import {
  Boton,
  CampoTexto,
  EstadoVacio,
  Icono,
  Insignia,
  Panel,
  Titular,
  Visor,
  type ColorInsignia,
  type NombreIcono,
} from '../../ui';
import { DialogoImpresion } from '../documents/DialogoImpresion';
import './PantallaCaja.css';

export interface PropsPantallaCaja {
  /** The phone's form: no heading, two columns of figures, one of panels. */
  compacto?: boolean;
}

export function PantallaCaja({ compacto = false }: PropsPantallaCaja) {
  const tienda = useTienda();
  const [texto, setTexto] = useState('');
  const [reimpresion, setReimpresion] = useState<{ ventaId: string; abonoId?: string } | null>(null);
  const [error, setError] = useState('');
  // One press closes once, however fast a second one comes, until the count
  // is typed again.
  const cerrada = useRef(false);
  // The core reads the count typed; text it cannot read is no count, and
  // closing says why.
  const v = useVista('vistaCaja', { contado: texto });
  const escrito = v.contado !== null || v.errorContado !== null;

  const cerrar = () => {
    if (cerrada.current) return;
    // The figures at the moment of the press, so that what is stored and
    // what is announced are the same.
    const ahora = tienda.ver('vistaCaja', { contado: texto });
    if (ahora.contado === null) {
      setError(ahora.errorContado ?? '');
      return;
    }
    const r = tienda.hacer('cerrarCaja', { contado: ahora.contado, esperado: ahora.esperado });
    if (!r.ok) {
      setError(textoDelFallo(r));
      return;
    }
    cerrada.current = true;
    // "Caja cerrada…" is said once the closing is on the disk.
    const aviso = ahora.descuadre?.aviso;
    if (aviso) void r.guardado.then((bien) => bien && tienda.hacer('avisar', { texto: aviso }));
    setTexto('');
    setError('');
  };

  return (
    <div class={compacto ? 'caja caja--compacta' : 'caja'}>
      {!compacto && <Titular titulo="Caja de hoy" texto="Lo que ha entrado, cómo ha entrado y si el cajón cuadra." />}
      <div class="caja__cifras">
        <div class="caja__vendido" role="group" aria-label="Vendido hoy">
          <Visor rotulo="Vendido hoy" valor={v.vendido} pie={v.pie} tamano="mediano" />
        </div>
        <Cifra icono="billete" rotulo="Efectivo" valor={v.efectivo} />
        <Cifra icono="tarjeta" rotulo="Tarjeta" valor={v.tarjeta} />
        <Cifra icono="impresora" rotulo="Facturas" valor={v.facturas} detalle="emitidas con NIF" />
      </div>
      <div class="caja__columnas">
        <div class="caja__columna">
          <Panel sinRelleno titulo={v.tituloVentas}>
            {v.ventas.length === 0 ? (
              <EstadoVacio titulo="Aún no se ha vendido nada" texto="El primer ticket saldrá aquí." />
            ) : (
              <ul class="caja__lista caja__ventas" aria-label="Ventas de hoy">
                {v.ventas.map((venta) => (
                  <FilaVenta key={venta.id} venta={venta} onReimprimir={() => setReimpresion({ ventaId: venta.id })} />
                ))}
              </ul>
            )}
          </Panel>
          {v.devoluciones.length > 0 && (
            <Panel sinRelleno titulo={v.tituloDevoluciones}>
              <ul class="caja__lista caja__ventas" aria-label="Devoluciones de hoy">
                {v.devoluciones.map((d) => (
                  <FilaDevolucion
                    key={d.id}
                    devolucion={d}
                    onReimprimir={() => setReimpresion({ ventaId: d.ventaId, abonoId: d.id })}
                  />
                ))}
              </ul>
            </Panel>
          )}
          <Panel sinRelleno titulo="Lo que más ha salido hoy">
            {v.masVendidos.length === 0 ? (
              <EstadoVacio titulo="Sin datos" texto="En cuanto vendas algo aparece el ranking." />
            ) : (
              <ol class="caja__lista" aria-label="Lo que más ha salido hoy">
                {v.masVendidos.map((m) => (
                  <FilaMasVendido key={m.productoId} producto={m} />
                ))}
              </ol>
            )}
          </Panel>
        </div>
        <div class="caja__columna">
          <Panel titulo="Arqueo y cierre">
            <p class="caja__deberia">
              <span>Debería haber en el cajón</span>
              <span class="caja__deberia-valor numeros">{v.efectivo}</span>
            </p>
            <CampoTexto
              class="caja__contado"
              etiqueta="Contado a mano"
              numero
              placeholder="0,00"
              value={texto}
              onInput={(e) => {
                cerrada.current = false;
                setTexto(e.currentTarget.value);
                setError('');
              }}
            />
            {v.descuadre && (
              <div
                class={`caja__descuadre caja__descuadre--${v.descuadre.clase}`}
                role="group"
                aria-label="Descuadre"
              >
                <p class="caja__descuadre-rotulo">Descuadre</p>
                <p class="caja__descuadre-valor numeros">{v.descuadre.texto}</p>
              </div>
            )}
            <Boton grande ancho class="caja__cerrar" disabled={!escrito} onClick={cerrar}>
              Cerrar caja
            </Boton>
            {error && (
              <p class="caja__error" role="alert">
                {error}
              </p>
            )}
            {v.cierres.length > 0 && (
              <ul class="caja__cierres" aria-label="Últimos cierres">
                {v.cierres.map((c) => (
                  <FilaCierre key={c.id} cierre={c} />
                ))}
              </ul>
            )}
          </Panel>
          <Panel
            sinRelleno
            titulo="Hay que reponer"
            accion={
              <Insignia color={v.colorReponer as ColorInsignia}>
                {v.numeroReponer}
              </Insignia>
            }
          >
            {v.reponer.length === 0 ? (
              <EstadoVacio titulo="Todo por encima del mínimo" texto="Nada que pedir al proveedor hoy." />
            ) : (
              <ul class="caja__lista" aria-label="Hay que reponer">
                {v.reponer.map((p) => (
                  <FilaReponer key={p.id} producto={p} />
                ))}
              </ul>
            )}
          </Panel>
        </div>
      </div>
      {reimpresion !== null && (
        <DialogoImpresion
          key={reimpresion.abonoId ?? reimpresion.ventaId}
          ventaId={reimpresion.ventaId}
          abonoId={reimpresion.abonoId}
          onCerrar={() => setReimpresion(null)}
        />
      )}
    </div>
  );
}

/** A figure tile: the icon and label, the figure over its rule, an optional detail. */
function Cifra({
  icono,
  rotulo,
  valor,
  detalle,
}: {
  icono: NombreIcono;
  rotulo: string;
  valor: string;
  detalle?: string;
}) {
  return (
    <div class="caja__cifra" role="group" aria-label={rotulo}>
      <p class="caja__cifra-rotulo">
        <Icono nombre={icono} tamano={14} />
        {rotulo}
      </p>
      <p class="caja__cifra-valor numeros">{valor}</p>
      {detalle && <p class="caja__cifra-detalle">{detalle}</p>}
    </div>
  );
}

function FilaVenta({ venta, onReimprimir }: { venta: VentaDeHoy; onReimprimir: () => void }) {
  const idNumero = `caja-venta-${venta.id}`;
  return (
    <li class="caja__venta">
      <div class="caja__venta-datos">
        <span class="caja__venta-numero numeros" id={idNumero}>
          {venta.numero}
        </span>
        <span class="caja__venta-detalle">{venta.detalle}</span>
      </div>
      <span class="caja__venta-insignias">
        <Insignia color={venta.colorPago as ColorInsignia}>{venta.pago}</Insignia>
        {venta.factura && <Insignia color="verde">Factura</Insignia>}
      </span>
      <span class="caja__importe numeros">{venta.total}</span>
      <button
        type="button"
        class="caja__reimprimir"
        aria-label="Reimprimir"
        aria-describedby={idNumero}
        onClick={onReimprimir}
      >
        <Icono nombre="impresora" tamano={16} />
      </button>
    </li>
  );
}

function FilaDevolucion({ devolucion: d, onReimprimir }: { devolucion: DevolucionDeHoy; onReimprimir: () => void }) {
  const idNumero = `caja-abono-${d.id}`;
  return (
    <li class="caja__venta">
      <div class="caja__venta-datos">
        <span class="caja__venta-numero numeros" id={idNumero}>
          {d.numero}
        </span>
        <span class="caja__venta-detalle">{d.detalle}</span>
      </div>
      <span class="caja__venta-insignias">
        <Insignia color={d.colorPago as ColorInsignia}>{d.pago}</Insignia>
        <Insignia color="ambar">Abono</Insignia>
      </span>
      <span class="caja__importe numeros">{d.total}</span>
      <button
        type="button"
        class="caja__reimprimir"
        aria-label="Reimprimir el abono"
        aria-describedby={idNumero}
        onClick={onReimprimir}
      >
        <Icono nombre="impresora" tamano={16} />
      </button>
    </li>
  );
}

function FilaMasVendido({ producto }: { producto: MasVendido }) {
  return (
    <li class="caja__fila">
      <bdi class="caja__nombre caja__nombre--ranking">{producto.nombre}</bdi>
      <span class="caja__unidades numeros">{producto.unidades}</span>
      <span class="caja__importe numeros">{producto.importe}</span>
    </li>
  );
}

function FilaReponer({ producto }: { producto: PorReponer }) {
  return (
    <li class="caja__fila">
      <Icono nombre="advertencia" tamano={16} class="caja__aviso-stock" />
      <bdi class="caja__nombre">{producto.nombre}</bdi>
      <span class="caja__existencias numeros">{producto.existencias}</span>
    </li>
  );
}

function FilaCierre({ cierre }: { cierre: CierreDeCaja }) {
  return (
    <li class="caja__cierre">
      <span class="numeros">{cierre.hora}</span>
      <span class="caja__cierre-linea numeros">{cierre.linea}</span>
    </li>
  );
}
