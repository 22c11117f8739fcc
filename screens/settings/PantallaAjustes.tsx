// Settings ("Ajustes"): the shop's own data as tickets and invoices print
// them, its invoicing records (PanelFacturacion), the selling defaults and
// document series, the install hint, how the device keeps the shop with
// backup, restore and erase, and what is still to come. Every field edits a working copy of the shop record, taken when
// the screen opens and again after a restore; nothing reaches the store
// before "Guardar".
import { useRef, useState } from 'preact/hooks';
import type { Tienda } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { guardarCopia as guardarFicheroCopia } from '../../plataforma/descarga';
import {
  Boton,
  CampoSeleccion,
  CampoTexto,
  Icono,
  Insignia,
  Panel,
  Titular,
  type ColorInsignia,
} from '../../ui';
import { PistaInstalar } from '../admin/PistaInstalar';
import { exportarRegistros } from './exportarRegistros';
import { HOJA_DE_RUTA } from './hojaDeRuta';
import { PanelEnvio } from './PanelEnvio';
import { PanelFacturacion } from './PanelFacturacion';
import './PantallaAjustes.css';

/** The text fields of the record, each stored as typed. */
type CampoDeTexto =
  | 'nombre'
  | 'fiscal'
  | 'nif'
  | 'telefono'
  | 'direccion'
  | 'cp'
  | 'poblacion'
  | 'email'
  | 'serieTicket'
  | 'serieFactura'
  | 'serieAbono'
  | 'pieTicket';

/** Resolves once the page has drawn what was just set: a busy button shows before a long step holds the page. */
function pintado(): Promise<void> {
  return new Promise((seguir) => {
    requestAnimationFrame(() => setTimeout(seguir));
    // A hidden page draws nothing: the work need not wait for it.
    setTimeout(seguir, 200);
  });
}

export function PantallaAjustes() {
  const tienda = useTienda();
  const [copia, setCopia] = useState<Tienda>(() => ({ ...tienda.estado().tienda }));
  // The margin's text while it is typed; null shows the value held. What
  // the core could not read in it stops "Guardar", which says why.
  const [margen, setMargen] = useState<string | null>(null);
  const [errorMargen, setErrorMargen] = useState<string | null>(null);
  const [confirmando, setConfirmando] = useState(false);
  // The backup's progress while it is made ("" before the first piece).
  const [avanceCopia, setAvanceCopia] = useState<string | null>(null);
  // The restore's progress while the database takes it ("" before the first piece).
  const [avanceRestauracion, setAvanceRestauracion] = useState<string | null>(null);
  const restaurando = avanceRestauracion !== null;
  const selector = useRef<HTMLInputElement>(null);
  const v = useVista('vistaAjustes', { tienda: copia });
  const facturacion = useVista('panelFacturacion');
  const envio = useVista('colaEnvio');
  const ocupada = tienda.ocupada.value !== null || avanceCopia !== null || restaurando;
  if (!tienda.estado().tienda) return null;

  // A failure keeps its notice until the shopkeeper closes it.
  const avisar = (texto: string, peligro = false) => tienda.hacer('avisar', { texto, peligro });

  const campo = (nombre: CampoDeTexto) => ({
    value: copia[nombre] ?? '',
    onInput: (e: Event) => {
      const valor = (e.currentTarget as HTMLInputElement).value;
      setCopia((c) => ({ ...c, [nombre]: valor }));
    },
  });

  const guardar = () => {
    if (errorMargen !== null) {
      avisar(errorMargen, true);
      return;
    }
    const r = tienda.hacer('guardarTienda', { tienda: copia });
    // Said once it is on the disk; a failed write has its own notice.
    if (r.ok) void r.guardado.then((bien) => bien && avisar('Ajustes guardados. El próximo ticket sale con los datos nuevos.'));
    else avisar(textoDelFallo(r), true);
  };

  const guardarCopia = async () => {
    setAvanceCopia('');
    let aviso = 'No se ha podido crear la copia.';
    let hecha = false;
    try {
      await pintado();
      const r = await tienda.hacerCopia(setAvanceCopia);
      if (r.ok) {
        // The window's own words when it could not write the file.
        aviso = 'No se ha podido guardar la copia.';
        const guardada = await guardarFicheroCopia(r.valor.fichero, r.valor.nombreFichero);
        hecha = true;
        aviso =
          guardada.como === 'nada'
            ? 'No se ha guardado la copia.'
            : guardada.como === 'fichero'
              ? `Copia guardada en ${guardada.ruta}. Ponla a salvo fuera de este ordenador.`
              : 'Copia guardada. Ponla a salvo fuera de este ordenador.';
      } else {
        console.error('No se ha podido crear la copia:', r.error);
      }
    } catch (error) {
      console.error('No se ha podido guardar la copia:', error);
      if (error instanceof Error && error.message) aviso = error.message;
    } finally {
      setAvanceCopia(null);
    }
    avisar(aviso, !hecha);
  };

  const restaurar = async (e: Event) => {
    const entrada = e.currentTarget as HTMLInputElement;
    const fichero = entrada.files?.[0];
    // Emptied at once, so that the same file can be chosen again.
    entrada.value = '';
    if (!fichero) return;
    setAvanceRestauracion('');
    let aviso: string;
    let hecha = false;
    try {
      await pintado();
      const r = await tienda.restaurarCopia(fichero, setAvanceRestauracion);
      if (r.ok) {
        setCopia({ ...tienda.estado().tienda });
        setMargen(null);
        setErrorMargen(null);
        aviso = 'Copia restaurada. La tienda vuelve a estar como en esa fecha.';
        hecha = true;
      } else {
        aviso = textoDelFallo(r);
      }
    } catch (error) {
      console.error('No se ha podido leer la copia:', error);
      aviso = 'Esa copia no se ha podido leer.';
    } finally {
      setAvanceRestauracion(null);
    }
    avisar(aviso, !hecha);
  };

  const borrar = async () => {
    await tienda.borrarTodo();
    setConfirmando(false);
  };

  return (
    <div class="ajustes">
      <Titular titulo="Ajustes" texto="Los datos que salen en el ticket y en la factura." />
      <div class="ajustes__rejilla">
        <div class="ajustes__columna">
          <Panel titulo="La tienda">
            <div class="ajustes__campos">
              <CampoTexto etiqueta="Nombre comercial" autoComplete="off" {...campo('nombre')} />
              <CampoTexto etiqueta="Nombre fiscal" autoComplete="off" {...campo('fiscal')} />
              <div class="ajustes__fila">
                <CampoTexto etiqueta="NIF" autoComplete="off" spellcheck={false} {...campo('nif')} />
                <CampoTexto etiqueta="Teléfono" type="tel" autoComplete="off" {...campo('telefono')} />
              </div>
              <CampoTexto etiqueta="Dirección" autoComplete="off" {...campo('direccion')} />
              <div class="ajustes__fila ajustes__fila--postal">
                <CampoTexto etiqueta="C. postal" inputMode="numeric" autoComplete="off" {...campo('cp')} />
                <CampoTexto etiqueta="Población" autoComplete="off" {...campo('poblacion')} />
              </div>
              <CampoTexto etiqueta="Correo" type="email" autoComplete="off" spellcheck={false} {...campo('email')} />
            </div>
          </Panel>

          <PanelFacturacion
            v={facturacion}
            ocupada={ocupada}
            // The switch is stored at once: the working copy takes it too, so "Guardar" keeps it.
            onPruebas={() => setCopia((c) => ({ ...c, verifactuPruebas: tienda.estado().tienda?.verifactuPruebas }))}
          />
          <PanelEnvio v={envio} ocupada={ocupada} />
        </div>

        <div class="ajustes__columna">
          <Panel titulo="Venta y documentos">
            <div class="ajustes__campos">
              <CampoSeleccion
                etiqueta="Tipo de tienda"
                opciones={v.tipos}
                value={v.tipo}
                onChange={(tipo) => {
                  setCopia((c) => tienda.ver('elegirTipoDeTienda', { tienda: c, tipo }));
                  setMargen(null);
                  setErrorMargen(null);
                }}
              />
              <div class="ajustes__fila">
                <CampoSeleccion
                  etiqueta="IVA por defecto"
                  opciones={v.ivas}
                  value={v.iva}
                  onChange={(iva) => {
                    const { numero } = tienda.ver('leerNumero', { texto: iva, etiqueta: 'IVA por defecto' });
                    if (numero !== null) setCopia((c) => ({ ...c, iva: numero }));
                  }}
                />
                <CampoTexto
                  etiqueta="Margen habitual (%)"
                  ayuda="Para el PVP sugerido al recibir género."
                  numero
                  value={margen ?? v.margen}
                  aria-invalid={errorMargen !== null || undefined}
                  onInput={(e) => {
                    // An emptied field gives 0; any number is taken.
                    const texto = e.currentTarget.value;
                    const { numero, error } = tienda.ver('leerNumero', {
                      texto,
                      etiqueta: 'Margen habitual',
                      negativos: true,
                      siVacio: 0,
                    });
                    setMargen(texto);
                    setErrorMargen(error);
                    if (numero !== null) setCopia((c) => ({ ...c, margen: numero }));
                  }}
                  // What could not be read stays in view, to be put right.
                  onBlur={() => errorMargen === null && setMargen(null)}
                />
              </div>
              <div class="ajustes__fila">
                <CampoTexto etiqueta="Serie de tickets" autoComplete="off" spellcheck={false} {...campo('serieTicket')} />
                <CampoTexto etiqueta="Serie de facturas" autoComplete="off" spellcheck={false} {...campo('serieFactura')} />
                <CampoTexto etiqueta="Serie de abonos" autoComplete="off" spellcheck={false} {...campo('serieAbono')} />
              </div>
              <CampoTexto etiqueta="Pie del ticket" autoComplete="off" {...campo('pieTicket')} />
            </div>
            <Boton ancho class="ajustes__guardar" disabled={ocupada} onClick={guardar}>
              Guardar
            </Boton>
          </Panel>

          <Panel titulo="Instalar en este aparato">
            <PistaInstalar compacta />
          </Panel>

          <Panel
            titulo="Tus datos"
            accion={
              <Insignia color={v.colorDatos as ColorInsignia}>
                <Icono nombre={v.guardaEnElAparato ? 'marca' : 'advertencia'} tamano={14} /> {v.insigniaDatos}
              </Insignia>
            }
          >
            <p class="ajustes__texto">{v.textoDatos}</p>
            <Boton
              ancho
              class="ajustes__copia"
              disabled={ocupada}
              aria-busy={avanceCopia !== null}
              onClick={() => void guardarCopia()}
            >
              {avanceCopia === null ? 'Guardar copia de seguridad' : `Preparando la copia… ${avanceCopia}`.trim()}
            </Boton>
            <Boton
              variante="secundario"
              ancho
              class="ajustes__restaurar"
              disabled={ocupada}
              aria-busy={restaurando}
              onClick={() => selector.current?.click()}
            >
              {restaurando ? `Restaurando la copia… ${avanceRestauracion}`.trim() : 'Restaurar una copia'}
            </Boton>
            <input
              ref={selector}
              type="file"
              accept="application/json,.json"
              hidden
              onChange={(e) => void restaurar(e)}
            />
            <p class="ajustes__nota">
              La copia es un solo fichero. Guárdalo en un pincho o en tu carpeta de la nube: es lo único que te salva si
              se rompe el ordenador o alguien borra los datos del navegador.
            </p>
            <div class="ajustes__borrado">
              {confirmando ? (
                <>
                  {facturacion.avisoBorrado && (
                    <>
                      <p class="ajustes__advertencia" role="alert">
                        {facturacion.avisoBorrado}
                      </p>
                      <Boton
                        variante="secundario"
                        ancho
                        class="ajustes__exportar"
                        disabled={ocupada}
                        onClick={() => exportarRegistros(tienda, '', '')}
                      >
                        Exportar los registros
                      </Boton>
                    </>
                  )}
                  <p class="ajustes__advertencia" role="alert">
                    Se borra la tienda entera: catálogo, ventas, clientes y facturas. No hay vuelta atrás.
                  </p>
                  <div class="ajustes__confirmar">
                    <Boton variante="peligro" disabled={ocupada} onClick={() => void borrar()}>
                      Sí, borrar todo
                    </Boton>
                    <Boton variante="fantasma" onClick={() => setConfirmando(false)}>
                      Cancelar
                    </Boton>
                  </div>
                </>
              ) : (
                <Boton variante="peligro" ancho disabled={ocupada} onClick={() => setConfirmando(true)}>
                  <Icono nombre="papelera" tamano={16} /> Borrar todos los datos
                </Boton>
              )}
            </div>
          </Panel>
        </div>
      </div>

      <Panel titulo="Lo que viene después" sinRelleno class="ajustes__hoja">
        <ul class="ajustes__funciones">
          {HOJA_DE_RUTA.map((f) => (
            <li key={f.titulo} class="ajustes__funcion">
              <button
                type="button"
                class="ajustes__funcion-boton"
                onClick={() => tienda.hacer('bloquear', { titulo: f.titulo })}
              >
                <span class="ajustes__funcion-titulo">
                  <Icono nombre="candado" tamano={16} class="ajustes__candado" />
                  {f.titulo}
                </span>
                <span class="ajustes__funcion-texto">{f.descripcion}</span>
              </button>
            </li>
          ))}
        </ul>
      </Panel>
    </div>
  );
}
