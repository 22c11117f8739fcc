// The panel "Facturación verificable (VERI*FACTU)" of the settings: the
// invoicing records the till has made, the sample sales that make none
// (and, before the first record, a way to take them out), the chain
// checked, the records of a period exported, the producer's declaration,
// and the QR's test service. The core's panel view gives every text.
import { useState } from 'preact/hooks';
import type { ComprobacionCadena, VistaFacturacion } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, CampoTexto, Dialogo, Panel } from '../../ui';
import { exportarRegistros } from './exportarRegistros';
import './PanelFacturacion.css';

export interface PropsPanelFacturacion {
  /** The panel view, read by the screen. */
  v: VistaFacturacion;
  /** A restore, backup or erase under way: nothing is offered meanwhile. */
  ocupada: boolean;
  /** The QR's service changed in the shop record. */
  onPruebas: () => void;
}

export function PanelFacturacion({ v, ocupada, onPruebas }: PropsPanelFacturacion) {
  const tienda = useTienda();
  // The export's period while edited; null shows the view's.
  const [desde, setDesde] = useState<string | null>(null);
  const [hasta, setHasta] = useState<string | null>(null);
  // The last check, with the count it was made at: it goes once that changes.
  const [cadena, setCadena] = useState<{ registros: string; r: ComprobacionCadena } | null>(null);
  const [quitando, setQuitando] = useState(false);
  const [declaracion, setDeclaracion] = useState(false);
  const avisar = (texto: string) => tienda.hacer('avisar', { texto, peligro: true });

  const quitar = () => {
    setQuitando(false);
    const r = tienda.hacer('quitarVentasDeEjemplo');
    if (!r.ok) avisar(textoDelFallo(r));
  };

  const cambiarPruebas = (pruebas: boolean) => {
    const r = tienda.hacer('usarEntornoDePruebas', { pruebas });
    if (r.ok) onPruebas();
    else avisar(textoDelFallo(r));
  };

  return (
    <Panel titulo="Facturación verificable (VERI*FACTU)">
      <p class="facturacion__cifra">{v.registros}</p>
      {v.ultimo && <p class="facturacion__ultimo">{v.ultimo}</p>}
      {v.ejemplos && <p class="facturacion__texto">{v.ejemplos}</p>}
      {v.quitarEjemplos && (
        <Boton variante="secundario" ancho class="facturacion__boton" disabled={ocupada} onClick={() => setQuitando(true)}>
          Quitar las ventas de ejemplo
        </Boton>
      )}

      <Boton
        variante="secundario"
        ancho
        class="facturacion__boton"
        onClick={() => setCadena({ registros: v.registros, r: tienda.ver('comprobarCadenaRegistros') })}
      >
        Comprobar la cadena
      </Boton>
      {cadena && cadena.registros === v.registros && (
        <p
          class={cadena.r.completa ? 'facturacion__cadena' : 'facturacion__cadena facturacion__cadena--rota'}
          role="status"
        >
          {cadena.r.texto}
        </p>
      )}

      <div class="facturacion__exportar">
        <CampoTexto etiqueta="Desde" type="date" value={desde ?? v.desde} onInput={(e) => setDesde(e.currentTarget.value)} />
        <CampoTexto etiqueta="Hasta" type="date" value={hasta ?? v.hasta} onInput={(e) => setHasta(e.currentTarget.value)} />
      </div>
      <Boton
        ancho
        class="facturacion__boton"
        disabled={ocupada}
        onClick={() => exportarRegistros(tienda, desde ?? v.desde, hasta ?? v.hasta)}
      >
        Exportar los registros
      </Boton>
      <Boton variante="fantasma" ancho class="facturacion__boton" onClick={() => setDeclaracion(true)}>
        Ver la declaración responsable
      </Boton>

      <label class="facturacion__pruebas">
        <input
          type="checkbox"
          role="switch"
          checked={v.pruebas}
          disabled={ocupada}
          onChange={(e) => cambiarPruebas(e.currentTarget.checked)}
        />
        <span>Usar el entorno de pruebas de la AEAT en el código QR</span>
      </label>

      {quitando && (
        <Dialogo titulo={v.confirmarQuitar} onCerrar={() => setQuitando(false)}>
          <p class="facturacion__pregunta">{v.preguntaQuitar}</p>
          <div class="facturacion__confirmar">
            <Boton variante="peligro" onClick={quitar}>
              Sí, quitarlas
            </Boton>
            <Boton variante="fantasma" onClick={() => setQuitando(false)}>
              Cancelar
            </Boton>
          </div>
        </Dialogo>
      )}
      {declaracion && <DialogoDeclaracion onCerrar={() => setDeclaracion(false)} />}
    </Panel>
  );
}

/** The producer's declaration, items a) to l), as the core writes it. */
function DialogoDeclaracion({ onCerrar }: { onCerrar: () => void }) {
  const d = useVista('declaracionResponsable');
  return (
    <Dialogo titulo={d.titulo} ancho={720} onCerrar={onCerrar}>
      <div class="declaracion">
        {d.apartados.map((a) => (
          <section key={a.titulo} class="declaracion__apartado">
            <h3 class="declaracion__titulo">{a.titulo}</h3>
            {a.lineas.map((l) => (
              <p key={l} class="declaracion__linea">
                {l}
              </p>
            ))}
          </section>
        ))}
        <p class="declaracion__instalacion">{d.instalacion}</p>
      </div>
    </Dialogo>
  );
}
