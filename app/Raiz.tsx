// The root view: chooses what fills the page (loading, bringing the shop
// back, welcome, phone or desktop layout) and lays the global overlays over
// it. A barrier keeps a failing view from blanking the till.
import { useState } from 'preact/hooks';
import { anchoDeMovil } from '../plataforma/anchura';
import { Bienvenida } from '../screens/admin/Bienvenida';
import { Recuperar } from '../screens/admin/Recuperar';
import { useTienda } from '../tienda/contexto';
import { Aviso } from './Aviso';
import { Barrera } from './Barrera';
import { Bloqueo } from './Bloqueo';
import { Cargando } from './Cargando';
import { Escritorio } from './Escritorio';
import { FalloDeArranque } from './FalloDeArranque';
import { Movil } from './Movil';
import { OtraVentana } from './OtraVentana';
import { SinSeguridad } from './SinSeguridad';
import { VistaMovil } from './VistaMovil';

export function Raiz({ falloDeArranque }: { falloDeArranque: boolean }) {
  const tienda = useTienda();
  // The preview flag lives here, so it survives a switch between layouts.
  const [verMovil, setVerMovil] = useState(false);
  if (tienda.sinSeguridad.value) return <SinSeguridad motivo={tienda.sinSeguridad.value} />;
  if (falloDeArranque) return <FalloDeArranque />;
  if (tienda.enOtraVentana.value) return <OtraVentana />;
  const estado = tienda.estado();
  if (estado.cargando) return <Cargando />;

  let pagina;
  // A shop record that could not be read is no shop to open anew over the rest.
  const porRecuperar = estado.datosDañados || estado.tiendaDañada || tienda.baseRota.value !== null;
  if (tienda.recuperable.value || tienda.copiaIlegible.value || porRecuperar) {
    pagina = <Recuperar />;
  } else if (!estado.tienda) {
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
      <Barrera pagina>{pagina}</Barrera>
      <Aviso texto={estado.aviso} peligro={estado.avisoDePeligro} />
      {estado.bloqueada && <Bloqueo titulo={estado.bloqueada} />}
    </>
  );
}
