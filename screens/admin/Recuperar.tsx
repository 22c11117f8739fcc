// Bringing the shop back: shown instead of the welcome screen when the
// device's database has lost the shop (the browser deleted it, what it holds
// is damaged, or it cannot be opened at all). The device's safety copy, when
// there is one, is offered first, with what it leaves out; when it cannot be
// read, that is said, and a backup file or a fresh start are the ways out. A
// database that cannot be opened is kept aside, and whichever way is taken
// goes on in a new one. When only some records are damaged, the shop can be
// opened without them: they stay aside, and a backup of the rest can be
// kept first.
import { useState } from 'preact/hooks';
import { guardarCopia } from '../../plataforma/descarga';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda } from '../../tienda/contexto';
import { Boton, Tarjeta } from '../../ui';

export function Recuperar() {
  const tienda = useTienda();
  const { datosDañados, tiendaDañada, guardaEnElAparato } = tienda.estado();
  const copia = tienda.recuperable.value;
  const baseRota = tienda.baseRota.value;
  const ilegible = tienda.copiaIlegible.value;
  const [mensaje, setMensaje] = useState('');
  // The share of the shop stored so far while it comes back ("" before the first piece).
  const [avance, setAvance] = useState<string | null>(null);
  const ocupada = tienda.ocupada.value !== null;
  // Some records damaged, the shop itself readable: it can open without them.
  const puedeAbrir = datosDañados !== null && !tiendaDañada && baseRota === null;

  const recuperar = async () => {
    setMensaje('');
    setAvance('');
    const r = await tienda.recuperarCopiaSegura(setAvance).finally(() => setAvance(null));
    if (!r.ok) setMensaje(textoDelFallo(r));
  };
  const abrirLoLegible = async () => {
    setMensaje('');
    const r = await tienda.abrirLoLegible();
    if (!r.ok) setMensaje(textoDelFallo(r));
  };
  const guardarLoLegible = async () => {
    setMensaje('');
    setAvance('');
    const r = await tienda.hacerCopia().finally(() => setAvance(null));
    if (!r.ok) return setMensaje(textoDelFallo(r));
    try {
      const guardada = await guardarCopia(r.valor.fichero, r.valor.nombreFichero);
      if (guardada.como === 'fichero') setMensaje(`Copia guardada en ${guardada.ruta}.`);
    } catch (error) {
      setMensaje(error instanceof Error && error.message ? error.message : 'No se ha podido guardar la copia.');
    }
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
          {puedeAbrir && (
            <>
              <Boton onClick={() => void abrirLoLegible()} disabled={ocupada}>
                Abrir lo que se puede leer
              </Boton>
              <Boton variante="secundario" onClick={() => void guardarLoLegible()} disabled={ocupada}>
                Guardar una copia de lo que se puede leer
              </Boton>
            </>
          )}
          {copia ? (
            <>
              <Boton
                variante={puedeAbrir ? 'secundario' : 'primario'}
                onClick={recuperar}
                disabled={ocupada}
                aria-busy={avance !== null}
              >
                {avance === null ? 'Recuperar la copia' : `Recuperando la copia… ${avance}`.trim()}
              </Boton>
              {!puedeAbrir && (
                <Boton variante="secundario" onClick={() => void tienda.descartarCopiaSegura()} disabled={ocupada}>
                  Empezar sin ella
                </Boton>
              )}
            </>
          ) : puedeAbrir ? null : (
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
      ) : datosDañados && puedeAbrir ? (
        <>
          <p>
            Parte de los datos de la tienda guardados en este aparato están dañados. <bdi>{datosDañados}</bdi>
          </p>
          <p>
            Puedes abrir la tienda con lo demás: lo dañado se queda aparte en el aparato, sin tocar, por si un técnico
            puede arreglarlo, y sus números de ticket, factura o entrada no se volverán a dar.
          </p>
        </>
      ) : datosDañados ? (
        <p>
          Los datos de la tienda guardados en este aparato están dañados y la caja no los puede abrir.{' '}
          <bdi>{datosDañados}</bdi>
        </p>
      ) : (
        <p>Este aparato ya no tiene los datos de la tienda: el navegador los ha perdido.</p>
      )}
      {copia ? (
        <p>
          Pero hay una copia segura en el aparato: la tienda «<bdi>{copia.nombre}</bdi>» con {copia.textoVentas}
          {copia.ultimaVenta && <>, la última del {copia.ultimaVenta}</>}.{' '}
          {puedeAbrir
            ? 'Si abres lo que se puede leer, se sustituye por una copia nueva de lo abierto.'
            : 'Si empiezas sin ella, se borrará.'}
        </p>
      ) : (
        <>
          {ilegible && <p>{ilegible}</p>}
          {!puedeAbrir && (
            <p>Puedes restaurar una copia de seguridad desde un fichero, o empezar de cero y borrar lo que hay.</p>
          )}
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
