/*
 * Checks invoice records before they are sent, and checks a stored chain of them.
 * comprobarRegistro runs every helper in turn; each appends a Spanish message for every rule
 * broken, so the caller gets the whole list at once, and an empty list means the record passed.
 * comprobarCadena walks the stored records in order. It checks each huella against its stored
 * text, the text against the fields, the link to the record before and the order of generation
 * times, and returns only the first break as a Rotura with a 1-based position, which Rotura::texto
 * writes out.
 */
#include "core/verifactu/comprobacion.hpp"

#include <cmath>

#include "core/dinero.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"

namespace quimbo::verifactu {

namespace {

// Characters (code points) of a UTF-8 text, as the schema's lengths count.
std::size_t caracteres(const std::string& s) {
  // Counts the bytes that are not continuation bytes (10xxxxxx): "Ñá" is four bytes and two
  // characters.
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool esHuella(const std::string& h) {
  // The huella must be exactly 64 digits or upper-case A-F; lower-case hex is refused.
  if (h.size() != 64) return false;
  for (char c : h) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The series and number: 1 to 60 printable ASCII characters, none of " ' < > =.
bool numeroAdmitido(const std::string& n) {
  // The length counts bytes, and any byte outside 32..126 is refused, so an accented letter or any
  // other non-ASCII character fails.
  if (n.empty() || n.size() > 60) return false;
  for (char c : n) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b > 126 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '=') {
      return false;
    }
  }
  return true;
}

// Two characters, each an upper-case letter A-Z or a digit.
bool idSistemaAdmitido(const std::string& id) {
  if (id.size() != 2) return false;
  for (char c : id) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// VAT rates the agency admits on a date (days since 1970 at 00:00 UTC):
// 0, 4, 10 and 21 always; 5 from 1-7-2022 to 30-9-2024; 2 and 7.5 from
// 1-10-2024 to 31-12-2024.
bool tipoAdmitido(double tipo, double dia) {
  if (tipo == 0 || tipo == 4 || tipo == 10 || tipo == 21) return true;
  // The bounds are parsed on every call, and the dereferences rely on these fixed texts always
  // parsing.
  const double jul2022 = *leerFechaExpedicion("01-07-2022");
  const double sep2024 = *leerFechaExpedicion("30-09-2024");
  const double oct2024 = *leerFechaExpedicion("01-10-2024");
  const double dic2024 = *leerFechaExpedicion("31-12-2024");
  if (tipo == 5) return dia >= jul2022 && dia <= sep2024;
  if (tipo == 2 || tipo == 7.5) return dia >= oct2024 && dia <= dic2024;
  return false;
}

// Amounts as the XML carries them, so the sums are those the agency makes.
double escrito(double x) {
  // Rounds to cents with redondeoCentimos, then goes through a whole number of cents back to a
  // double, so every figure compared below is the two-decimal value.
  return static_cast<double>(std::llround(redondeoCentimos(x) * 100)) / 100;
}

void comprobarNif(std::vector<std::string>& m, const std::string& nif, const std::string& de) {
  // Only the length after trimming is checked, not which characters the NIF holds.
  if (recortar(nif).size() != 9) m.push_back("El NIF " + de + " debe tener 9 caracteres.");
}

void comprobarNombre(std::vector<std::string>& m, const std::string& nombre,
                     const std::string& de) {
  if (recortar(nombre).empty()) m.push_back("Falta el nombre " + de + ".");
  // The empty check uses the trimmed name, but the length counts the name as given.
  if (caracteres(nombre) > 120) m.push_back("El nombre " + de + " pasa de 120 letras.");
}

void comprobarTipo(std::vector<std::string>& m, const RegistroAlta& r) {
  // Each invoice type has its own rules, and each broken rule adds its own message, so one record
  // can get several.
  if (r.tipoFactura == "F2") {
    if (!r.destinatarios.empty()) m.push_back("Un ticket (F2) no lleva destinatario.");
    if (!r.facturasSustituidas.empty()) {
      m.push_back("Un ticket (F2) no sustituye a otras facturas.");
    }
  } else if (r.tipoFactura == "F3") {
    if (r.destinatarios.empty()) {
      m.push_back(
          "Una factura que sustituye a un ticket (F3) lleva el nombre y el NIF del cliente.");
    }
    for (const auto& d : r.destinatarios) {
      comprobarNombre(m, d.nombreRazon, "del cliente");
      comprobarNif(m, d.nif, "del cliente");
    }
    if (r.facturasSustituidas.empty()) {
      m.push_back("La factura (F3) no dice a qué ticket sustituye.");
    }
    for (const auto& s : r.facturasSustituidas) {
      // Replaced and rectified tickets must have the same issuer NIF as this record.
      if (s.idEmisorFactura != r.idFactura.idEmisorFactura) {
        m.push_back("El ticket sustituido " + s.numSerieFactura + " es de otro NIF.");
      }
      if (!numeroAdmitido(s.numSerieFactura) || !leerFechaExpedicion(s.fechaExpedicionFactura)) {
        m.push_back("El ticket sustituido «" + s.numSerieFactura +
                    "» no tiene un número y una fecha válidos.");
      }
    }
  } else if (r.tipoFactura == "R5") {
    if (!r.destinatarios.empty()) m.push_back("Un abono de ticket (R5) no lleva destinatario.");
    if (!r.facturasSustituidas.empty()) {
      m.push_back("Un abono de ticket (R5) no sustituye a otras facturas.");
    }
    // tipoRectificativa is optional, and an absent one also differs from "I", so it is reported
    // too.
    if (r.tipoRectificativa != "I") {
      m.push_back("Un abono de ticket (R5) rectifica por diferencias (tipo «I»).");
    }
    if (!r.facturasRectificadas || r.facturasRectificadas->empty()) {
      m.push_back("El abono (R5) no dice qué ticket rectifica.");
    } else {
      for (const auto& f : *r.facturasRectificadas) {
        if (f.idEmisorFactura != r.idFactura.idEmisorFactura) {
          m.push_back("El ticket rectificado " + f.numSerieFactura + " es de otro NIF.");
        }
        if (!numeroAdmitido(f.numSerieFactura) || !leerFechaExpedicion(f.fechaExpedicionFactura)) {
          m.push_back("El ticket rectificado «" + f.numSerieFactura +
                      "» no tiene un número y una fecha válidos.");
        }
      }
    }
  } else {
    m.push_back("La caja no hace facturas del tipo «" + r.tipoFactura + "» (solo F2, F3 y R5).");
  }
  // Outside R5, a rectification type or a list of rectified invoices is refused.
  if (r.tipoFactura != "R5" && (r.tipoRectificativa || r.facturasRectificadas)) {
    m.push_back("Solo un abono (R5) rectifica otras facturas.");
  }
}

void comprobarImportes(std::vector<std::string>& m, const RegistroAlta& r, double dia) {
  // When there are more than 12 lines, they are still checked one by one.
  if (r.desglose.empty() || r.desglose.size() > 12) {
    m.push_back("El desglose de IVA debe tener entre 1 y 12 líneas.");
  }
  double cuotas = 0;
  double total = 0;
  for (const auto& d : r.desglose) {
    const std::string tipo = importeTexto(d.tipoImpositivo);
    if (d.impuesto != "01" || d.claveRegimen != "01" || d.calificacionOperacion != "S1") {
      m.push_back("La línea de IVA del " + tipo + " % no es de IVA en régimen general.");
    }
    // The rate is compared after rounding to cents, so 21.001 counts as 21.
    if (!tipoAdmitido(escrito(d.tipoImpositivo), dia)) {
      m.push_back("El IVA del " + tipo + " % no está admitido en la fecha de la factura.");
    }
    const double base = escrito(d.baseImponibleOimporteNoSujeto);
    const double cuota = escrito(d.cuotaRepercutida);
    // A zero base or zero quota matches either sign. Base 10.00 at 21 % expects 2.10, and the
    // quota must lie within kMargenSumas of that.
    const bool mismoSigno = (base < 0) == (cuota < 0) || base == 0 || cuota == 0;
    if (!mismoSigno || std::fabs(cuota - base * d.tipoImpositivo / 100) > kMargenSumas) {
      m.push_back("La cuota del IVA del " + tipo + " % no corresponde a su base.");
    }
    // The sums use the rounded figures, as the agency adds them.
    cuotas += cuota;
    total += base + cuota;
  }
  const double cuotaTotal = escrito(r.cuotaTotal);
  const double importeTotal = escrito(r.importeTotal);
  if (std::fabs(cuotaTotal - cuotas) > kMargenSumas) {
    m.push_back("La cuota total (" + importeTexto(r.cuotaTotal) +
                ") no es la suma de las cuotas (" + importeTexto(cuotas) + ").");
  }
  if (std::fabs(importeTotal - total) > kMargenSumas) {
    m.push_back("El importe total (" + importeTexto(r.importeTotal) +
                ") no es la suma de bases y cuotas (" + importeTexto(total) + ").");
  }
  // The ticket limit is tested on the computed sum of bases and quotas, not on importeTotal.
  if (r.tipoFactura == "F2" && total > kLimiteTicket + kMargenSumas) {
    m.push_back("Un ticket no puede pasar de 3000.00 € (este suma " + importeTexto(total) +
                "): haz una factura.");
  }
  for (double x : {cuotaTotal, importeTotal}) {
    if (std::fabs(x) >= 1e12)
      m.push_back("El importe " + importeTexto(x) + " es demasiado grande.");
  }
}

void comprobarEnlace(std::vector<std::string>& m, const RegistroAlta& r,
                     const RegistroAlta* anterior) {
  // The first record must not link back; any later one must carry exactly the link that enlaceCon
  // builds from the record before it.
  if (anterior == nullptr) {
    if (r.registroAnterior) {
      m.push_back("El registro enlaza con uno anterior (" + r.registroAnterior->numSerieFactura +
                  "), pero es el primero.");
    }
    return;
  }
  if (!r.registroAnterior) {
    m.push_back("El registro dice ser el primero, pero va detrás de " +
                anterior->idFactura.numSerieFactura + ".");
    return;
  }
  // The format and the match are tested separately, so a bad huella can give both messages.
  if (!esHuella(r.registroAnterior->huella)) {
    m.push_back("La huella del registro anterior no son 64 cifras hexadecimales en mayúsculas.");
  }
  if (*r.registroAnterior != enlaceCon(*anterior)) {
    m.push_back("El registro no enlaza con el anterior (" + anterior->idFactura.numSerieFactura +
                ").");
  }
}

}  // namespace

std::vector<std::string> comprobarRegistro(const RegistroAlta& r, const RegistroAlta* anterior,
                                           double ahoraMs) {
  std::vector<std::string> m;
  // Every check runs and appends, and none stops the others.
  comprobarNif(m, r.idFactura.idEmisorFactura, "del emisor");
  comprobarNombre(m, r.nombreRazonEmisor, "del emisor");
  if (!numeroAdmitido(r.idFactura.numSerieFactura)) {
    m.push_back("El número de factura «" + r.idFactura.numSerieFactura +
                "» debe tener de 1 a 60 caracteres sin acentos ni \" ' < > =.");
  }
  const auto dia = leerFechaExpedicion(r.idFactura.fechaExpedicionFactura);
  // At most one date message comes back: unreadable first, then later than today's date at
  // ahoraMs, then earlier than the first date admitted.
  if (!dia) {
    m.push_back("La fecha de expedición «" + r.idFactura.fechaExpedicionFactura +
                "» no es una fecha DD-MM-AAAA.");
  } else if (*dia > *leerFechaExpedicion(fechaExpedicion(ahoraMs))) {
    m.push_back("La fecha de expedición es posterior a hoy.");
  } else if (*dia < *leerFechaExpedicion("28-10-2024")) {
    m.push_back("La fecha de expedición es anterior al 28-10-2024.");
  }
  comprobarTipo(m, r);
  // An unreadable date is taken as day 0, where only the always-admitted rates pass; the date
  // itself was already reported.
  comprobarImportes(m, r, dia.value_or(0));
  comprobarEnlace(m, r, anterior);
  const auto generado = leerFechaHoraHuso(r.fechaHoraHusoGenRegistro);
  // The generation time may trail the clock by any amount, but may lead it only by
  // kAdelantoMaximoMs.
  if (!generado) {
    m.push_back("La hora del registro «" + r.fechaHoraHusoGenRegistro +
                "» no es del tipo 2027-01-31T10:00:00+01:00.");
  } else if (*generado > ahoraMs + kAdelantoMaximoMs) {
    m.push_back("La hora del registro va más de un minuto por delante del reloj.");
  }
  const SistemaInformatico& s = r.sistemaInformatico;
  comprobarNombre(m, s.nombreRazon, "del productor");
  comprobarNif(m, s.nif, "del productor");
  if (!idSistemaAdmitido(s.idSistemaInformatico)) {
    m.push_back("El código del sistema debe ser de dos letras mayúsculas o cifras.");
  }
  if (s.numeroInstalacion.empty()) m.push_back("Falta el número de instalación.");
  // The huella is recomputed from the record's fields, so any field changed after hashing shows up
  // here.
  if (r.huella != huellaDe(cadenaHuella(r))) {
    m.push_back("La huella no corresponde a los datos del registro.");
  }
  return m;
}

std::string Rotura::texto(const std::vector<RegistroAlta>& registros) const {
  std::string s = "Registro " + std::to_string(numero);
  // numero is 1-based; outside 1..size, only the number is printed.
  if (numero >= 1 && numero <= registros.size()) {
    s += " (" + registros[numero - 1].idFactura.numSerieFactura + ")";
  }
  return s + ": " + motivo;
}

std::optional<Rotura> comprobarCadena(const std::vector<RegistroAlta>& registros) {
  std::optional<double> horaAnterior;
  for (std::size_t i = 0; i < registros.size(); ++i) {
    const RegistroAlta& r = registros[i];
    const std::size_t numero = i + 1;
    // The stored text must hash to the stored huella, and the fields must rebuild that same text,
    // so a change to either the text or the fields is caught.
    if (huellaDe(r.cadenaHuella) != r.huella) {
      return Rotura{numero, "su huella no corresponde al texto guardado."};
    }
    if (cadenaHuella(r) != r.cadenaHuella) {
      return Rotura{numero, "sus datos no son los del texto de su huella."};
    }
    // This is the same link rule as in comprobarEnlace, with the record stored just before as the
    // previous one.
    if (i == 0) {
      if (r.registroAnterior) {
        return Rotura{numero, "enlaza con un registro anterior (" +
                                  r.registroAnterior->numSerieFactura + ") que no está."};
      }
    } else {
      const RegistroAlta& anterior = registros[i - 1];
      if (!r.registroAnterior) {
        return Rotura{numero, "dice ser el primero de la cadena, pero va detrás de " +
                                  anterior.idFactura.numSerieFactura + "."};
      }
      if (*r.registroAnterior != enlaceCon(anterior)) {
        return Rotura{numero, "no enlaza con el registro anterior (" +
                                  anterior.idFactura.numSerieFactura + ")."};
      }
    }
    const auto hora = leerFechaHoraHuso(r.fechaHoraHusoGenRegistro);
    if (!hora) return Rotura{numero, "su hora no se puede leer."};
    // Equal times pass; only a time earlier than the previous record's breaks the chain, and the
    // first break found ends the walk.
    if (horaAnterior && *hora < *horaAnterior) {
      return Rotura{numero, "se generó antes que el registro anterior."};
    }
    horaAnterior = hora;
  }
  // No break was found, which is also the result for an empty chain.
  return std::nullopt;
}

}  // namespace quimbo::verifactu
