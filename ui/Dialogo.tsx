// Dialog: a card over a dark layer. It closes only through its caller:
// the close button, Escape and a click on the layer all call `onCerrar`.
import type { ComponentChildren } from 'preact';
import { useId, useRef } from 'preact/hooks';
import { Icono } from './Icono';
import { useFocoAtrapado, usePulsacionFuera } from './foco';
import './Dialogo.css';

export interface PropsDialogo {
  titulo: string;
  subtitulo?: string;
  onCerrar: () => void;
  /** Largest width in px: 512 unless asked otherwise. */
  ancho?: number;
  children?: ComponentChildren;
}

export function Dialogo({ titulo, subtitulo, onCerrar, ancho = 512, children }: PropsDialogo) {
  const tarjeta = useRef<HTMLDivElement>(null);
  const contenido = useRef<HTMLDivElement>(null);
  const idTitulo = `dialogo-${useId()}`;
  useFocoAtrapado(tarjeta, onCerrar, contenido);
  const fuera = usePulsacionFuera(onCerrar);
  return (
    <div class="dialogo" {...fuera}>
      <div
        ref={tarjeta}
        class="dialogo__tarjeta"
        role="dialog"
        aria-modal="true"
        aria-labelledby={idTitulo}
        tabIndex={-1}
        style={{ '--ancho-dialogo': `${ancho}px` }}
      >
        <header class="dialogo__cabecera">
          <div class="dialogo__titulos">
            <h2 class="dialogo__titulo" id={idTitulo}>
              {titulo}
            </h2>
            {subtitulo && <p class="dialogo__subtitulo">{subtitulo}</p>}
          </div>
          <button type="button" class="dialogo__cerrar" aria-label="Cerrar" onClick={onCerrar}>
            <Icono nombre="cruz" tamano={16} />
          </button>
        </header>
        <div class="dialogo__contenido" ref={contenido}>
          {children}
        </div>
      </div>
    </div>
  );
}
