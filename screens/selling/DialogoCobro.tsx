// Checkout: cash or card, the amount tendered and the change, an invoice in
// a customer's name, and one `cobrar` on a valid confirmation. The core
// works out every figure and says what a confirmation would refuse; the
// dialog holds only what the cashier has chosen and typed.
//
// By keyboard: the focus starts on "Cobrar e imprimir", so Enter confirms;
// the number keys 1, 2, 3… press "Justo" and the quick amounts, as their
// key caps show (not while typing in a field); Enter in "Entrega" confirms
// too; Escape closes.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Factura, Venta } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, CampoTexto, Dialogo, Icono, Tecla, Visor } from '../../ui';
import { SelectorCliente } from '../documents/SelectorCliente';
import './DialogoCobro.css';

export type Caja = 'mostrador' | 'movil';
type Pago = 'efectivo' | 'tarjeta';

export interface PropsDialogoCobro {
  caja: Caja;
  /** A customer chosen beforehand, or null. */
  clienteInicial: string | null;
  /** The sale stored, and its invoice when one was asked for. */
  onHecho: (venta: Venta, factura: Factura | null) => void;
  /** Closed without charging: nothing stored, the cart as it was. */
  onCerrar: () => void;
}

export function DialogoCobro({ caja, clienteInicial, onHecho, onCerrar }: PropsDialogoCobro) {
  const tienda = useTienda();
  const [pago, setPago] = useState<Pago>('efectivo');
  // The "Entrega" field's text: the amount tendered as typed or tapped. The
  // core reads it, and gives the total in the field's form ("8,30").
  const [entrega, setEntrega] = useState(
    () => tienda.ver('vistaCobro', { caja, pago: 'efectivo', entrega: '', conFactura: false }).totalCampo,
  );
  const [cliente, setCliente] = useState<string | null>(clienteInicial);
  const [conFactura, setConFactura] = useState(false);
  const [eligiendo, setEligiendo] = useState(false);
  const [mensaje, setMensaje] = useState('');
  // One confirmation is one sale, however fast the next press comes.
  const cobrado = useRef(false);

  const v = useVista('vistaCobro', { caja, pago, entrega, clienteId: cliente ?? undefined, conFactura });

  const elegirPago = (p: Pago) => {
    setPago(p);
    setMensaje('');
    if (p === 'efectivo') setEntrega(v.totalCampo);
  };

  const cambiarFactura = () => {
    const quiere = !conFactura;
    setConFactura(quiere);
    setMensaje('');
    if (quiere && !cliente) setEligiendo(true);
  };

  // "Justo", then the quick amounts, each with its number key.
  const importes = [{ campo: v.totalCampo, texto: 'Justo' }, ...v.rapidos];
  const teclaRapida = useRef<(e: KeyboardEvent) => void>(() => {});
  teclaRapida.current = (e) => {
    const i = '123456789'.indexOf(e.key);
    if (eligiendo || pago !== 'efectivo' || i < 0 || i >= importes.length || e.ctrlKey || e.metaKey || e.altKey) return;
    const a = e.target as HTMLElement;
    if (a.closest('input, textarea, select')) return;
    e.preventDefault();
    setEntrega(importes[i].campo);
  };
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => teclaRapida.current(e);
    addEventListener('keydown', tecla);
    return () => removeEventListener('keydown', tecla);
  }, []);

  const confirmar = () => {
    if (cobrado.current) return;
    if (v.aviso) {
      setMensaje(v.aviso);
      if (v.faltaCliente) setEligiendo(true);
      return;
    }
    cobrado.current = true;
    const r = tienda.hacer('cobrar', { caja, pago, entregado: v.entregado, clienteId: cliente ?? undefined, conFactura });
    if (!r.ok) {
      cobrado.current = false;
      setMensaje(textoDelFallo(r));
      return;
    }
    onHecho(r.valor.venta, r.valor.factura ?? null);
  };

  if (eligiendo) {
    return (
      <Dialogo
        titulo="¿A nombre de quién?"
        subtitulo="El cliente al que se emite la factura."
        onCerrar={() => setEligiendo(false)}
      >
        <SelectorCliente
          seleccionado={cliente}
          onElegir={(id) => {
            setCliente(id);
            setMensaje('');
            if (id) setEligiendo(false);
          }}
        />
      </Dialogo>
    );
  }

  return (
    <Dialogo titulo="Cobrar" onCerrar={onCerrar} ancho={448}>
      <div class="cobro">
        <Visor rotulo="A pagar" valor={v.textoTotal} pie={v.desglose} />
        <div class="cobro__pagos" role="group" aria-label="Forma de pago">
          <BotonPago activo={pago === 'efectivo'} icono="billete" onClick={() => elegirPago('efectivo')}>
            Efectivo
          </BotonPago>
          <BotonPago activo={pago === 'tarjeta'} icono="tarjeta" onClick={() => elegirPago('tarjeta')}>
            Tarjeta
          </BotonPago>
        </div>
        {pago === 'efectivo' ? (
          <>
            <div class="cobro__rapidos" role="group" aria-label="Importes rápidos">
              {importes.map((r, i) => (
                <Boton
                  key={r.texto}
                  variante="secundario"
                  class={i > 0 ? 'numeros' : undefined}
                  aria-keyshortcuts={String(i + 1)}
                  onClick={() => setEntrega(r.campo)}
                >
                  {r.texto} <Tecla tecla={String(i + 1)} />
                </Boton>
              ))}
            </div>
            <div class="cobro__entrega">
              <CampoTexto
                etiqueta="Entrega"
                class="cobro__campo-entrega"
                numero
                value={entrega}
                onInput={(e) => {
                  setEntrega(e.currentTarget.value);
                  setMensaje('');
                }}
                onKeyDown={(e) => {
                  if (e.key !== 'Enter') return;
                  e.preventDefault();
                  confirmar();
                }}
              />
              <Visor rotulo="Cambio" valor={v.cambio} tamano="mediano" />
            </div>
          </>
        ) : (
          <p class="cobro__nota">{v.notaTarjeta}</p>
        )}
        <button
          type="button"
          role="checkbox"
          aria-checked={conFactura}
          class={conFactura ? 'cobro__factura cobro__factura--si' : 'cobro__factura'}
          onClick={cambiarFactura}
        >
          <span class="cobro__casilla" aria-hidden="true">
            {conFactura && <Icono nombre="marca" tamano={16} />}
          </span>
          <span class="cobro__factura-textos">
            <span class="cobro__factura-titulo">Quiere factura con NIF</span>
            <span class="cobro__factura-cliente">
              <bdi>{v.cliente}</bdi>
            </span>
          </span>
        </button>
        {mensaje && (
          <p class="cobro__mensaje" role="alert">
            {mensaje}
          </p>
        )}
        <Boton grande ancho onClick={confirmar} data-foco-inicial>
          <Icono nombre="impresora" tamano={18} /> Cobrar e imprimir
        </Boton>
      </div>
    </Dialogo>
  );
}

export function BotonPago({
  activo,
  icono,
  onClick,
  children,
}: {
  activo: boolean;
  icono: 'billete' | 'tarjeta';
  onClick: () => void;
  children: string;
}) {
  return (
    <button
      type="button"
      class={activo ? 'cobro__pago cobro__pago--activo' : 'cobro__pago'}
      aria-pressed={activo}
      onClick={onClick}
    >
      <Icono nombre={icono} tamano={20} />
      {children}
    </button>
  );
}
