#pragma once
// The queue of records waiting to reach the agency, as the agency's flow
// control asks (Orden HAC/1177/2024, article 16.2): records go in the order
// they were made, at most 1000 to a message, one message at a time; after
// each answer the next waits TiempoEsperaEnvio seconds (60 until the first
// answer) unless 1000 records are waiting. Records that go late, because a
// send failed or they waited well beyond the agency's pace, go in messages
// of their own flagged Incidencia.
//
// And what an answer means for each record sent: registered as correct,
// registered with errors, or rejected; a record resent after a time-out and
// answered "duplicate" was registered the first time. A record registered
// with errors gets one correction (Subsanacion "S"), a rejected one a
// correction after rejection (also RechazoPrevio "X"); a correction answered
// so is shown and not corrected again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

// The agency's service for records (personal and company certificates).
inline constexpr const char* kServicioProduccion =
    "https://www1.agenciatributaria.gob.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP";
inline constexpr const char* kServicioPruebas =
    "https://prewww1.aeat.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP";

// Whether `direccion` is an https address on this computer (127.0.0.1,
// localhost or [::1]): the only kind a stand-in of the service may have, so
// the shop's certificate never goes anywhere else.
[[nodiscard]] bool esDireccionLocal(std::string_view direccion);

// Seconds to wait after an answer until the agency's first answer says otherwise.
inline constexpr int kEsperaInicial = 60;
// How much later than the agency's pace a record may go without the
// incident flag, in seconds.
inline constexpr int kMargenIncidencia = 120;

// A record waiting to be sent, in the order records were made.
struct Pendiente {
  double generado = 0;        // when it was made, in ms
  bool fallidoAntes = false;  // it was in a message that got no answer
};

// The records of the next message: `cuantos` from the front of the queue,
// all late (incidencia) or all on time.
struct Lote {
  std::size_t cuantos = 0;
  bool incidencia = false;
};

// Whether a record made at `generado` goes late at `ahora` with the current wait.
[[nodiscard]] bool vaTarde(const Pendiente& p, double ahora, int esperaSegundos);

// Returns the next message's records from the front of `pendientes`: the
// longest run from the first that are all late or all on time, 1000 at most.
[[nodiscard]] Lote siguienteLote(const std::vector<Pendiente>& pendientes, double ahora,
                                 int esperaSegundos);

// Returns when the next message may go, in ms: at once when nothing was
// sent yet or 1000 records wait, else the last send plus the wait. None
// when nothing waits.
[[nodiscard]] std::optional<double> cuandoEnviar(std::optional<double> ultimoEnvio,
                                                 int esperaSegundos, std::size_t pendientes);

// One line of the agency's answer, as read from RespuestaLinea.
struct LineaRespuesta {
  IdFactura idFactura;
  std::string estado;  // Correcto, AceptadoConErrores, Incorrecto
  std::string codigo;
  std::string descripcion;
  // Present when the record was refused as a duplicate: the state of the
  // one the agency holds (Correcta, AceptadaConErrores, Anulada), and that
  // one's error when it has one.
  std::optional<std::string> estadoDuplicado;
  std::string codigoDuplicado;
  std::string descripcionDuplicado;
};

// An answer of the agency as the sender read it.
struct Respuesta {
  std::string csv;
  std::string estadoEnvio;  // Correcto, ParcialmenteCorrecto, Incorrecto
  int tiempoEspera = kEsperaInicial;
  std::vector<LineaRespuesta> lineas;
};

// What a record sent came to.
struct Desenlace {
  // Correcto, AceptadoConErrores or Incorrecto; empty when the answer says
  // nothing of it (it waits to be sent again).
  std::string estado;
  std::string codigo;
  std::string descripcion;
  // Refused as a duplicate. Resent after a send without answer, it is the
  // record the agency holds: `estado` is then that one's, and so the error.
  bool duplicado = false;
  bool yaRegistrado = false;
};

// Returns, for each record sent (in order), what the answer's lines say of
// it. `reenviados[i]` tells that record i went before in a message that got
// no answer: refused then as a duplicate, it is the one the agency holds.
// Two records of one invoice take its lines in order.
[[nodiscard]] std::vector<Desenlace> desenlaces(const std::vector<RegistroAlta>& enviados,
                                                const std::vector<bool>& reenviados,
                                                const std::vector<LineaRespuesta>& lineas);

enum class Correccion {
  kNinguna,
  kSubsanacion,  // registered with errors: Subsanacion "S"
  kTrasRechazo,  // rejected: Subsanacion "S", RechazoPrevio "X"
};

// Returns the correction a record with this outcome gets: none for a
// correct one, none for a correction itself and none for an invoice number
// the agency already holds from elsewhere (those are shown instead).
[[nodiscard]] Correccion correccionPara(const RegistroAlta& r, const Desenlace& d);

}  // namespace quimbo::verifactu
