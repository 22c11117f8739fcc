// Bringing the shop back: shown instead of the welcome screen when the
// device's database has lost the shop (the browser deleted it, what it holds
// is damaged, or it cannot be opened at all). The device's safety copy, when
// there is one, is offered first, with what it leaves out; when it cannot be
// read, that is said, and a backup file or a fresh start are the ways out. A
// database that cannot be opened is kept aside, and whichever way is taken
// goes on in a new one.
import { useState } from 'preact/hooks';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda } from '../../tienda/contexto';
import { Boton, Tarjeta } from '../../ui';

export function Recuperar() {
  const tienda = useTienda();
  const { datosDañados, guardaEnElAparato } = tienda.estado();
  const copia = tienda.recuperable.value;
  const baseRota = tienda.baseRota.value;
  const ilegible = tienda.copiaIlegible.value;
  const [mensaje, setMensaje] = useState('');
  // The share of the shop stored so far while it comes back ("" before the first piece).
  const [avance, setAvance] = useState<string | null>(null);
  const ocupada = tienda.ocupada.value !== null;

  const recuperar = async () => {
    setMensaje('');
    setAvance('');
    const r = await tienda.recuperarCopiaSegura(setAvance).finally(() => setAvance(null));
    if (!r.ok) setMensaje(textoDelFallo(r));
  };
  const desdeFichero = async (e: Event) => {
    const fichero = (e.currentTarget as HTMLInputElement).files?.[0];
    if (!fichero) return;
    setMensaje('');
    setAvance('');
    const r = await tienda.restaurarCopia(fichero, setAvance).finally(() => setAvance(null));
    if (!r.ok) setMensaje(textoDelFallo(r));
  };

  return (
    <Tarjeta
      titulo="Recuperar la tienda"
      role="alert"
      acciones={
        <>
          {copia ? (
            <>
              <Boton onClick={recuperar} disabled={ocupada} aria-busy={avance !== null}>
                {avance === null ? 'Recuperar la copia' : `Recuperando la copia… ${avance}`.trim()}
              </Boton>
              <Boton variante="secundario" onClick={() => void tienda.descartarCopiaSegura()} disabled={ocupada}>
                Empezar sin ella
              </Boton>
            </>
          ) : (
            <>
              <label class="boton boton--primario">
                {avance === null ? 'Restaurar una copia…' : `Restaurando la copia… ${avance}`.trim()}
                <input type="file" accept="application/json,.json" hidden onChange={desdeFichero} disabled={ocupada} />
              </label>
              <Boton variante="peligro" onClick={() => void tienda.borrarTodo()} disabled={ocupada}>
                Empezar de cero
              </Boton>
            </>
          )}
          {/* A database that would not open may open on another try. */}
          {baseRota !== null && (
            <Boton variante="fantasma" onClick={() => location.reload()} disabled={ocupada}>
              Volver a intentarlo
            </Boton>
          )}
        </>
      }
    >
      {baseRota !== null ? (
        <>
          <p>
            La base de datos de este aparato está dañada: el navegador no la puede abrir (<bdi>{baseRota}</bdi>).
          </p>
          <p>
            Lo que elijas sigue en una base de datos nueva; la dañada se queda aparte, sin tocar, por si un técnico
            puede sacar algo de ella.
          </p>
        </>
      ) : datosDañados ? (
        <p>
          Los datos de la tienda guardados en este aparato están dañados y la caja no los puede abrir:{' '}
          <bdi>{datosDañados}</bdi>
        </p>
      ) : (
        <p>Este aparato ya no tiene los datos de la tienda: el navegador los ha perdido.</p>
      )}
      {copia ? (
        <p>
          Pero hay una copia segura en el aparato: la tienda «<bdi>{copia.nombre}</bdi>» con {copia.ventas}{' '}
          {copia.ventas === 1 ? 'venta' : 'ventas'}
          {copia.ultimaVenta && <>, la última del {copia.ultimaVenta}</>}. Si empiezas sin ella, se borrará.
        </p>
      ) : (
        <>
          {ilegible && <p>{ilegible}</p>}
          <p>Puedes restaurar una copia de seguridad desde un fichero, o empezar de cero y borrar lo que hay.</p>
        </>
      )}
      {copia?.faltas.map((falta) => (
        <p key={falta}>{falta}</p>
      ))}
      {!guardaEnElAparato && (
        <p>
          Este navegador no deja guardar en el aparato: lo que recuperes estará solo en memoria hasta que cierres. Haz
          una copia de seguridad desde Ajustes.
        </p>
      )}
      {mensaje && (
        <p class="tarjeta__mensaje" role="alert">
          {mensaje}
        </p>
      )}
    </Tarjeta>
  );
}
