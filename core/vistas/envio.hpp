#pragma once
// Sending the invoicing records to the agency, as the page and the window
// see it: the queue's state for the header and the settings panel, and the
// three steps of one message. The page asks for the next message
// (empezarEnvio: made and stored before it leaves), the window posts it and
// reads the answer, and the page hands back what came of it (terminarEnvio).

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

// One message of the panel's list, newest first, every text written out.
struct FilaEnvio {
  static constexpr const char* kTipo = "FilaEnvio";
  std::string fecha;      // "17/12/2026 10:04"
  std::string registros;  // "3 registros", "1 registro · con incidencia"
  std::string estado;     // "Correcto", "En curso", "Sin respuesta: …"
  std::optional<std::string> csv;
  bool aviso = false;  // something in it needs attention
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("fecha", s.fecha, Falta::kError);
    v("registros", s.registros, Falta::kError);
    v("estado", s.estado, Falta::kError);
    v("csv", s.csv, Falta::kPorDefecto);
    v("aviso", s.aviso, Falta::kError);
  }
};

// A record the agency objected to and that no correction stands for.
struct FilaReparo {
  static constexpr const char* kTipo = "FilaReparo";
  std::string numero;  // "T/2026/0009"
  std::string texto;   // what the agency said, and why the till does not correct it
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("numero", s.numero, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

struct VistaEnvio {
  static constexpr const char* kTipo = "VistaEnvio";
  std::string direccion;  // where messages go now
  std::string servicio;   // that, as the settings name it
  int pendientes = 0;     // records not yet taken by the agency, the one in flight too
  // One line for the panel: what waits, or that everything arrived.
  std::string resumen;
  // "N registros sin enviar a Hacienda", only while some wait.
  std::optional<std::string> aviso;
  // The message being sent (sent again at start-up after a stop mid-send).
  std::optional<std::string> enCurso;
  // When the next message may be made, in ms since the epoch; none while
  // one is in flight, sending is stopped or nothing waits.
  std::optional<double> proximo;
  // Why sending stopped, until "Enviar ahora".
  std::optional<std::string> detenido;
  // Records the agency refused or took with errors, and not corrected.
  std::optional<std::string> rechazados;
  std::vector<FilaReparo> reparos;  // newest first, twenty at most
  std::vector<FilaEnvio> ultimos;   // the last ten messages
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("direccion", s.direccion, Falta::kError);
    v("servicio", s.servicio, Falta::kError);
    v("pendientes", s.pendientes, Falta::kError);
    v("resumen", s.resumen, Falta::kError);
    v("aviso", s.aviso, Falta::kPorDefecto);
    v("enCurso", s.enCurso, Falta::kPorDefecto);
    v("proximo", s.proximo, Falta::kPorDefecto);
    v("detenido", s.detenido, Falta::kPorDefecto);
    v("rechazados", s.rechazados, Falta::kPorDefecto);
    v("reparos", s.reparos, Falta::kError);
    v("ultimos", s.ultimos, Falta::kError);
  }
};

// What the page's sending loop needs on every change, cheaply: the message
// in flight, and when the next may be made.
struct TurnoEnvio {
  static constexpr const char* kTipo = "TurnoEnvio";
  std::string direccion;  // where it goes
  std::optional<std::string> enCurso;
  std::optional<double> proximo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("direccion", s.direccion, Falta::kError);
    v("enCurso", s.enCurso, Falta::kPorDefecto);
    v("proximo", s.proximo, Falta::kPorDefecto);
  }
};

// A message ready to post: its id and its SOAP request.
struct EnvioPreparado {
  static constexpr const char* kTipo = "EnvioPreparado";
  std::string id;
  std::string sobre;
  int registros = 0;
  bool incidencia = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("sobre", s.sobre, Falta::kError);
    v("registros", s.registros, Falta::kError);
    v("incidencia", s.incidencia, Falta::kError);
  }
};

// One RespuestaLinea as the window read it.
struct LineaAgencia {
  static constexpr const char* kTipo = "LineaAgencia";
  std::string idEmisorFactura;
  std::string numSerieFactura;
  std::string fechaExpedicionFactura;
  std::string estado;
  std::optional<std::string> codigo;
  std::optional<std::string> descripcion;
  std::optional<std::string> estadoDuplicado;
  std::optional<std::string> codigoDuplicado;
  std::optional<std::string> descripcionDuplicado;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("idEmisorFactura", s.idEmisorFactura, Falta::kError);
    v("numSerieFactura", s.numSerieFactura, Falta::kError);
    v("fechaExpedicionFactura", s.fechaExpedicionFactura, Falta::kError);
    v("estado", s.estado, Falta::kError);
    v("codigo", s.codigo, Falta::kOpcional);
    v("descripcion", s.descripcion, Falta::kOpcional);
    v("estadoDuplicado", s.estadoDuplicado, Falta::kOpcional);
    v("codigoDuplicado", s.codigoDuplicado, Falta::kOpcional);
    v("descripcionDuplicado", s.descripcionDuplicado, Falta::kOpcional);
  }
};

// RespuestaRegFactuSistemaFacturacion as the window read it.
struct RespuestaAgencia {
  static constexpr const char* kTipo = "RespuestaAgencia";
  std::string csv;
  std::string estadoEnvio;
  int tiempoEspera = 60;
  std::vector<LineaAgencia> lineas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("csv", s.csv, Falta::kPorDefecto);
    v("estadoEnvio", s.estadoEnvio, Falta::kError);
    v("tiempoEspera", s.tiempoEspera, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
  }
};

// What came of a message: the answer, or the failure ("red", "servidor",
// "cliente") with its text.
struct ArgsTerminarEnvio {
  static constexpr const char* kTipo = "ArgsTerminarEnvio";
  std::string id;
  std::optional<RespuestaAgencia> respuesta;
  std::optional<std::string> fallo;
  std::optional<std::string> textoFallo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("respuesta", s.respuesta, Falta::kOpcional);
    v("fallo", s.fallo, Falta::kOpcional);
    v("textoFallo", s.textoFallo, Falta::kOpcional);
  }
};

// A local address for the records instead of the agency's; empty goes back to the agency.
struct ArgsDireccionEnvio {
  static constexpr const char* kTipo = "ArgsDireccionEnvio";
  std::string direccion;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("direccion", s.direccion, Falta::kError);
  }
};

// The shop's certificate as the window read it.
struct ArgsCertificado {
  static constexpr const char* kTipo = "ArgsCertificado";
  std::string titular;
  std::string nif;
  std::string caduca;  // ISO 8601
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titular", s.titular, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("caduca", s.caduca, Falta::kError);
  }
};

// What the settings show of the certificate, and its warnings: expired,
// expiring within 30 days, or a NIF that is not the shop's.
struct VistaCertificado {
  static constexpr const char* kTipo = "VistaCertificado";
  std::string titular;
  std::string nif;     // "NIF B06987654"
  std::string caduca;  // "Caduca el 12/05/2027"
  std::vector<std::string> avisos;
  bool valido = true;  // false when it cannot be used (expired)
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titular", s.titular, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("caduca", s.caduca, Falta::kError);
    v("avisos", s.avisos, Falta::kError);
    v("valido", s.valido, Falta::kError);
  }
};

Resultado<VistaEnvio> colaEnvio(Almacen& a, const SinArgumentos&);
Resultado<TurnoEnvio> turnoEnvio(Almacen& a, const SinArgumentos&);
// "N registros sin enviar a Hacienda" while that needs the shopkeeper's
// eye: sending stopped, the last message got no answer, or a record has
// waited beyond the agency's pace (no connection, no certificate, a
// browser that cannot send). Nothing while records merely wait their turn.
std::optional<std::string> avisoSinEnviar(const Almacen& a);
Resultado<Nada> usarDireccionDeEnvio(Almacen& a, const ArgsDireccionEnvio& args);
Resultado<VistaCertificado> vistaCertificado(Almacen& a, const ArgsCertificado& args);
// The next message, made and stored as being sent; the one in flight when
// there is one.
Resultado<EnvioPreparado> empezarEnvio(Almacen& a, const SinArgumentos&);
Resultado<Nada> terminarEnvio(Almacen& a, const ArgsTerminarEnvio& args);
// "Enviar ahora".
Resultado<Nada> enviarAhora(Almacen& a, const SinArgumentos&);
// This device's messages to the agency, as stored: a restore keeps them in
// place of the backup's (a database written from the backup's own pieces
// puts these in their place), so no record answered here goes again.
Resultado<std::vector<Json>> remisionesQueSeQuedan(Almacen& a, const SinArgumentos&);

}  // namespace quimbo::vistas
