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
import { CampoBusqueda } from '../../../screens/selling/CampoBusqueda';
import { EntradaCodigo } from '../../../screens/selling/EntradaCodigo';
import { EscanerCamara } from '../../../screens/selling/EscanerCamara';
import { sonar } from '../../../screens/selling/tonos';

// A shelf of 13 products: the scanner shows the first 12.
const ESTANTE = [
  { codigo: '8410000010015', nombre: 'Leche entera 1 l' },
  { codigo: '8410000010039', nombre: 'Pan de barra' },
  { codigo: 'SIN-00000007', nombre: 'Aceite de oliva virgen extra, garrafa de cinco litros de la cooperativa' },
  ...Array.from({ length: 10 }, (_, i) => ({ codigo: `84200000${String(i).padStart(5, '0')}`, nombre: `Producto ${i + 4}` })),
];

// The code controls, as the selling screens use them: each code read is
// listed, in order, under "Códigos".
function Codigos() {
  const [codigos, setCodigos] = useState<string[]>([]);
  const [busqueda, setBusqueda] = useState('');
  const [escaner, setEscaner] = useState<'cerrado' | 'estante' | 'vacio'>('cerrado');
  const anotar = (c: string) => setCodigos((antes) => [...antes, c]);
  return (
    <Panel titulo="Códigos">
      <div style={{ display: 'grid', gap: '12px' }}>
        <EntradaCodigo onCodigo={anotar} />
        <CampoBusqueda valor={busqueda} onCambio={setBusqueda} />
        <p>
          Búsqueda: «<span data-prueba="busqueda">{busqueda}</span>»
        </p>
        <ol aria-label="Códigos leídos">
          {codigos.map((c, i) => (
            <li key={i}>{c}</li>
          ))}
        </ol>
        <div style={{ display: 'flex', gap: '8px', flexWrap: 'wrap' }}>
          <Boton variante="secundario" onClick={() => setEscaner('estante')}>
            <Icono nombre="camara" tamano={18} />
            Escanear
          </Boton>
          <Boton variante="secundario" onClick={() => setEscaner('vacio')}>
            Escanear sin productos
          </Boton>
          <Boton variante="fantasma" onClick={() => sonar()}>
            Tono de acierto
          </Boton>
          <Boton variante="fantasma" onClick={() => sonar('fallo')}>
            Tono de fallo
          </Boton>
        </div>
      </div>
      {escaner !== 'cerrado' && (
        <EscanerCamara
          productos={escaner === 'estante' ? ESTANTE : []}
          onCodigo={anotar}
          onCerrar={() => setEscaner('cerrado')}
        />
      )}
    </Panel>
  );
}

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
      <Codigos />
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
        <CampoTexto etiqueta="Cantidad" numero value="12" />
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
