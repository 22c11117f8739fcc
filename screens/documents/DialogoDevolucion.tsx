// The return dialog: the sale's lines with what was sold and returned
// before, a field per line for what comes back now ("Todo" fills it with
// what is left), how the money goes back, and one `devolver` on a valid
// confirmation. The core reads every field, works out the refund and its
// VAT, and says what a confirmation would refuse; the dialog holds only
// what the shopkeeper typed and chose.
import { useRef, useState } from 'preact/hooks';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, CampoTexto, Dialogo, Icono, Visor } from '../../ui';
import { BotonPago } from '../selling/DialogoCobro';
import '../selling/DialogoCobro.css';
import './DialogoDevolucion.css';

export interface PropsDialogoDevolucion {
  ventaId: string;
  /** The return is stored: its credit note's id, to print it. */
  onHecho: (abonoId: string) => void;
  onCerrar: () => void;
}

type Pago = 'efectivo' | 'tarjeta';

export function DialogoDevolucion({ ventaId, onHecho, onCerrar }: PropsDialogoDevolucion) {
  const tienda = useTienda();
  const [cantidades, setCantidades] = useState<string[]>([]);
  // The money goes back the way it came, unless the shopkeeper says otherwise.
  const [pago, setPago] = useState<Pago>(() =>
    tienda.ver('vistaDevolucion', { ventaId })?.pago === 'tarjeta' ? 'tarjeta' : 'efectivo',
  );
  const [mensaje, setMensaje] = useState('');
  // One confirmation is one return, however fast the next press comes.
  const hecho = useRef(false);
  const v = useVista('vistaDevolucion', { ventaId, cantidades });
  if (!v) return null;

  const poner = (i: number, texto: string) => {
    const nuevas = v.lineas.map((_, j) => cantidades[j] ?? '');
    nuevas[i] = texto;
    setCantidades(nuevas);
    setMensaje('');
  };

  const confirmar = () => {
    if (hecho.current) return;
    if (v.aviso !== null) {
      setMensaje(v.aviso);
      return;
    }
    hecho.current = true;
    const r = tienda.hacer('devolver', { ventaId, lineas: v.devolver, pago, caja: 'mostrador' });
    if (!r.ok) {
      hecho.current = false;
      setMensaje(textoDelFallo(r));
      return;
    }
    onHecho(r.valor.abono.id);
  };

  const primera = v.lineas.findIndex((l) => l.quedan > 0);
  const iva = v.iva.map((f) => `IVA ${f.tipo} · base ${f.base} · cuota ${f.cuota}`).join('\n');

  return (
    <Dialogo titulo={v.titulo} subtitulo={v.fecha} onCerrar={onCerrar} ancho={560}>
      <div class="devolucion cobro">
        {v.fueraDePlazo !== null && (
          <p class="devolucion__plazo" role="note">
            {v.fueraDePlazo}
          </p>
        )}
        {v.factura !== null && <p class="devolucion__nota">{v.factura}</p>}
        <ul class="devolucion__lineas" aria-label="Líneas del ticket">
          {v.lineas.map((l, i) => (
            <li class="devolucion__linea" key={i}>
              <div class="devolucion__textos">
                <bdi class="devolucion__nombre">{l.nombre}</bdi>
                <span class="devolucion__detalle numeros">{l.vendido}</span>
                {l.devuelto && <span class="devolucion__devuelto">{l.devuelto}</span>}
              </div>
              <div class="devolucion__mandos">
                <CampoTexto
                  etiqueta={`A devolver (${l.unidad})`}
                  class="devolucion__campo"
                  numero
                  value={cantidades[i] ?? ''}
                  placeholder="0"
                  disabled={l.quedan <= 0}
                  aria-invalid={l.error !== null}
                  data-foco-inicial={i === primera ? true : undefined}
                  onInput={(e) => poner(i, e.currentTarget.value)}
                  onKeyDown={(e) => {
                    if (e.key !== 'Enter') return;
                    e.preventDefault();
                    confirmar();
                  }}
                />
                <Boton variante="fantasma" disabled={l.quedan <= 0} onClick={() => poner(i, l.campoQuedan)}>
                  Todo
                </Boton>
                <span class="devolucion__importe numeros">{l.importe}</span>
              </div>
              {l.error !== null && <p class="devolucion__error">{l.error}</p>}
            </li>
          ))}
        </ul>
        <div class="cobro__pagos" role="group" aria-label="Cómo se devuelve">
          <BotonPago activo={pago === 'efectivo'} icono="billete" onClick={() => setPago('efectivo')}>
            Efectivo
          </BotonPago>
          <BotonPago activo={pago === 'tarjeta'} icono="tarjeta" onClick={() => setPago('tarjeta')}>
            Tarjeta
          </BotonPago>
        </div>
        <Visor rotulo="A devolver" valor={v.total} pie={iva} tamano="mediano" />
        {mensaje && (
          <p class="cobro__mensaje" role="alert">
            {mensaje}
          </p>
        )}
        <Boton grande ancho onClick={confirmar} disabled={v.todoDevuelto}>
          <Icono nombre="impresora" tamano={18} /> Devolver e imprimir el abono
        </Boton>
      </div>
    </Dialogo>
  );
}
