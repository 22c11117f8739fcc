// Product form: create or edit one product. The core gives the starting
// values and the family suggestions, works out the margin hint on every
// keystroke, and checks the name and the price when the form is sent; the
// form shows the refusal until the next press of its main button.
import { useId, useRef, useState } from 'preact/hooks';
import type { CamposProducto, Producto } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { useCampoEntero } from '../selling/lector';
import {
  CampoSeleccion,
  CampoTexto,
  Insignia,
  PieDeFormulario,
  type ColorInsignia,
  type OpcionSeleccion,
  type PropsCampoTexto,
} from '../../ui';
import './FormularioProducto.css';

export interface PropsFormularioProducto {
  /** The product to edit; a new product when absent. */
  inicial?: Producto | null;
  /** A code to fill in for a new product (a scanned code not in the catalog). */
  codigoInicial?: string;
  /** Receives the product as stored. */
  onGuardado: (producto: Producto) => void;
  /** Shows "Cancelar" when given. */
  onCancelar?: () => void;
}

/** The form's fields as typed; the core reads the numbers ("1,15"). */
interface Campos {
  codigo: string;
  nombre: string;
  categoria: string;
  unidad: string;
  iva: string;
  coste: string;
  precio: string;
  stock: string;
  stockMin: string;
}

const UNIDADES: OpcionSeleccion[] = [
  { valor: 'ud', texto: 'Unidades' },
  { valor: 'kg', texto: 'Peso (kg)' },
];
const TIPOS_IVA: OpcionSeleccion[] = [
  { valor: '4', texto: '4 % superreducido' },
  { valor: '10', texto: '10 % reducido' },
  { valor: '21', texto: '21 % general' },
];

/** The record's texts, and its numbers as the core writes them for the fields. */
function aCampos(p: Producto, numeros: CamposProducto): Campos {
  return { codigo: p.codigo, nombre: p.nombre, categoria: p.categoria, unidad: p.unidad, ...numeros };
}

// The Text field hands every input attribute to its input; its props type
// only lacks `list`, which ties the family field to its suggestions.
const CampoConSugerencias = CampoTexto as (props: PropsCampoTexto & { list: string }) => ReturnType<typeof CampoTexto>;

/** The choices, plus the record's own value when it is none of them (a restored shop may hold one). */
function conValorPropio(opciones: OpcionSeleccion[], valor: string, texto: string): OpcionSeleccion[] {
  return opciones.some((o) => o.valor === valor) ? opciones : [...opciones, { valor, texto }];
}

export function FormularioProducto({ inicial, codigoInicial, onGuardado, onCancelar }: PropsFormularioProducto) {
  const tienda = useTienda();
  const { producto: nuevo, textos, familias } = useVista('formularioProducto', {
    id: null,
    codigoInicial: codigoInicial ?? null,
  });
  // Set once, when the form opens: later changes to the shop do not move them.
  const [campos, setCampos] = useState<Campos>(() =>
    inicial ? aCampos(inicial, tienda.ver('formularioProducto', { id: inicial.id, codigoInicial: null }).textos) : aCampos(nuevo, textos),
  );
  const [error, setError] = useState('');
  // One press stores one product, however fast the second one comes.
  const guardado = useRef(false);
  const idFamilias = `familias-${useId()}`;
  useCampoEntero();

  const pista = useVista('pistaMargen', { precio: campos.precio, iva: campos.iva, coste: campos.coste });

  const poner = (nombre: keyof Campos, valor: string) => setCampos((c) => ({ ...c, [nombre]: valor }));
  const campo = (nombre: keyof Campos) => ({
    value: campos[nombre],
    onInput: (e: Event) => poner(nombre, (e.currentTarget as HTMLInputElement).value),
  });

  const guardar = (e: Event) => {
    e.preventDefault();
    if (guardado.current) return;
    // Fields of the record this form does not show travel back untouched;
    // the numbers are those typed, which the core reads.
    const producto: Producto = {
      ...(inicial ?? nuevo),
      id: inicial?.id ?? '',
      codigo: campos.codigo,
      nombre: campos.nombre,
      categoria: campos.categoria,
      unidad: campos.unidad,
    };
    const { coste, iva, precio, stock, stockMin } = campos;
    const r = tienda.hacer('guardarProducto', { producto, textos: { coste, iva, precio, stock, stockMin } });
    if (!r.ok) {
      setError(textoDelFallo(r));
      return;
    }
    guardado.current = true;
    setError('');
    onGuardado(r.valor);
  };

  return (
    <form class="formulario-producto" onSubmit={guardar} noValidate>
      <CampoTexto
        etiqueta="Código de barras"
        placeholder="8410000010015"
        ayuda="Pásalo con la pistola aquí mismo. Si el género no lo trae, déjalo vacío y se genera uno."
        autoComplete="off"
        spellcheck={false}
        {...campo('codigo')}
        // A scan here replaces the code held, never adds to it.
        data-lector="entero"
        // The scanner ends every code with Enter: here it must not send the form.
        onKeyDown={(e) => {
          if (e.key === 'Enter') e.preventDefault();
        }}
      />
      <CampoTexto
        etiqueta="Nombre"
        placeholder="Leche entera 1 L"
        {...campo('nombre')}
        // With the code already filled in, the name is what is left to type;
        // the next box's scan must not land at the end of the code.
        data-foco-inicial={codigoInicial ? true : undefined}
      />
      <div class="formulario-producto__fila">
        <CampoConSugerencias etiqueta="Familia" list={idFamilias} autoComplete="off" {...campo('categoria')} />
        <datalist id={idFamilias}>
          {familias.map((f) => (
            <option key={f} value={f} />
          ))}
        </datalist>
        <CampoSeleccion
          etiqueta="Se vende por"
          opciones={conValorPropio(UNIDADES, campos.unidad, campos.unidad)}
          value={campos.unidad}
          onChange={(v) => poner('unidad', v)}
        />
      </div>
      <div class="formulario-producto__fila formulario-producto__fila--tres">
        <CampoTexto etiqueta="Coste sin IVA" numero {...campo('coste')} />
        <CampoSeleccion
          etiqueta="IVA"
          opciones={conValorPropio(TIPOS_IVA, campos.iva, `${campos.iva} %`)}
          value={campos.iva}
          onChange={(v) => poner('iva', v)}
        />
        <CampoTexto etiqueta="PVP con IVA" numero {...campo('precio')} />
      </div>
      {pista && (
        <div class="formulario-producto__pista">
          <Insignia color={pista.colorMargen as ColorInsignia}>Margen {pista.margen} %</Insignia>
          <span class="formulario-producto__sugerido">
            Con el margen habitual de la tienda saldría a <span class="numeros">{pista.textoSugerido}</span>.
          </span>
          <button
            type="button"
            class="formulario-producto__usar"
            onClick={() => poner('precio', pista.sugeridoCampo)}
          >
            Usar ese precio
          </button>
        </div>
      )}
      <div class="formulario-producto__fila">
        <CampoTexto etiqueta="Existencias" numero {...campo('stock')} />
        <CampoTexto etiqueta="Avisar por debajo de" numero {...campo('stockMin')} />
      </div>
      {error && (
        <p class="formulario-producto__error" role="alert">
          {error}
        </p>
      )}
      <PieDeFormulario etiqueta={inicial ? 'Guardar cambios' : 'Crear producto'} onCancelar={onCancelar} />
    </form>
  );
}
