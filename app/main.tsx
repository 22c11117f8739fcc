// Start-up of the till: finds the container "caja", creates the one shop
// store for the life of the page and shows the root view inside it. A
// start-up that fails says so, with what to do.
import '../ui/fuentes';
import '../ui/estilo.css';
import { signal } from '@preact/signals';
import { render } from 'preact';
import crearNucleo from '@nucleo/nucleo.mjs';
import urlWasm from '@nucleo/nucleo.wasm?url';
import { registrarTrabajador } from '../plataforma/trabajador';
import { ContextoTienda } from '../tienda/contexto';
import { enviarRegistros } from '../tienda/envio';
import { crearTienda } from '../tienda/tienda';
import { Raiz } from './Raiz';

const caja = document.getElementById('caja');
if (!caja) throw new Error('Falta el contenedor de la caja');

const tienda = crearTienda();
// The browser tests seed state through the real store, as a user's screens
// would; only their build (vite --mode pruebas) carries this door.
if (import.meta.env.MODE === 'pruebas') {
  Object.defineProperty(window, '__quimbo', { value: tienda });
  Object.defineProperty(window, '__quimboLector', { value: () => import('./pruebasLector') });
  void import('./DialogosDePrueba').then((m) => m.montarDialogosDePrueba(tienda));
}

const falloDeArranque = signal(false);
function Aplicacion() {
  return (
    <ContextoTienda.Provider value={tienda}>
      <Raiz falloDeArranque={falloDeArranque.value} />
    </ContextoTienda.Provider>
  );
}
render(<Aplicacion />, caja);

const modulo = crearNucleo({ locateFile: () => urlWasm }).then((m) => new m.Nucleo());
tienda
  .arrancar(modulo)
  // The window sends the invoicing records to the agency; a browser cannot.
  .then(() => enviarRegistros(tienda))
  .catch((error) => {
    console.error('No se ha podido arrancar la caja', error);
    falloDeArranque.value = true;
  });
if (import.meta.env.PROD) registrarTrabajador();
