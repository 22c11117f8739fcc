// The desktop layout: the sidebar with the sections (from 1024 px), the
// header with the day's takings, and the selected section's screen.
import { useState } from 'preact/hooks';
import { Icono, Logo } from '../ui';
import { useTienda } from '../tienda/contexto';
import { volverAlLector } from '../screens/selling/lector';
import { Barrera } from './Barrera';
import { PantallaDeEscritorio } from './pantallas';
import { SECCIONES_ESCRITORIO, type IdEscritorio } from './secciones';
import './Escritorio.css';

type Seleccion = IdEscritorio | 'ajustes';

export function Escritorio({ onVerMovil }: { onVerMovil: () => void }) {
  const tienda = useTienda();
  const [seleccion, setSeleccion] = useState<Seleccion>('venta');
  const registro = tienda.estado().tienda;
  if (!registro) return null;
  const cabecera = tienda.ver('cabecera');
  // The section's own entry, pressed while on it, sends the keyboard back to
  // its code entry (where it has one) instead of keeping it on the entry.
  const elegir = (s: Seleccion) => (s === seleccion ? volverAlLector() : setSeleccion(s));
  const titulo =
    seleccion === 'ajustes' ? 'Ajustes' : SECCIONES_ESCRITORIO.find((s) => s.id === seleccion)!.etiqueta;

  return (
    <div class="escritorio">
      <aside class="lateral">
        <div class="lateral__logo">
          <Logo />
        </div>
        <nav class="lateral__secciones" aria-label="Secciones">
          {SECCIONES_ESCRITORIO.map((s) => (
            <button
              key={s.id}
              type="button"
              class="lateral__boton"
              aria-current={seleccion === s.id ? 'page' : undefined}
              onClick={() => elegir(s.id)}
            >
              <Icono nombre={s.icono} tamano={18} />
              <span class="lateral__etiqueta">{s.etiqueta}</span>
              {s.id === 'productos' && cabecera.reponer > 0 && (
                <span class="lateral__cuenta numeros" aria-label={`${cabecera.reponer} por reponer`}>
                  {cabecera.reponer}
                </span>
              )}
            </button>
          ))}
        </nav>
        <div class="lateral__pie">
          <button type="button" class="lateral__movil" onClick={onVerMovil}>
            <Icono nombre="movil" tamano={18} />
            Ver el móvil
          </button>
          <button
            type="button"
            class="lateral__boton lateral__boton--ajustes"
            aria-current={seleccion === 'ajustes' ? 'page' : undefined}
            onClick={() => elegir('ajustes')}
          >
            <Icono nombre="ajustes" tamano={18} />
            <span class="lateral__etiqueta">Ajustes</span>
          </button>
          <div class="lateral__tienda">
            <p class="lateral__nombre">
              <bdi>{registro.nombre}</bdi>
            </p>
            <p class="lateral__datos numeros">
              <bdi>{registro.nif}</bdi> · serie <bdi>{registro.serieTicket}</bdi>
            </p>
          </div>
        </div>
      </aside>

      <div class="principal">
        <header class="cabecera">
          <nav class="cabecera__tira" aria-label="Secciones">
            {SECCIONES_ESCRITORIO.map((s) => (
              <button
                key={s.id}
                type="button"
                class="cabecera__seccion"
                aria-current={seleccion === s.id ? 'page' : undefined}
                onClick={() => elegir(s.id)}
              >
                <Icono nombre={s.icono} tamano={16} />
                {s.etiqueta}
              </button>
            ))}
            {/* Below 1024 px there is no sidebar: settings go at the strip's end. */}
            <button
              type="button"
              class="cabecera__seccion"
              aria-current={seleccion === 'ajustes' ? 'page' : undefined}
              onClick={() => elegir('ajustes')}
            >
              <Icono nombre="ajustes" tamano={16} />
              Ajustes
            </button>
          </nav>
          <div class="cabecera__titulo">
            <p class="cabecera__seccion-actual">{titulo}</p>
            <p class="cabecera__fecha">{cabecera.fechaLarga}</p>
          </div>
          {cabecera.hacienda && (
            <button type="button" class="cabecera__hacienda" onClick={() => setSeleccion('ajustes')}>
              <Icono nombre="advertencia" tamano={16} />
              {cabecera.hacienda}
            </button>
          )}
          <button type="button" class="cabecera__caja" onClick={() => setSeleccion('caja')}>
            <span class="cabecera__caja-rotulo">Caja de hoy</span>
            <span class="cabecera__caja-valor numeros">{cabecera.cajaDeHoy}</span>
          </button>
          <button type="button" class="cabecera__movil" aria-label="Ver el móvil" onClick={onVerMovil}>
            <Icono nombre="movil" tamano={20} />
          </button>
        </header>
        <main class="contenido">
          <Barrera key={seleccion}>
            <PantallaDeEscritorio seccion={seleccion} />
          </Barrera>
        </main>
      </div>
    </div>
  );
}
