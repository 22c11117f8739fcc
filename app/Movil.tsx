// The phone layout: a dark header with the shop's name, the selected tab's
// screen, and four tabs at the bottom. Settings open behind a button.
import { useState } from 'preact/hooks';
import { Icono } from '../ui';
import { useTienda } from '../tienda/contexto';
import { volverAlLector } from '../screens/selling/lector';
import { Barrera } from './Barrera';
import { PantallaDeMovil } from './pantallas';
import { PESTANAS_MOVIL, type IdMovil } from './secciones';
import './Movil.css';

export function Movil() {
  const tienda = useTienda();
  const [pestana, setPestana] = useState<IdMovil>('vender');
  const [ajustes, setAjustes] = useState(false);
  const registro = tienda.estado().tienda;
  if (!registro) return null;

  return (
    <div class="movil">
      <header class="movil__cabecera">
        <div class="movil__titulos">
          <p class="movil__rotulo">Quimbo · móvil</p>
          <p class="movil__nombre">
            <bdi>{registro.nombre}</bdi>
          </p>
        </div>
        <button
          type="button"
          class="movil__ajustes"
          aria-label={ajustes ? 'Volver' : 'Ajustes'}
          onClick={() => setAjustes(!ajustes)}
        >
          <Icono nombre={ajustes ? 'atras' : 'ajustes'} tamano={20} />
        </button>
      </header>
      <main class="movil__cuerpo">
        <Barrera key={ajustes ? 'ajustes' : pestana}>
          <PantallaDeMovil pestana={ajustes ? 'ajustes' : pestana} />
        </Barrera>
      </main>
      <nav class="movil__pestanas" aria-label="Secciones del móvil">
        {PESTANAS_MOVIL.map((p) => (
          <button
            key={p.id}
            type="button"
            class="movil__pestana"
            aria-current={!ajustes && pestana === p.id ? 'page' : undefined}
            onClick={() => {
              if (!ajustes && pestana === p.id) return volverAlLector();
              setPestana(p.id);
              setAjustes(false);
            }}
          >
            <Icono nombre={p.icono} tamano={20} />
            {p.etiqueta}
          </button>
        ))}
      </nav>
    </div>
  );
}
