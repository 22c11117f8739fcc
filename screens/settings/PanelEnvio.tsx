// The panel "Envío a Hacienda" of the settings: what waits, where it goes,
// the shop's certificate (in the desktop window: chosen, opened with its
// password, its warnings), "Enviar ahora", and the last messages with their
// CSV. A browser cannot hold the certificate: it says so and only counts.
// The core's views give every text; the window keeps the certificate.
import { useState } from 'preact/hooks';
import type { VistaEnvio } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda } from '../../tienda/contexto';
import {
  abrirCertificado,
  certificado,
  certificadoListo,
  elegirCertificado,
  hayCertificados,
  olvidarCertificado,
} from '../../tienda/certificado';
import { Boton, CampoTexto, Dialogo, Panel } from '../../ui';
import './PanelEnvio.css';

export function PanelEnvio({ v, ocupada }: { v: VistaEnvio; ocupada: boolean }) {
  const tienda = useTienda();
  const ventana = hayCertificados();
  // The file whose password is being asked, and what the window said of the last try.
  const [pidiendo, setPidiendo] = useState<string | null>(null);
  const [direccion, setDireccion] = useState<string | null>(null);
  const avisar = (texto: string) => tienda.hacer('avisar', { texto, peligro: true });

  const elegir = async () => {
    try {
      const archivo = await elegirCertificado();
      if (archivo) setPidiendo(archivo);
    } catch (error) {
      avisar(error instanceof Error ? error.message : String(error));
    }
  };
  const guardarDireccion = () => {
    const r = tienda.hacer('usarDireccionDeEnvio', { direccion: direccion ?? '' });
    if (r.ok) setDireccion(null);
    else avisar(textoDelFallo(r));
  };

  return (
    <Panel titulo="Envío a Hacienda">
      <p class="envio__cifra">{v.resumen}</p>
      <p class="envio__texto">Se envían a: {v.servicio}</p>
      {v.detenido && <p class="envio__aviso">{v.detenido}</p>}
      {v.rechazados && <p class="envio__aviso">{v.rechazados}</p>}
      {v.reparos.length > 0 && (
        <ul class="envio__lista" aria-label="Registros con reparos">
          {v.reparos.map((r) => (
            <li key={r.numero} class="envio__fila">
              <span class="envio__fila-arriba numeros">{r.numero}</span>
              <span class="envio__estado envio__estado--aviso">{r.texto}</span>
            </li>
          ))}
        </ul>
      )}

      {ventana ? (
        <Certificado onElegir={() => void elegir()} onClave={setPidiendo} ocupada={ocupada} />
      ) : (
        <p class="envio__texto envio__separado">
          Para enviar los registros a Hacienda hace falta la caja instalada en el ordenador, que guarda el
          certificado electrónico de la tienda. Este navegador los hace y los encadena, y quedan aquí hasta que se
          envíen.
        </p>
      )}

      {ventana && (
        <Boton
          variante="secundario"
          ancho
          class="envio__boton"
          // Nothing can leave without the certificate.
          disabled={ocupada || v.pendientes === 0 || !certificadoListo()}
          onClick={() => {
            const r = tienda.hacer('enviarAhora', {});
            if (!r.ok) avisar(textoDelFallo(r));
          }}
        >
          Enviar ahora
        </Boton>
      )}

      {v.ultimos.length > 0 && (
        <ul class="envio__lista" aria-label="Últimos envíos">
          {v.ultimos.map((m, i) => (
            <li key={i} class="envio__fila">
              <span class="envio__fila-arriba">
                <span>{m.fecha}</span>
                <span>{m.registros}</span>
              </span>
              <span class={m.aviso ? 'envio__estado envio__estado--aviso' : 'envio__estado'}>{m.estado}</span>
              {m.csv && <span class="envio__csv numeros">CSV {m.csv}</span>}
            </li>
          ))}
        </ul>
      )}

      {ventana && (
        <div class="envio__separado">
          <CampoTexto
            etiqueta="Dirección de pruebas en este ordenador"
            ayuda="Solo para probar la caja con un servicio de pruebas propio (https://127.0.0.1…). Vacía: Hacienda."
            autoComplete="off"
            spellcheck={false}
            value={direccion ?? (v.servicio.startsWith('Dirección') ? v.direccion : '')}
            onInput={(e) => setDireccion(e.currentTarget.value)}
          />
          {direccion !== null && (
            <Boton variante="secundario" ancho class="envio__boton" disabled={ocupada} onClick={guardarDireccion}>
              Guardar la dirección
            </Boton>
          )}
        </div>
      )}

      {pidiendo && <DialogoClave archivo={pidiendo} onCerrar={() => setPidiendo(null)} />}
    </Panel>
  );
}

/** The certificate the window holds, its warnings, and what can be done with it. */
function Certificado({ onElegir, onClave, ocupada }: { onElegir: () => void; onClave: (archivo: string) => void; ocupada: boolean }) {
  const tienda = useTienda();
  const c = certificado.value;
  if (c === undefined) return <p class="envio__texto envio__separado">Leyendo el certificado…</p>;
  if (c === null) {
    return (
      <div class="envio__separado">
        <p class="envio__texto">
          Falta el certificado electrónico de la tienda (.p12 o .pfx): sin él los registros esperan aquí.
        </p>
        <Boton ancho class="envio__boton" disabled={ocupada} onClick={onElegir}>
          Elegir el certificado…
        </Boton>
      </div>
    );
  }
  if ('falta' in c) {
    return (
      <div class="envio__separado">
        <p class="envio__texto">
          Este ordenador no tiene llavero donde guardar la contraseña del certificado: escríbela una vez cada vez que
          abras la caja.
        </p>
        <Boton ancho class="envio__boton" onClick={() => onClave(c.archivo)}>
          Escribir la contraseña
        </Boton>
        <Boton variante="fantasma" ancho class="envio__boton" onClick={onElegir}>
          Elegir otro certificado…
        </Boton>
      </div>
    );
  }
  const d = tienda.ver('vistaCertificado', { titular: c.titular, nif: c.nif, caduca: c.caduca });
  return (
    <div class="envio__separado envio__certificado" aria-label="Certificado electrónico" role="group">
      <p class="envio__titular">{d.titular}</p>
      <p class="envio__texto">
        {d.nif} · {d.caduca}
      </p>
      <p class="envio__texto">
        {c.guardado === 'llavero'
          ? 'Guardado en el llavero del ordenador.'
          : 'Guardado solo hasta que se cierre la caja: no hay llavero en este ordenador.'}
      </p>
      {d.avisos.map((a) => (
        <p key={a} class="envio__aviso" role="alert">
          {a}
        </p>
      ))}
      <div class="envio__acciones">
        <Boton variante="secundario" disabled={ocupada} onClick={onElegir}>
          Cambiar el certificado…
        </Boton>
        <Boton
          variante="fantasma"
          onClick={() =>
            void olvidarCertificado().catch((e: unknown) =>
              tienda.hacer('avisar', { texto: e instanceof Error ? e.message : String(e), peligro: true }),
            )
          }
        >
          Olvidar el certificado
        </Boton>
      </div>
    </div>
  );
}

/** The certificate's password, typed once; the window answers whether it opens it. */
function DialogoClave({ archivo, onCerrar }: { archivo: string; onCerrar: () => void }) {
  const [clave, setClave] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [abriendo, setAbriendo] = useState(false);
  const abrir = async (e: Event) => {
    e.preventDefault();
    setAbriendo(true);
    try {
      await abrirCertificado(archivo, clave);
      onCerrar();
    } catch (fallo) {
      setError(fallo instanceof Error ? fallo.message : String(fallo));
      setAbriendo(false);
    }
  };
  return (
    <Dialogo titulo="Contraseña del certificado" subtitulo={archivo} onCerrar={onCerrar}>
      <form onSubmit={(e) => void abrir(e)}>
        <CampoTexto
          etiqueta="Contraseña"
          type="password"
          autoComplete="off"
          value={clave}
          onInput={(e) => {
            setClave(e.currentTarget.value);
            setError(null);
          }}
        />
        {error && (
          <p class="envio__aviso" role="alert">
            {error}
          </p>
        )}
        <Boton type="submit" ancho class="envio__boton" disabled={abriendo || clave === ''}>
          Abrir el certificado
        </Boton>
      </form>
    </Dialogo>
  );
}
