// Install hint: passes on the browser's install offer and tells how to
// install the till on phones and computers. In full on the welcome screen,
// compact inside the settings screen.
import { useState } from 'preact/hooks';
import { esAparatoIos, estaInstalada, instalar, ofertaDeInstalacion } from '../../plataforma/instalacion';
import { Boton, Icono, Insignia } from '../../ui';
import './PistaInstalar.css';

const PASOS_IOS: readonly [string, string][] = [
  ['1.', ' Toca el botón de Compartir de Safari, el cuadrado con la flecha hacia arriba.'],
  ['2.', ' Baja y elige “Añadir a pantalla de inicio”.'],
  ['3.', ' Listo: aparece con su icono y se abre sin la barra del navegador.'],
];

export function PistaInstalar({ compacta = false }: { compacta?: boolean }) {
  const [verPasos, setVerPasos] = useState(false);
  if (estaInstalada.value) {
    return compacta ? null : (
      <Insignia color="verde">
        <Icono nombre="marca" tamano={14} /> Instalada en este aparato
      </Insignia>
    );
  }
  const ios = esAparatoIos();
  const oferta = ofertaDeInstalacion.value;

  let accion;
  if (oferta) {
    accion = (
      <Boton variante={compacta ? 'secundario' : 'primario'} ancho={!compacta} class="pista__accion" onClick={instalar}>
        Instalar
      </Boton>
    );
  } else if (ios) {
    accion = (
      <>
        <Boton
          variante="secundario"
          ancho={!compacta}
          class="pista__accion"
          aria-expanded={verPasos}
          onClick={() => setVerPasos(!verPasos)}
        >
          Cómo instalarla aquí
        </Boton>
        {verPasos && (
          <ol class="pista__pasos">
            {PASOS_IOS.map(([numero, texto]) => (
              <li key={numero}>
                <b>{numero}</b>
                {texto}
              </li>
            ))}
          </ol>
        )}
      </>
    );
  } else {
    accion = (
      <p class="pista__nota">
        Ábrela en Edge o en Chrome y aparecerá el botón de instalar, o busca “Instalar Quimbo” en el menú del
        navegador. En Safari de escritorio, en Archivo → Añadir al Dock.
      </p>
    );
  }

  if (compacta) return <div class="pista pista--compacta">{accion}</div>;
  return (
    <div class="pista">
      <p class="pista__titulo">
        <Icono nombre={ios ? 'movil' : 'monitor'} tamano={16} class="pista__icono" />
        Instalar la caja en este {ios ? 'móvil' : 'ordenador'}
      </p>
      <p class="pista__texto">
        Se queda con su icono, arranca en su propia ventana y abre aunque te quedes sin internet.
      </p>
      {accion}
    </div>
  );
}
