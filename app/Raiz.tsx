// The root view: chooses what fills the page (loading, welcome, phone or
// desktop layout) and lays the global overlays over it.
import { useState } from 'preact/hooks';
import { anchoDeMovil } from '../host/web/anchura';
import { Bienvenida } from '../screens/admin/Bienvenida';
import { Aviso } from './Aviso';
import { Bloqueo } from './Bloqueo';
import { Cargando } from './Cargando';
import { useTienda } from './contexto';
import { Escritorio } from './Escritorio';
import { Movil } from './Movil';
import { OtraVentana } from './OtraVentana';
import { VistaMovil } from './VistaMovil';

export function Raiz() {
  const tienda = useTienda();
  // The preview flag lives here, so it survives a switch between layouts.
  const [verMovil, setVerMovil] = useState(false);
  if (tienda.enOtraVentana.value) return <OtraVentana />;
  const estado = tienda.estado();
  if (estado.cargando) return <Cargando />;

  let pagina;
  if (!estado.tienda) {
    pagina = <Bienvenida />;
  } else if (anchoDeMovil.value) {
    pagina = (
      <div class="movil-pagina">
        <Movil />
      </div>
    );
  } else {
    pagina = (
      <>
        <Escritorio onVerMovil={() => setVerMovil(true)} />
        {verMovil && <VistaMovil onCerrar={() => setVerMovil(false)} />}
      </>
    );
  }
  return (
    <>
      {pagina}
      <Aviso texto={estado.aviso} />
      {estado.bloqueada && <Bloqueo titulo={estado.bloqueada} />}
    </>
  );
}
