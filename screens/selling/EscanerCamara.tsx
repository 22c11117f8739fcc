// Camera scanner: a dialog that reads codes from the camera, with manual
// entry and a short shelf list for when the camera cannot be used or the
// code will not read. It hands codes over and interprets none; the screen
// that opened it closes it after handling the code.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { hayAccesoACamara, pedirCamara, soltarCamara, vibrar } from '../../plataforma/camara';
import { obtenerDetector, type DetectorCodigos } from '../../plataforma/lectorCodigos';
import type { Producto } from '../../tienda/nucleo.generado';
import { Boton, Dialogo, Icono } from '../../ui';
import { useReceptor } from './lector';
import { sonar } from './tonos';
import './EscanerCamara.css';

export type EstadoEscaner = 'arrancando' | 'leyendo' | 'sin-camara';

export interface PropsEscanerCamara {
  titulo?: string;
  /** The catalog in the order given; its first entries form the shelf list. */
  productos: readonly Pick<Producto, 'codigo' | 'nombre'>[];
  /** Called with each code delivered. */
  onCodigo: (codigo: string) => void;
  onCerrar: () => void;
}

const MS_ENTRE_FOTOGRAMAS = 450;
const MS_VIBRACION = 60;
const EN_EL_ESTANTE = 12;

const LEYENDAS: Record<Exclude<EstadoEscaner, 'sin-camara'>, string> = {
  arrancando: 'Preparando el lector…',
  leyendo: 'Apunta al código de barras',
};

export function EscanerCamara({ titulo = 'Escanear producto', productos, onCodigo, onCerrar }: PropsEscanerCamara) {
  const [estado, setEstado] = useState<EstadoEscaner>('arrancando');
  const [aMano, setAMano] = useState('');
  const video = useRef<HTMLVideoElement>(null);
  const vista = useRef<HTMLDivElement>(null);
  const mano = useRef<HTMLInputElement>(null);
  const alCodigo = useRef(onCodigo);
  alCodigo.current = onCodigo;

  function entregar(codigo: string) {
    sonar('acierto');
    vibrar(MS_VIBRACION);
    alCodigo.current(codigo);
  }

  // The camera stays in front: the focus starts on its picture rather than
  // on the manual field, so a phone opens no keyboard over it.
  useEffect(() => vista.current?.focus({ preventScroll: true }), []);
  // A scan typed while the dialog is open is delivered as a manual entry.
  useReceptor(mano, entregar, false);

  // A layout effect: its cleanup runs in the very commit that closes the
  // dialog, so the camera goes at once rather than after the next paint.
  useLayoutEffect(() => {
    let abierto = true;
    let flujo: MediaStream | undefined;
    let reloj: ReturnType<typeof setInterval> | undefined;
    const sinCamara = () => {
      if (abierto) setEstado('sin-camara');
    };

    async function arrancar() {
      if (!hayAccesoACamara()) return sinCamara();
      let detector: DetectorCodigos;
      try {
        detector = await obtenerDetector();
      } catch {
        return sinCamara();
      }
      if (!abierto) return;
      try {
        flujo = await pedirCamara();
      } catch {
        return sinCamara();
      }
      // Closed while the permission was being asked: let the camera go now.
      if (!abierto) return soltarCamara(flujo);
      const imagen = video.current!;
      imagen.srcObject = flujo;
      try {
        await imagen.play();
      } catch {
        return sinCamara();
      }
      if (!abierto) return;
      setEstado('leyendo');

      // One code per opening from the camera: every caller closes the
      // dialog at the first code, so once one has been delivered the
      // frames stop, and a detection still running then, or one that ends
      // after the dialog has closed, delivers nothing. Manual entry and the
      // shelf list deliver on every use.
      let entregado = false;
      async function examinar(fotograma: HTMLVideoElement) {
        let codigo: string | undefined;
        try {
          codigo = (await detector.detect(fotograma))[0]?.rawValue;
        } catch {
          return; // a frame that cannot be examined: the next one may be
        }
        if (!codigo || !abierto || entregado) return;
        entregado = true;
        clearInterval(reloj);
        entregar(codigo);
      }
      // Each firing examines the frame shown then, without waiting for the
      // one before to end.
      reloj = setInterval(() => {
        const actual = video.current;
        if (actual && actual.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA) void examinar(actual);
      }, MS_ENTRE_FOTOGRAMAS);
    }

    void arrancar();
    return () => {
      abierto = false;
      clearInterval(reloj);
      if (flujo) soltarCamara(flujo);
    };
  }, []);

  function enviarAMano(e: Event) {
    e.preventDefault();
    const codigo = aMano.trim();
    if (!codigo) return;
    setAMano('');
    entregar(codigo);
  }

  return (
    <Dialogo titulo={titulo} onCerrar={onCerrar} ancho={448}>
      <div class="escaner" data-estado={estado}>
        <div class="escaner__vista" ref={vista} tabIndex={-1}>
          {estado === 'sin-camara' ? (
            <div class="escaner__sin-camara">
              <span class="escaner__circulo">
                <Icono nombre="camara" tamano={20} />
              </span>
              <p class="escaner__sin-camara-titulo">No se ha podido usar la cámara</p>
              <p class="escaner__sin-camara-texto">
                O no hay cámara, o el navegador no ha dado permiso. Puedes teclear el código o tocar el producto en la
                lista.
              </p>
            </div>
          ) : (
            <div class="escaner__camara">
              <video ref={video} class="escaner__video" muted playsInline disablePictureInPicture />
              <div class="escaner__mira" aria-hidden="true" />
              <p class="escaner__leyenda" role="status">
                {LEYENDAS[estado]}
              </p>
            </div>
          )}
        </div>

        <form class="escaner__mano" onSubmit={enviarAMano}>
          <input
            ref={mano}
            data-lector="campo"
            class="campo__entrada escaner__entrada"
            type="text"
            inputMode="numeric"
            autoComplete="off"
            spellcheck={false}
            aria-label="Código a mano"
            placeholder="Código a mano"
            value={aMano}
            onInput={(e) => setAMano(e.currentTarget.value)}
          />
          <Boton type="submit">Buscar</Boton>
        </form>

        <p class="escaner__rotulo">Del estante</p>
        {productos.length > 0 && (
          <ul class="escaner__estante">
            {productos.slice(0, EN_EL_ESTANTE).map((p, i) => (
              <li key={i}>
                <button type="button" class="escaner__producto" onClick={() => entregar(p.codigo)}>
                  <span class="escaner__nombre">{p.nombre}</span>
                  <span class="escaner__codigo numeros">{p.codigo}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Dialogo>
  );
}
