// Customer form: create or edit one customer. The core checks what it
// needs (a name and a NIF) and says what is missing; the form shows that
// message until the next press of its main button.
import { useRef, useState } from 'preact/hooks';
import type { Cliente } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda } from '../../tienda/contexto';
import { CampoTexto, PieDeFormulario } from '../../ui';
import './FormularioCliente.css';

export interface PropsFormularioCliente {
  /** The customer to edit; a new customer when absent. */
  inicial?: Cliente | null;
  /** Receives the customer as stored. */
  onGuardado: (cliente: Cliente) => void;
  /** Shows "Cancelar" when given. */
  onCancelar?: () => void;
}

type Campos = Pick<Cliente, 'nombre' | 'nif' | 'direccion' | 'cp' | 'poblacion' | 'telefono' | 'email'>;
const VACIO: Campos = { nombre: '', nif: '', direccion: '', cp: '', poblacion: '', telefono: '', email: '' };

export function FormularioCliente({ inicial, onGuardado, onCancelar }: PropsFormularioCliente) {
  const tienda = useTienda();
  const [campos, setCampos] = useState<Campos>(() => {
    if (!inicial) return VACIO;
    const { nombre, nif, direccion, cp, poblacion, telefono, email } = inicial;
    return { nombre, nif, direccion, cp, poblacion, telefono, email };
  });
  const [error, setError] = useState('');
  // One press stores one customer, however fast the second one comes.
  const guardado = useRef(false);

  const campo = (nombre: keyof Campos) => ({
    value: campos[nombre],
    onInput: (e: Event) => {
      const valor = (e.currentTarget as HTMLInputElement).value;
      setCampos((c) => ({ ...c, [nombre]: valor }));
    },
  });

  const guardar = (e: Event) => {
    e.preventDefault();
    if (guardado.current) return;
    // Fields of the record this till does not know travel back untouched.
    const r = tienda.hacer('guardarCliente', { cliente: { ...inicial, ...campos, id: inicial?.id ?? '' } });
    if (!r.ok) {
      setError(textoDelFallo(r));
      return;
    }
    guardado.current = true;
    setError('');
    onGuardado(r.valor);
  };

  return (
    <form class="formulario-cliente" onSubmit={guardar} noValidate>
      <CampoTexto etiqueta="Nombre o razón social" placeholder="Reformas Vega SL" {...campo('nombre')} />
      <div class="formulario-cliente__par">
        <CampoTexto etiqueta="NIF / CIF" placeholder="B12345678" {...campo('nif')} />
        <CampoTexto etiqueta="Teléfono" type="tel" placeholder="612 345 678" {...campo('telefono')} />
      </div>
      <CampoTexto etiqueta="Dirección" placeholder="C/ Mayor 21" {...campo('direccion')} />
      <div class="formulario-cliente__par formulario-cliente__par--cp">
        <CampoTexto etiqueta="C. postal" placeholder="06800" {...campo('cp')} />
        <CampoTexto etiqueta="Población" placeholder="Mérida" {...campo('poblacion')} />
      </div>
      <CampoTexto etiqueta="Correo" type="email" placeholder="facturas@reformasvega.example" {...campo('email')} />
      {error && (
        <p class="formulario-cliente__error" role="alert">
          {error}
        </p>
      )}
      <PieDeFormulario etiqueta={inicial ? 'Guardar cambios' : 'Dar de alta'} onCancelar={onCancelar} />
    </form>
  );
}
