/*
 * Writes registration records as the agency's XML, either as bare messages or as one message
 * inside a SOAP envelope. Both paths go through mensaje, which writes the root with its two
 * namespace declarations, the header, then a slice of records through escribirAlta. Escritor
 * appends tags to the caller's string and writes each value trimmed, as the fingerprint takes it,
 * and then escaped. A message holds at most kRegistrosPorMensaje records: mensajesAlta splits a
 * list across several messages, while sobreAlta wraps only the first of them.
 */
#include "core/verifactu/mensaje.hpp"

#include <algorithm>
#include <string_view>

#include "core/verifactu/formato.hpp"

namespace quimbo::verifactu {

namespace {

// Namespace the root declares for the prefix sfLR, used by the message wrapper, header and
// RegistroFactura.
constexpr const char* kEspacioLR =
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/"
    "tike/cont/ws/SuministroLR.xsd";
// Namespace for the prefix sf, used by everything inside the header and the records.
constexpr const char* kEspacioInformacion =
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/"
    "tike/cont/ws/SuministroInformacion.xsd";

// Writes elements with the prefix "sf:" (SuministroInformacion) unless told.
class Escritor {
 public:
  // Holds a reference to the caller's string, so it must not outlive it; abrir and cerrar do not
  // check nesting, and callers keep them paired.
  explicit Escritor(std::string& s) : s_(s) {}
  void abrir(std::string_view nombre, std::string_view prefijo = "sf") {
    s_ += '<';
    s_ += prefijo;
    s_ += ':';
    s_ += nombre;
    s_ += '>';
  }
  void cerrar(std::string_view nombre, std::string_view prefijo = "sf") {
    s_ += "</";
    s_ += prefijo;
    s_ += ':';
    s_ += nombre;
    s_ += '>';
  }
  void texto(std::string_view nombre, std::string_view valor) {
    abrir(nombre);
    // Trimming before escaping makes the element match the fingerprint's value: " A&B " is written
    // as "A&amp;B".
    s_ += escaparXml(std::string(recortar(valor)));
    cerrar(nombre);
  }

 private:
  std::string& s_;
};

// The wrapper name lets the same three children serve IDFactura, IDFacturaRectificada and
// IDFacturaSustituida.
void escribirIdFactura(Escritor& e, std::string_view envoltorio, const IdFactura& id) {
  e.abrir(envoltorio);
  e.texto("IDEmisorFactura", id.idEmisorFactura);
  e.texto("NumSerieFactura", id.numSerieFactura);
  e.texto("FechaExpedicionFactura", id.fechaExpedicionFactura);
  e.cerrar(envoltorio);
}

void escribirAlta(Escritor& e, const RegistroAlta& r) {
  e.abrir("RegistroAlta");
  e.texto("IDVersion", r.idVersion);
  escribirIdFactura(e, "IDFactura", r.idFactura);
  e.texto("NombreRazonEmisor", r.nombreRazonEmisor);
  // Optional fields are written only when set; a set but empty value still gives an empty element.
  if (r.subsanacion) e.texto("Subsanacion", *r.subsanacion);
  if (r.rechazoPrevio) e.texto("RechazoPrevio", *r.rechazoPrevio);
  e.texto("TipoFactura", r.tipoFactura);
  if (r.tipoRectificativa) e.texto("TipoRectificativa", *r.tipoRectificativa);
  // Rectified invoices are left out both when absent and when present but empty; substituted
  // invoices and recipients, plain vectors, are left out when empty.
  if (r.facturasRectificadas && !r.facturasRectificadas->empty()) {
    e.abrir("FacturasRectificadas");
    for (const auto& id : *r.facturasRectificadas) escribirIdFactura(e, "IDFacturaRectificada", id);
    e.cerrar("FacturasRectificadas");
  }
  if (!r.facturasSustituidas.empty()) {
    e.abrir("FacturasSustituidas");
    for (const auto& id : r.facturasSustituidas) escribirIdFactura(e, "IDFacturaSustituida", id);
    e.cerrar("FacturasSustituidas");
  }
  e.texto("DescripcionOperacion", r.descripcionOperacion);
  if (!r.destinatarios.empty()) {
    e.abrir("Destinatarios");
    for (const auto& d : r.destinatarios) {
      e.abrir("IDDestinatario");
      e.texto("NombreRazon", d.nombreRazon);
      e.texto("NIF", d.nif);
      e.cerrar("IDDestinatario");
    }
    e.cerrar("Destinatarios");
  }
  e.abrir("Desglose");
  for (const auto& d : r.desglose) {
    e.abrir("DetalleDesglose");
    e.texto("Impuesto", d.impuesto);
    e.texto("ClaveRegimen", d.claveRegimen);
    e.texto("CalificacionOperacion", d.calificacionOperacion);
    // The rate goes through importeTexto too, so 21 is written "21.00".
    e.texto("TipoImpositivo", importeTexto(d.tipoImpositivo));
    e.texto("BaseImponibleOimporteNoSujeto", importeTexto(d.baseImponibleOimporteNoSujeto));
    e.texto("CuotaRepercutida", importeTexto(d.cuotaRepercutida));
    e.cerrar("DetalleDesglose");
  }
  e.cerrar("Desglose");
  e.texto("CuotaTotal", importeTexto(r.cuotaTotal));
  e.texto("ImporteTotal", importeTexto(r.importeTotal));
  e.abrir("Encadenamiento");
  // Encadenamiento holds either the link to the previous record or PrimerRegistro "S", never both,
  // matching the empty Huella in the fingerprint.
  if (r.registroAnterior) {
    e.abrir("RegistroAnterior");
    e.texto("IDEmisorFactura", r.registroAnterior->idEmisorFactura);
    e.texto("NumSerieFactura", r.registroAnterior->numSerieFactura);
    e.texto("FechaExpedicionFactura", r.registroAnterior->fechaExpedicionFactura);
    e.texto("Huella", r.registroAnterior->huella);
    e.cerrar("RegistroAnterior");
  } else {
    e.texto("PrimerRegistro", "S");
  }
  e.cerrar("Encadenamiento");
  const SistemaInformatico& s = r.sistemaInformatico;
  e.abrir("SistemaInformatico");
  e.texto("NombreRazon", s.nombreRazon);
  e.texto("NIF", s.nif);
  e.texto("NombreSistemaInformatico", s.nombreSistemaInformatico);
  e.texto("IdSistemaInformatico", s.idSistemaInformatico);
  e.texto("Version", s.version);
  e.texto("NumeroInstalacion", s.numeroInstalacion);
  e.texto("TipoUsoPosibleSoloVerifactu", s.tipoUsoPosibleSoloVerifactu);
  e.texto("TipoUsoPosibleMultiOT", s.tipoUsoPosibleMultiOT);
  e.texto("IndicadorMultiplesOT", s.indicadorMultiplesOT);
  e.cerrar("SistemaInformatico");
  e.texto("FechaHoraHusoGenRegistro", r.fechaHoraHusoGenRegistro);
  e.texto("TipoHuella", r.tipoHuella);
  e.texto("Huella", r.huella);
  e.cerrar("RegistroAlta");
}

}  // namespace

// Escapes the five XML special characters; every other byte, UTF-8 included, passes unchanged.
std::string escaparXml(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

namespace {

// One message: the header and the records [desde, hasta).
std::string mensaje(const Cabecera& cabecera, const std::vector<RegistroAlta>& registros,
                    std::size_t desde, std::size_t hasta) {
  // The root is written by hand because it carries namespace attributes, which Escritor cannot
  // write.
  std::string m = "<sfLR:RegFactuSistemaFacturacion xmlns:sfLR=\"";
  m += kEspacioLR;
  m += "\" xmlns:sf=\"";
  m += kEspacioInformacion;
  m += "\">";
  Escritor e(m);
  e.abrir("Cabecera", "sfLR");
  e.abrir("ObligadoEmision");
  e.texto("NombreRazon", cabecera.obligado.nombreRazon);
  e.texto("NIF", cabecera.obligado.nif);
  e.cerrar("ObligadoEmision");
  // RemisionVoluntaria appears only when the header reports an incident.
  if (cabecera.incidencia) {
    e.abrir("RemisionVoluntaria");
    e.texto("Incidencia", "S");
    e.cerrar("RemisionVoluntaria");
  }
  e.cerrar("Cabecera", "sfLR");
  // Expects desde ≤ hasta ≤ registros.size(); the range is not checked here.
  for (std::size_t i = desde; i < hasta; ++i) {
    e.abrir("RegistroFactura", "sfLR");
    escribirAlta(e, registros[i]);
    e.cerrar("RegistroFactura", "sfLR");
  }
  e.cerrar("RegFactuSistemaFacturacion", "sfLR");
  return m;
}

}  // namespace

std::vector<std::string> mensajesAlta(const ObligadoEmision& obligado,
                                      const std::vector<RegistroAlta>& registros,
                                      std::size_t porMensaje) {
  std::vector<std::string> mensajes;
  // A porMensaje of 0 becomes 1 and one above the cap becomes the cap; e.g. 250 records at 100
  // give three messages of 100, 100 and 50, and no records give no messages; every header is
  // written without an incident.
  porMensaje = std::clamp<std::size_t>(porMensaje, 1, kRegistrosPorMensaje);
  for (std::size_t desde = 0; desde < registros.size(); desde += porMensaje) {
    const std::size_t hasta = std::min(registros.size(), desde + porMensaje);
    mensajes.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                       mensaje({obligado, false}, registros, desde, hasta) + '\n');
  }
  return mensajes;
}

std::string sobreAlta(const Cabecera& cabecera, const std::vector<RegistroAlta>& registros) {
  // Only the first kRegistrosPorMensaje records go into the envelope; any beyond them are not sent
  // by this call.
  const std::size_t hasta = std::min(registros.size(), kRegistrosPorMensaje);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Header/><soapenv:Body>" +
         mensaje(cabecera, registros, 0, hasta) + "</soapenv:Body></soapenv:Envelope>\n";
}

}  // namespace quimbo::verifactu
