// Every shared control in its states, for the browser tests to press.
import '../../../ui/fuentes';
import '../../../ui/estilo.css';
import { render } from 'preact';
import { useState } from 'preact/hooks';
import {
  Boton,
  CampoSeleccion,
  CampoTexto,
  Dialogo,
  EstadoVacio,
  Icono,
  Insignia,
  Logo,
  nombresDeIconos,
  Panel,
  Titular,
  Visor,
} from '../../../ui';

function Muestrario() {
  const [abierto, setAbierto] = useState(false);
  const [cierres, setCierres] = useState(0);
  const [serie, setSerie] = useState('T');
  const cerrar = () => {
    setAbierto(false);
    setCierres(cierres + 1);
  };
  return (
    <main style={{ padding: '16px', display: 'grid', gap: '16px' }}>
      <Titular titulo="Muestrario" texto="Los controles de la caja." accion={<Boton variante="secundario">Acción</Boton>} />
      <div style={{ display: 'flex', gap: '8px', flexWrap: 'wrap' }}>
        <Boton>Primario</Boton>
        <Boton disabled>Primario apagado</Boton>
        <Boton variante="secundario" disabled>
          Secundario apagado
        </Boton>
        <Boton variante="fantasma">Fantasma</Boton>
        <Boton variante="peligro" grande>
          <Icono nombre="papelera" tamano={18} />
          Peligro grande
        </Boton>
      </div>
      <Panel titulo="Campos" accion={<Insignia color="verde">Verde</Insignia>}>
        <CampoTexto etiqueta="Nombre" ayuda="Una ayuda." />
        <CampoTexto etiqueta="Cantidad" type="number" value="12" />
        <CampoSeleccion
          etiqueta="Serie"
          value={serie}
          onChange={setSerie}
          opciones={[
            { valor: 'T', texto: 'T — tickets' },
            { valor: 'S', texto: 'S — simplificadas' },
          ]}
        />
        <p>Serie elegida: {serie}</p>
      </Panel>
      <div style={{ display: 'flex', gap: '8px' }}>
        {(['gris', 'verde', 'ambar', 'rojo', 'azul'] as const).map((c) => (
          <Insignia key={c} color={c}>
            {c}
          </Insignia>
        ))}
      </div>
      <div style={{ display: 'flex', gap: '8px' }}>
        <Visor rotulo="Grande" valor="123,45 €" pie="Al pie" />
        <Visor rotulo="Mediano" valor="9,99 €" tamano="mediano" />
      </div>
      <div style={{ display: 'flex', gap: '8px', background: '#17140F', padding: '8px' }}>
        <Logo />
        <Logo tono="claro" tamano="grande" />
      </div>
      <Logo tono="oscuro" />
      <EstadoVacio titulo="Nada por aquí" texto="Cuando haya algo, saldrá en esta lista." />
      <div aria-label="Iconos" style={{ display: 'flex', gap: '4px', flexWrap: 'wrap' }}>
        {nombresDeIconos.map((n) => (
          <span key={n} title={n}>
            <Icono nombre={n} tamano={24} />
          </span>
        ))}
      </div>
      <p>Cierres: {cierres}</p>
      <Boton onClick={() => setAbierto(true)}>Abrir diálogo</Boton>
      {abierto && (
        <Dialogo titulo="Un diálogo" subtitulo="Con su subtítulo" onCerrar={cerrar}>
          <CampoTexto etiqueta="Dentro" />
          <Boton>Aceptar</Boton>
        </Dialogo>
      )}
    </main>
  );
}

render(<Muestrario />, document.getElementById('caja')!);
