// Start-up of the till: finds the container "caja", creates the one shop
// store for the life of the page and shows the root view inside it.
import '../ui/fuentes';
import '../ui/estilo.css';
import { render } from 'preact';
import crearNucleo from '@nucleo/nucleo.mjs';
import urlWasm from '@nucleo/nucleo.wasm?url';
import { registrarTrabajador } from '../host/web/trabajador';
import { ContextoTienda } from './contexto';
import { Raiz } from './Raiz';
import { crearTienda } from './tienda';

const caja = document.getElementById('caja');
if (!caja) throw new Error('Falta el contenedor de la caja');

const tienda = crearTienda();
// The browser tests seed state through the real store, as a user's screens
// would; only their build (vite --mode pruebas) carries this door.
if (import.meta.env.MODE === 'pruebas') Object.defineProperty(window, '__quimbo', { value: tienda });

render(
  <ContextoTienda.Provider value={tienda}>
    <Raiz />
  </ContextoTienda.Provider>,
  caja,
);

const puente = crearNucleo({ locateFile: () => urlWasm }).then((modulo) => new modulo.Nucleo());
tienda.arrancar(puente).catch((error) => {
  console.error('No se ha podido arrancar la caja', error);
});
if (import.meta.env.PROD) registrarTrabajador();
