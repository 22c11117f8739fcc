#pragma once
// The invoicing record ("registro de facturación de alta") that the till
// makes for every ticket (TipoFactura F2, a simplified invoice) and every
// invoice that replaces a ticket (F3), in VERI*FACTU mode. Field names are
// the tax agency's, in lower camel case; each record is described once
// (campos.hpp) so that it can be stored and read back like the shop's other
// records.
//
// Amounts are euros held as doubles, like every amount of the core; they
// reach the XML message and the fingerprint text only through importeTexto
// (formato.hpp), so the same record always gives the same text. The record
// also keeps the exact text it was fingerprinted from (`cadenaHuella`), so a
// stored chain can be checked against both its fields and its text.
//
// This form is stored: change it only with a migration.

#include <optional>
#include <string>
#include <vector>

#include "core/campos.hpp"

namespace quimbo::verifactu {

// Identifies one invoice: issuer's NIF, series and number, issue date
// (DD-MM-AAAA). Also the shape of each entry of FacturasSustituidas.
struct IdFactura {
  static constexpr const char* kTipo = "IdFactura";
  std::string idEmisorFactura;
  std::string numSerieFactura;
  std::string fechaExpedicionFactura;
  bool operator==(const IdFactura&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("idEmisorFactura", s.idEmisorFactura, Falta::kError);
    v("numSerieFactura", s.numSerieFactura, Falta::kError);
    v("fechaExpedicionFactura", s.fechaExpedicionFactura, Falta::kError);
  }
};

// The customer of an F3 invoice: legal name and Spanish NIF.
struct Destinatario {
  static constexpr const char* kTipo = "Destinatario";
  std::string nombreRazon;
  std::string nif;
  bool operator==(const Destinatario&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombreRazon", s.nombreRazon, Falta::kError);
    v("nif", s.nif, Falta::kError);
  }
};

// One line of the VAT breakdown: one rate, its base and its quota. The
// shop's sales are all VAT (Impuesto 01), general regime (ClaveRegimen 01),
// subject and not exempt (CalificacionOperacion S1).
struct DetalleDesglose {
  static constexpr const char* kTipo = "DetalleDesglose";
  std::string impuesto = "01";
  std::string claveRegimen = "01";
  std::string calificacionOperacion = "S1";
  double tipoImpositivo = 0;
  double baseImponibleOimporteNoSujeto = 0;
  double cuotaRepercutida = 0;
  bool operator==(const DetalleDesglose&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("impuesto", s.impuesto, Falta::kPorDefecto);
    v("claveRegimen", s.claveRegimen, Falta::kPorDefecto);
    v("calificacionOperacion", s.calificacionOperacion, Falta::kPorDefecto);
    v("tipoImpositivo", s.tipoImpositivo, Falta::kError);
    v("baseImponibleOimporteNoSujeto", s.baseImponibleOimporteNoSujeto, Falta::kError);
    v("cuotaRepercutida", s.cuotaRepercutida, Falta::kError);
  }
};

// The link to the record made just before: its invoice and its Huella.
struct RegistroAnterior {
  static constexpr const char* kTipo = "RegistroAnterior";
  std::string idEmisorFactura;
  std::string numSerieFactura;
  std::string fechaExpedicionFactura;
  std::string huella;
  bool operator==(const RegistroAnterior&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("idEmisorFactura", s.idEmisorFactura, Falta::kError);
    v("numSerieFactura", s.numSerieFactura, Falta::kError);
    v("fechaExpedicionFactura", s.fechaExpedicionFactura, Falta::kError);
    v("huella", s.huella, Falta::kError);
  }
};

// The invoicing system that made the record: its producer, the product and
// this installation. sistema.hpp gives the till's own.
struct SistemaInformatico {
  static constexpr const char* kTipo = "SistemaInformatico";
  std::string nombreRazon;  // the producer
  std::string nif;          // the producer's
  std::string nombreSistemaInformatico;
  std::string idSistemaInformatico;  // two characters, A-Z (not Ñ) or 0-9
  std::string version;
  std::string numeroInstalacion;  // never repeated, kept across upgrades
  std::string tipoUsoPosibleSoloVerifactu = "S";
  std::string tipoUsoPosibleMultiOT = "N";
  std::string indicadorMultiplesOT = "N";
  bool operator==(const SistemaInformatico&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombreRazon", s.nombreRazon, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("nombreSistemaInformatico", s.nombreSistemaInformatico, Falta::kError);
    v("idSistemaInformatico", s.idSistemaInformatico, Falta::kError);
    v("version", s.version, Falta::kError);
    v("numeroInstalacion", s.numeroInstalacion, Falta::kError);
    v("tipoUsoPosibleSoloVerifactu", s.tipoUsoPosibleSoloVerifactu, Falta::kPorDefecto);
    v("tipoUsoPosibleMultiOT", s.tipoUsoPosibleMultiOT, Falta::kPorDefecto);
    v("indicadorMultiplesOT", s.indicadorMultiplesOT, Falta::kPorDefecto);
  }
};

// One registration record. `registroAnterior` absent means the chain's first
// record (Encadenamiento/PrimerRegistro "S").
struct RegistroAlta {
  static constexpr const char* kTipo = "RegistroAlta";
  std::string idVersion = "1.0";
  IdFactura idFactura;
  std::string nombreRazonEmisor;
  // A record that corrects one of the same invoice sent before carries "S";
  // when the agency rejected that one, RechazoPrevio "X" as well.
  std::optional<std::string> subsanacion;
  std::optional<std::string> rechazoPrevio;
  // "F2" ticket, "F3" invoice replacing tickets (or a credit note), "R5"
  // credit note of a ticket.
  std::string tipoFactura;
  std::optional<std::string> tipoRectificativa;                // R5 only: "I", by differences
  std::optional<std::vector<IdFactura>> facturasRectificadas;  // R5 only
  std::vector<IdFactura> facturasSustituidas;                  // F3 only
  std::string descripcionOperacion;
  std::vector<Destinatario> destinatarios;  // F3 only (never on F2 or R5)
  std::vector<DetalleDesglose> desglose;
  double cuotaTotal = 0;
  double importeTotal = 0;
  std::optional<RegistroAnterior> registroAnterior;
  SistemaInformatico sistemaInformatico;
  std::string fechaHoraHusoGenRegistro;  // 2027-01-31T10:00:00+01:00
  std::string tipoHuella = "01";         // SHA-256
  std::string huella;                    // 64 upper-case hex digits
  std::string cadenaHuella;              // the exact text the huella is of
  Json otros;
  bool operator==(const RegistroAlta&) const = default;

  [[nodiscard]] bool primerRegistro() const { return !registroAnterior.has_value(); }

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("idVersion", s.idVersion, Falta::kPorDefecto);
    v("idFactura", s.idFactura, Falta::kError);
    v("nombreRazonEmisor", s.nombreRazonEmisor, Falta::kError);
    v("subsanacion", s.subsanacion, Falta::kOmitir);
    v("rechazoPrevio", s.rechazoPrevio, Falta::kOmitir);
    v("tipoFactura", s.tipoFactura, Falta::kError);
    v("tipoRectificativa", s.tipoRectificativa, Falta::kOmitir);
    v("facturasRectificadas", s.facturasRectificadas, Falta::kOmitir);
    v("facturasSustituidas", s.facturasSustituidas, Falta::kPorDefecto);
    v("descripcionOperacion", s.descripcionOperacion, Falta::kPorDefecto);
    v("destinatarios", s.destinatarios, Falta::kPorDefecto);
    v("desglose", s.desglose, Falta::kError);
    v("cuotaTotal", s.cuotaTotal, Falta::kError);
    v("importeTotal", s.importeTotal, Falta::kError);
    v("registroAnterior", s.registroAnterior, Falta::kOmitir);
    v("sistemaInformatico", s.sistemaInformatico, Falta::kError);
    v("fechaHoraHusoGenRegistro", s.fechaHoraHusoGenRegistro, Falta::kError);
    v("tipoHuella", s.tipoHuella, Falta::kPorDefecto);
    v("huella", s.huella, Falta::kError);
    v("cadenaHuella", s.cadenaHuella, Falta::kError);
  }
};

// What the fingerprint of a cancellation record ("registro de anulación")
// is made of. The till makes none yet; the text is here so that the chain
// rule is held against all three of the agency's worked examples.
struct DatosAnulacion {
  std::string idEmisorFacturaAnulada;
  std::string numSerieFacturaAnulada;
  std::string fechaExpedicionFacturaAnulada;
  std::string huellaAnterior;  // empty for the chain's first record
  std::string fechaHoraHusoGenRegistro;
};

}  // namespace quimbo::verifactu
