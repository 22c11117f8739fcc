// The welcome screen, shown while there is no shop: the till presented at
// the left with the way into the sample shop, the set-up form at the right
// (on a phone, right under the heading).
import { useTienda } from '../../tienda/contexto';
import { Boton, Icono, Logo, type NombreIcono } from '../../ui';
import { FormularioAlta } from './FormularioAlta';
import { PistaInstalar } from './PistaInstalar';
import './Bienvenida.css';

const VENTAJAS: readonly [NombreIcono, string][] = [
  ['codigoBarras', 'Pasas el código de barras y el producto se rellena solo'],
  ['impresora', 'Ticket por la impresora térmica y factura con NIF cuando la piden'],
  ['movil', 'El móvil como segunda caja, lector y almacén'],
];

export function Bienvenida() {
  const tienda = useTienda();
  const entrarEnElEjemplo = () => {
    const ejemplo = tienda.ver('tiendaDeEjemplo');
    tienda.hacer('abrirTienda', { tienda: ejemplo, conEjemplos: true });
  };

  // Three pieces in the block: the heading, the set-up form and the rest of
  // the presentation. Side by side, the form holds the right column beside
  // the other two; stacked (phones, narrow windows), it comes right after
  // the heading, so the first thing to do is in view at once.
  return (
    <main class="bienvenida" aria-labelledby="bienvenida-titulo">
      <div class="bienvenida__bloque">
        <header class="bienvenida__cabecera">
          <Logo tono="oscuro" tamano="grande" />
          <h1 class="bienvenida__titulo" id="bienvenida-titulo">
            La caja de tu tienda,
            <br />
            funcionando en cinco minutos.
          </h1>
        </header>
        <FormularioAlta />
        <div class="bienvenida__presentacion">
          <p class="bienvenida__entradilla">
            Vender, cobrar, imprimir el ticket, meter el género que llega y sacar la factura del cliente que la pide.
            Se instala en el ordenador, funciona sin internet y los datos se quedan en tu tienda.
          </p>
          <ul class="bienvenida__ventajas">
            {VENTAJAS.map(([icono, texto]) => (
              <li key={icono}>
                <span class="bienvenida__ficha">
                  <Icono nombre={icono} tamano={18} />
                </span>
                {texto}
              </li>
            ))}
          </ul>
          <div class="bienvenida__datos">
            <p>
              <strong>Tus datos son tuyos.</strong> La caja se crea su base de datos en este mismo aparato: no hay
              servidor, no hay cuenta y nadie más los ve. Guarda una copia de seguridad de vez en cuando —está en
              Ajustes— porque si borras los datos del navegador se van con ellos.
            </p>
            <Boton variante="secundario" onClick={entrarEnElEjemplo}>
              Entrar en la tienda de ejemplo
            </Boton>
          </div>
          <PistaInstalar />
        </div>
      </div>
    </main>
  );
}
