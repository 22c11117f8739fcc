// The set-up form of the welcome screen: three steps that build the shop
// record and open it with `abrirTienda`. Nothing is stored before
// "Abrir la caja"; the password lives only here.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import type { FormularioAlta as Formulario } from '../../tienda/nucleo.generado';
import { Boton, CampoSeleccion, CampoTexto, Icono } from '../../ui';
import './FormularioAlta.css';

const PASOS = ['Tu tienda', 'Qué vendes', 'Datos fiscales'];

/** Where each step starts: the shop type chosen so far, or its first field. */
const PRIMER_CAMPO = ['.alta__tipo[aria-pressed="true"]', 'input, select, .alta__tipo'];

function Pasos({ actual }: { actual: number }) {
  return (
    <ol class="alta__pasos" aria-label="Pasos">
      {PASOS.map((nombre, i) => {
        const estado = i < actual ? 'hecho' : i === actual ? 'actual' : 'pendiente';
        return (
          <li key={nombre} class={`alta__paso alta__paso--${estado}`} aria-current={i === actual ? 'step' : undefined}>
            <span class="alta__circulo">{i < actual ? <Icono nombre="marca" tamano={14} /> : i + 1}</span>
            <span class="alta__nombre-paso">{nombre}</span>
          </li>
        );
      })}
    </ol>
  );
}

export function FormularioAlta() {
  const tienda = useTienda();
  const tipos = useVista('tiposDeTienda');
  const [paso, setPaso] = useState(0);
  const [mensaje, setMensaje] = useState('');
  // The form starts as the core sets it up (series, ticket footer).
  const [f, setF] = useState<Formulario>(() => tienda.ver('formularioAlta'));
  const [clave, setClave] = useState('');
  const [conEjemplos, setConEjemplos] = useState(true);
  const formulario = useRef<HTMLFormElement>(null);
  const cuerpo = useRef<HTMLDivElement>(null);

  // On show and after every step, the step starts from the top with its
  // first field focused, the form brought into view when it was scrolled off.
  useLayoutEffect(() => {
    const caja = cuerpo.current;
    const form = formulario.current;
    if (!caja || !form) return;
    caja.scrollTop = 0;
    if (form.getBoundingClientRect().top < 0) form.scrollIntoView({ block: 'start' });
    const primero = PRIMER_CAMPO.map((selector) => caja.querySelector<HTMLElement>(selector)).find(Boolean);
    primero?.focus({ preventScroll: true });
  }, [paso]);

  const campo = (nombre: keyof Formulario) => ({
    value: f[nombre] ?? '',
    onInput: (e: Event) => setF({ ...f, [nombre]: (e.currentTarget as HTMLInputElement).value }),
  });

  const continuar = (e: Event) => {
    e.preventDefault();
    setMensaje('');
    const r = tienda.ver('altaDeTienda', { paso, formulario: f });
    if (r.mensaje) setMensaje(r.mensaje);
    else if (r.tienda) tienda.hacer('abrirTienda', { tienda: r.tienda, conEjemplos });
    else {
      setF(r.formulario);
      setPaso(r.paso);
    }
  };

  return (
    <form class="alta" ref={formulario} noValidate onSubmit={continuar} aria-label="Abrir tu tienda">
      <Pasos actual={paso} />

      {/* The step's fields scroll here when the window is too short for them,
          so that its button stays in view. */}
      <div class="alta__cuerpo" ref={cuerpo}>
        {paso === 0 && (
          <div class="alta__campos">
            <CampoTexto
              etiqueta="Nombre de la tienda"
              placeholder="Ultramarinos La Esquina"
              ayuda="El que sale en el ticket y en el rótulo."
              autoComplete="organization"
              {...campo('nombre')}
            />
            <CampoTexto etiqueta="Correo" type="email" placeholder="hola@example.com" autoComplete="email" {...campo('email')} />
            <div class="alta__dos">
              <CampoTexto
                etiqueta="Contraseña"
                type="password"
                placeholder="••••••"
                autoComplete="new-password"
                value={clave}
                onInput={(e: Event) => setClave((e.currentTarget as HTMLInputElement).value)}
              />
              <CampoTexto etiqueta="Teléfono" type="tel" placeholder="924 111 222" autoComplete="tel" {...campo('telefono')} />
            </div>
          </div>
        )}

        {paso === 1 && (
          <div>
            <p class="alta__explicacion">
              Con esto se monta tu catálogo de ejemplo, los tipos de IVA y si vendes por unidades o al peso. Se puede
              cambiar después.
            </p>
            <div class="alta__tipos" role="group" aria-label="Qué vende la tienda">
              {tipos.map((t) => (
                <button
                  key={t.id}
                  type="button"
                  class="alta__tipo"
                  aria-pressed={f.tipo === t.id}
                  onClick={() => setF({ ...f, tipo: t.id })}
                >
                  <span class="alta__tipo-textos">
                    <span class="alta__tipo-titulo">{t.titulo}</span>
                    <span class="alta__tipo-ejemplos">{t.ejemplos}</span>
                  </span>
                  <span class="alta__tipo-iva">
                    <span class="alta__tipo-tasa">IVA {t.iva} %</span>
                    <span class="alta__tipo-defecto">por defecto</span>
                  </span>
                </button>
              ))}
            </div>
          </div>
        )}

        {paso === 2 && (
          <div class="alta__campos">
            <CampoTexto etiqueta="Nombre fiscal" placeholder="Ultramarinos La Esquina SL" {...campo('fiscal')} />
            <CampoTexto
              etiqueta="NIF"
              placeholder="B06987654"
              ayuda="Obligatorio en el ticket y en la factura."
              {...campo('nif')}
            />
            <CampoTexto etiqueta="Dirección" placeholder="C/ Mayor 21" {...campo('direccion')} />
            <div class="alta__postal">
              <CampoTexto etiqueta="C. postal" placeholder="06800" inputMode="numeric" {...campo('cp')} />
              <CampoTexto etiqueta="Población" placeholder="Mérida" {...campo('poblacion')} />
            </div>
            <div class="alta__dos">
              <CampoSeleccion
                etiqueta="Serie de tickets"
                opciones={[
                  { valor: 'T', texto: 'T — tickets' },
                  { valor: 'S', texto: 'S — simplificadas' },
                ]}
                value={f.serieTicket}
                onChange={(v) => setF({ ...f, serieTicket: v })}
              />
              <CampoSeleccion
                etiqueta="Serie de facturas"
                opciones={[
                  { valor: 'A', texto: 'A — facturas' },
                  { valor: 'F', texto: 'F — facturas' },
                ]}
                value={f.serieFactura}
                onChange={(v) => setF({ ...f, serieFactura: v })}
              />
              <CampoSeleccion
                etiqueta="Serie de abonos"
                opciones={[
                  { valor: 'R', texto: 'R — abonos' },
                  { valor: 'D', texto: 'D — devoluciones' },
                ]}
                value={f.serieAbono ?? 'R'}
                onChange={(v) => setF({ ...f, serieAbono: v })}
              />
            </div>
            <CampoTexto etiqueta="Pie del ticket" ayuda="Sale impreso al final de cada ticket." {...campo('pieTicket')} />
          </div>
        )}
      </div>

      {/* On a phone the message and the buttons stay at the bottom of the
          screen while a long step scrolls under them. */}
      <div class="alta__pie">
        {/* In the footer, beside "Abrir la caja": on by default, this choice
            must be seen before the shop opens, however short the window. */}
        {paso === 2 && (
          <button
            type="button"
            class="alta__ejemplos"
            aria-pressed={conEjemplos}
            onClick={() => setConEjemplos(!conEjemplos)}
          >
            <span class="alta__casilla">{conEjemplos && <Icono nombre="marca" tamano={16} />}</span>
            <span>
              <span class="alta__ejemplos-titulo">Empezar con productos de ejemplo</span>
              <span class="alta__ejemplos-texto">
                {conEjemplos
                  ? 'Traigo un catálogo de tu tipo de tienda para que puedas probar. Se borra cuando quieras.'
                  : 'La caja se abre vacía y metes tu género con la pistola.'}
              </span>
            </span>
          </button>
        )}
        {mensaje && (
          <p class="alta__mensaje" role="alert">
            {mensaje}
          </p>
        )}

        <div class="alta__botones">
          {paso > 0 && (
            <Boton variante="fantasma" onClick={() => setPaso(paso - 1)}>
              Atrás
            </Boton>
          )}
          <Boton type="submit" grande ancho>
            {paso < 2 ? 'Continuar' : 'Abrir la caja'}
          </Boton>
        </div>
      </div>
    </form>
  );
}
