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

struct VistaEnvio {
  static constexpr const char* kTipo = "VistaEnvio";
  int pendientes = 0;  // records not yet taken by the agency, the one in flight too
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
  std::vector<FilaEnvio> ultimos;  // the last ten messages
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("pendientes", s.pendientes, Falta::kError);
    v("aviso", s.aviso, Falta::kPorDefecto);
    v("enCurso", s.enCurso, Falta::kPorDefecto);
    v("proximo", s.proximo, Falta::kPorDefecto);
    v("detenido", s.detenido, Falta::kPorDefecto);
    v("rechazados", s.rechazados, Falta::kPorDefecto);
    v("ultimos", s.ultimos, Falta::kError);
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

Resultado<VistaEnvio> colaEnvio(Almacen& a, const SinArgumentos&);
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
