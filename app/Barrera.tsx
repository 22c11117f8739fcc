// An error barrier: a view that throws while drawing shows this card in
// its own place instead of blanking the whole till. Nothing was changed by
// drawing, so trying again is safe.
import { Component, type ComponentChildren } from 'preact';
import { TEXTO_INTERNO } from '../tienda/errores';
import { Boton, Tarjeta } from '../ui';

interface Props {
  children: ComponentChildren;
  /** Fills the page (around the whole till) or its container (around one screen). */
  pagina?: boolean;
}

export class Barrera extends Component<Props, { fallo: unknown }> {
  state = { fallo: null as unknown };

  static getDerivedStateFromError(fallo: unknown) {
    return { fallo };
  }

  componentDidCatch(fallo: unknown) {
    console.error('Una pantalla de la caja no se ha podido mostrar', fallo);
  }

  render() {
    if (this.state.fallo === null) return this.props.children;
    return (
      <Tarjeta
        titulo="Esta pantalla no se ha podido mostrar."
        role="alert"
        pagina={this.props.pagina}
        acciones={<Boton onClick={() => this.setState({ fallo: null })}>Volver a intentarlo</Boton>}
      >
        <p>{TEXTO_INTERNO}</p>
      </Tarjeta>
    );
  }
}
