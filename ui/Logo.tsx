// The till's Logo: the till mark on a square tile, the name and the tagline.
import './Logo.css';

/** The till mark: a case with a handle on top and two text lines inside. */
export function MarcaCaja({ tamano }: { tamano: number }) {
  return (
    <svg
      width={tamano}
      height={tamano}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      stroke-width="1.9"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d="M3.5 7.5h17v12.5h-17z" />
      <path d="M9 7.5V4.5h6v3" />
      <path d="M7.5 12h9" />
      <path d="M7.5 15.8h5.5" />
    </svg>
  );
}

export interface PropsLogo {
  /** "claro" (default) on dark grounds, "oscuro" on light ones. */
  tono?: 'claro' | 'oscuro';
  tamano?: 'normal' | 'grande';
}

export function Logo({ tono = 'claro', tamano = 'normal' }: PropsLogo) {
  const grande = tamano === 'grande';
  return (
    <div class={`logo logo--${tono}${grande ? ' logo--grande' : ''}`}>
      <span class="logo__ficha">
        <MarcaCaja tamano={grande ? 22 : 18} />
      </span>
      <span class="logo__textos">
        <span class="logo__nombre">Quimbo</span>
        <span class="logo__lema">TPV para tiendas</span>
      </span>
    </div>
  );
}
