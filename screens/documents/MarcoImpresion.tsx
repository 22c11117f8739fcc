// Print frame: shows its document on screen as it is and, while it is
// shown, makes printing put that document alone on paper of its format —
// the 72 mm roll with no margin, or A4 with 14 mm margins. At most one frame
// is on screen at a time; when it goes, printing prints the window again.
//
// The roll's page is as long as the ticket: browsers take no "auto" page
// height, so the ticket is measured as it prints (72 mm wide, 2 mm inside)
// and the page is given that height, again whenever the ticket changes and
// right before printing.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { ponerPapel, type Papel } from '../../plataforma/impresion';
import './MarcoImpresion.css';

/** The roll's printable width in mm: 72 on the 80 mm roll. */
const ANCHO_TICKET = 72;
const A4: Papel = { ancho: 210, alto: 297, margen: 14 };
const MM_POR_PX = 25.4 / 96;

export interface PropsMarcoImpresion {
  /** "ticket" for the roll; any other value is A4. */
  formato: string;
  /** The one document it shows and prints. */
  children?: ComponentChildren;
}

/** The roll's page for what `zona` holds: its height laid out as it prints, in mm. */
function papelDelTicket(zona: HTMLElement): Papel {
  const copia = zona.cloneNode(true) as HTMLElement;
  copia.removeAttribute('id');
  copia.className = 'marco-impresion__medida';
  document.body.append(copia);
  const alto = copia.getBoundingClientRect().height * MM_POR_PX;
  copia.remove();
  // A tenth of a millimetre up, and a little to spare, so the last line
  // never spills onto a second page.
  return { ancho: ANCHO_TICKET, alto: Math.ceil(alto * 10) / 10 + 0.5, margen: 0 };
}

export function MarcoImpresion({ formato, children }: PropsMarcoImpresion) {
  const zona = useRef<HTMLDivElement>(null);
  const ticket = formato === 'ticket';
  const medir = useRef(() => {});
  medir.current = () => {
    if (zona.current) ponerPapel(ticket ? papelDelTicket(zona.current) : A4);
  };
  // Measuring lays the ticket out once more: it waits until the frame that
  // shows the dialog is drawn, and several asks before then measure once.
  // Printing itself measures at once (beforeprint).
  const medirLuego = useRef(() => {});

  useLayoutEffect(() => {
    const raiz = document.documentElement;
    raiz.dataset.impresion = ticket ? 'ticket' : 'a4';
    let marco = 0;
    let espera = 0;
    let conFuentes = false;
    const ahora = () => medir.current();
    medirLuego.current = () => {
      if (marco || espera) return;
      marco = requestAnimationFrame(() => {
        marco = 0;
        espera = window.setTimeout(() => {
          espera = 0;
          // Sizes change when the faces arrive.
          if (!conFuentes) {
            conFuentes = true;
            void document.fonts.ready.then(() => medirLuego.current());
          }
          medir.current();
        });
      });
    };
    // And with the window.
    const observador = new ResizeObserver(() => medirLuego.current());
    if (zona.current) observador.observe(zona.current);
    addEventListener('beforeprint', ahora);
    return () => {
      observador.disconnect();
      cancelAnimationFrame(marco);
      clearTimeout(espera);
      medir.current = () => {};
      medirLuego.current = () => {};
      removeEventListener('beforeprint', ahora);
      delete raiz.dataset.impresion;
      ponerPapel(null);
    };
  }, [ticket]);

  // After every drawing: the document may have changed.
  useLayoutEffect(() => medirLuego.current());

  return (
    <div id="zona-impresion" ref={zona} class="marco-impresion">
      {children}
    </div>
  );
}
