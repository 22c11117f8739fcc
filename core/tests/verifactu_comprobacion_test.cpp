// The checks the schema does not make: one record against the agency's
// rules for tickets (F2) and invoices replacing them (F3), and a whole chain
// against its fingerprints and links.

#include <gtest/gtest.h>

#include <functional>

#include "core/verifactu/comprobacion.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

using Cambio = std::function<void(RegistroAlta&)>;

// Joins messages with " | " and puts no separator before the first, so an empty list gives "",
// which the cases use for "no problems".
std::string unidos(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " | ") + x;
  return s;
}

// Each case copies the second ticket of a two-record chain, or the F3 invoice, and applies its
// change. It reseals the record unless told not to, then checks it against its predecessor at
// kAhora.
TEST(Comprobacion, UnRegistro) {
  const std::vector<RegistroAlta> v = prueba::cadena(2);
  const RegistroAlta& anterior = v[0];
  // The F3 is built from both tickets of the chain and is checked with v[1] as the record before
  // it.
  const RegistroAlta f3 = prueba::facturaSustitutiva("F/2027/0001", prueba::kAhora, v[0], v[1]);
  const struct {
    const char* caso;  // the agency's rule, where one applies
    bool factura;
    Cambio cambio;
    bool resellar;
    std::string esperado;
  } casos[] = {
      {"ticket correcto", false, [](RegistroAlta&) {}, true, ""},
      {"factura F3 correcta", true, [](RegistroAlta&) {}, true, ""},
      {"3.1.3.13 F2 con destinatario", false,
       [](RegistroAlta& r) {
         r.destinatarios = {{"Ana", "12345678Z"}};
       },
       true, "Un ticket (F2) no lleva destinatario."},
      {"3.1.3.5 F2 que sustituye", false,
       [&](RegistroAlta& r) { r.facturasSustituidas = {anterior.idFactura}; }, true,
       "Un ticket (F2) no sustituye a otras facturas."},
      {"3.1.3.13 F3 sin destinatario", true, [](RegistroAlta& r) { r.destinatarios.clear(); }, true,
       "Una factura que sustituye a un ticket (F3) lleva el nombre y el NIF del cliente."},
      {"F3 con NIF corto y sin nombre", true,
       [](RegistroAlta& r) {
         // A blank name counts as missing and a five-character NIF as short. Both messages come
         // back, joined in that order.
         r.destinatarios = {{" ", "1234Z"}};
       },
       true, "Falta el nombre del cliente. | El NIF del cliente debe tener 9 caracteres."},
      {"F3 sin ticket sustituido", true, [](RegistroAlta& r) { r.facturasSustituidas.clear(); },
       true, "La factura (F3) no dice a qué ticket sustituye."},
      {"F3 que sustituye un ticket de otro NIF", true,
       [](RegistroAlta& r) { r.facturasSustituidas[0].idEmisorFactura = "A00000000"; }, true,
       "El ticket sustituido T/2027/0001 es de otro NIF."},
      {"abono R5 correcto", false,
       [&](RegistroAlta& r) {
         // A valid R5 needs type "I" and the rectified ticket. The next case shows each missing
         // piece reported on its own.
         r.tipoFactura = "R5";
         r.tipoRectificativa = "I";
         r.facturasRectificadas = std::vector<IdFactura>{anterior.idFactura};
       },
       true, ""},
      {"3.1.3.13 R5 con destinatario", false,
       [&](RegistroAlta& r) {
         r.tipoFactura = "R5";
         r.tipoRectificativa = "I";
         r.facturasRectificadas = std::vector<IdFactura>{anterior.idFactura};
         r.destinatarios = {{"Ana", "12345678Z"}};
       },
       true, "Un abono de ticket (R5) no lleva destinatario."},
      {"R5 sin ticket rectificado ni tipo", false, [](RegistroAlta& r) { r.tipoFactura = "R5"; },
       true,
       "Un abono de ticket (R5) rectifica por diferencias (tipo «I»). | El abono (R5) no dice "
       "qué ticket rectifica."},
      {"3.1.3.3 F2 que rectifica", false, [](RegistroAlta& r) { r.tipoRectificativa = "I"; }, true,
       "Solo un abono (R5) rectifica otras facturas."},
      {"tipo de factura ajeno", false, [](RegistroAlta& r) { r.tipoFactura = "F1"; }, true,
       "La caja no hace facturas del tipo «F1» (solo F2, F3 y R5)."},
      {"16 cuota total dentro del margen", false, [](RegistroAlta& r) { r.cuotaTotal += 10; }, true,
       ""},
      {"16 cuota total fuera del margen", false, [](RegistroAlta& r) { r.cuotaTotal += 10.01; },
       true, "La cuota total (12.51) no es la suma de las cuotas (2.50)."},
      {"17 importe total fuera del margen", false, [](RegistroAlta& r) { r.importeTotal -= 10.01; },
       true, "El importe total (12.49) no es la suma de bases y cuotas (22.50)."},
      {"15.8 ticket de 3010,00", false,
       [](RegistroAlta& r) {
         // Base 2487,60 at 21 % is 522,396, kept as 522,40, and the two make 3010,00. That passes
         // while 3010,01 fails, so the check accepts up to 10 above the 3000,00 its message names,
         // the same allowance the total checks show (+10 passes, +10,01 fails).
         r.desglose = {{"01", "01", "S1", 21, 2487.60, 522.40}};
         r.cuotaTotal = 522.40;
         r.importeTotal = 3010.00;
       },
       true, ""},
      {"15.8 ticket de 3010,01", false,
       [](RegistroAlta& r) {
         r.desglose = {{"01", "01", "S1", 21, 2487.61, 522.40}};
         r.cuotaTotal = 522.40;
         r.importeTotal = 3010.01;
       },
       true, "Un ticket no puede pasar de 3000.00 € (este suma 3010.01): haz una factura."},
      {"15.1 tipo no admitido", false, [](RegistroAlta& r) { r.desglose[1].tipoImpositivo = 7; },
       true, "El IVA del 7.00 % no está admitido en la fecha de la factura."},
      {"15.1 el 5 % ya no vale en 2027", false,
       [](RegistroAlta& r) { r.desglose[1].tipoImpositivo = 5; }, true,
       "El IVA del 5.00 % no está admitido en la fecha de la factura."},
      {"15.1 otro impuesto", false, [](RegistroAlta& r) { r.desglose[0].impuesto = "03"; }, true,
       "La línea de IVA del 4.00 % no es de IVA en régimen general."},
      {"15.7 cuota que no es de su base", false,
       [](RegistroAlta& r) {
         // The 21 % line's base is 10 (its correct quota, 2,10, plus the 4 % line's 0,40 make the
         // 2,50 total). The totals are kept consistent, 0,40 + 12,11 = 12,51 and 20 + 12,51 =
         // 32,51, so only the quota-against-base rule fires.
         r.desglose[1].cuotaRepercutida = 12.11;
         r.cuotaTotal = 12.51;
         r.importeTotal = 32.51;
       },
       true, "La cuota del IVA del 21.00 % no corresponde a su base."},
      {"15.7 cuota de otro signo", false,
       [](RegistroAlta& r) {
         // −2,10 has the right size but the wrong sign. The totals 0,40 − 2,10 = −1,70 and 20 −
         // 1,70 = 18,30 keep the sums right, so the same line rule fires.
         r.desglose[1].cuotaRepercutida = -2.10;
         r.cuotaTotal = -1.70;
         r.importeTotal = 18.30;
       },
       true, "La cuota del IVA del 21.00 % no corresponde a su base."},
      {"desglose vacío", false,
       [](RegistroAlta& r) {
         // Zeroing both totals keeps the sum checks quiet, leaving only the line-count rule.
         r.desglose.clear();
         r.cuotaTotal = 0;
         r.importeTotal = 0;
       },
       true, "El desglose de IVA debe tener entre 1 y 12 líneas."},
      {"20 un minuto por delante", false,
       [](RegistroAlta& r) { r.fechaHoraHusoGenRegistro = fechaHoraHuso(prueba::kAhora + 60000); },
       true, ""},
      {"20 más de un minuto por delante", false,
       [](RegistroAlta& r) { r.fechaHoraHusoGenRegistro = fechaHoraHuso(prueba::kAhora + 61000); },
       true, "La hora del registro va más de un minuto por delante del reloj."},
      {"hora ilegible", false,
       [](RegistroAlta& r) { r.fechaHoraHusoGenRegistro = "2027-01-15T10:00:00Z"; }, true,
       "La hora del registro «2027-01-15T10:00:00Z» no es del tipo 2027-01-31T10:00:00+01:00."},
      {"primer registro detrás de otro", false, [](RegistroAlta& r) { r.registroAnterior.reset(); },
       true, "El registro dice ser el primero, pero va detrás de T/2027/0001."},
      {"enlace con otra huella", false,
       [](RegistroAlta& r) {
         // Swaps the first character of the stored previous hash between 'A' and 'B'. It always
         // differs and stays uppercase hex, so only the link message appears.
         r.registroAnterior->huella[0] = r.registroAnterior->huella[0] == 'A' ? 'B' : 'A';
       },
       true, "El registro no enlaza con el anterior (T/2027/0001)."},
      {"18 huella anterior en minúsculas", false,
       [](RegistroAlta& r) { r.registroAnterior->huella = std::string(64, 'a'); }, true,
       "La huella del registro anterior no son 64 cifras hexadecimales en mayúsculas. | "
       "El registro no enlaza con el anterior (T/2027/0001)."},
      {"23 huella que no es de sus datos", false, [](RegistroAlta& r) { r.importeTotal = 22.51; },
       false, "La huella no corresponde a los datos del registro."},
      {"3.1.3.1 número con =", false,
       [](RegistroAlta& r) { r.idFactura.numSerieFactura = "T=2027"; }, true,
       "El número de factura «T=2027» debe tener de 1 a 60 caracteres sin acentos ni \" ' < > =."},
      {"3.1.3.1 número con Ñ", false, [](RegistroAlta& r) { r.idFactura.numSerieFactura = "Ñ1"; },
       true,
       "El número de factura «Ñ1» debe tener de 1 a 60 caracteres sin acentos ni \" ' < > =."},
      {"3.1.3.1 fecha de mañana", false,
       [](RegistroAlta& r) { r.idFactura.fechaExpedicionFactura = "16-01-2027"; }, true,
       "La fecha de expedición es posterior a hoy."},
      {"3.1.3.1 fecha anterior a la orden", false,
       [](RegistroAlta& r) { r.idFactura.fechaExpedicionFactura = "27-10-2024"; }, true,
       "La fecha de expedición es anterior al 28-10-2024."},
      {"3.1.5 código de sistema", false,
       [](RegistroAlta& r) { r.sistemaInformatico.idSistemaInformatico = "q1"; }, true,
       "El código del sistema debe ser de dos letras mayúsculas o cifras."},
      {"nombre del emisor largo", false,
       [](RegistroAlta& r) { r.nombreRazonEmisor = std::string(121, 'x'); }, true,
       "El nombre del emisor pasa de 120 letras."},
  };
  // Cases with resellar false keep the old hash, which lets the hash check see the changed total.
  for (const auto& c : casos) {
    RegistroAlta r = c.factura ? f3 : v[1];
    c.cambio(r);
    if (c.resellar) sellar(r);
    // The F3 follows v[1]; tickets follow v[0].
    const RegistroAlta* antes = c.factura ? &v[1] : &anterior;
    EXPECT_EQ(unidos(comprobarRegistro(r, antes, prueba::kAhora)), c.esperado) << c.caso;
  }
  // 120 letters with accents are 120, not their UTF-8 bytes.
  RegistroAlta acentos = v[1];
  acentos.nombreRazonEmisor.clear();
  // "ñ" takes two bytes in UTF-8, so these 120 letters are 240 bytes, and passing shows the limit
  // counts characters.
  for (int i = 0; i < 120; ++i) acentos.nombreRazonEmisor += "ñ";
  sellar(acentos);
  EXPECT_EQ(unidos(comprobarRegistro(acentos, &anterior, prueba::kAhora)), "");
  // v[0] is a first record with no predecessor and passes. v[1] carries a link, so checking it as
  // first gives the opposite message to the "primer registro" case.
  EXPECT_EQ(unidos(comprobarRegistro(v[0], nullptr, prueba::kAhora)), "");
  EXPECT_EQ(unidos(comprobarRegistro(v[1], nullptr, prueba::kAhora)),
            "El registro enlaza con uno anterior (T/2027/0001), pero es el primero.");
}

// Relinks and reseals the records from `desde` on, as if made that way.
void reencadenar(std::vector<RegistroAlta>& v, std::size_t desde) {
  for (std::size_t i = desde; i < v.size(); ++i) {
    // Each link is taken from the predecessor as it is at that moment, after any resealing earlier
    // in the loop, so changes carry forward. Record 0 keeps whatever link it has.
    if (i > 0) v[i].registroAnterior = enlaceCon(v[i - 1]);
    sellar(v[i]);
  }
}

// Each case changes a fresh five-record chain. An intact or empty chain gives no break; otherwise
// the first break comes back with its 1-based position (v[2] changed gives 3) and a message.
TEST(Comprobacion, LaCadena) {
  using Cambios = std::function<void(std::vector<RegistroAlta>&)>;
  const struct {
    const char* caso;
    Cambios cambio;
    std::optional<Rotura> esperado;
  } casos[] = {
      {"entera", [](auto&) {}, std::nullopt},
      {"vacía", [](auto& v) { v.clear(); }, std::nullopt},
      {"importe cambiado sin resellar", [](auto& v) { v[2].importeTotal = 0.01; },
       Rotura{3, "sus datos no son los del texto de su huella."}},
      {"texto guardado cambiado",
       [](auto& v) { v[1].cadenaHuella.replace(v[1].cadenaHuella.find("22.50"), 5, "2.50"); },
       Rotura{2, "su huella no corresponde al texto guardado."}},
      {"texto y huella rehechos a la vez",
       [](auto& v) {
         // Recomputing the hash from the edited text makes hash and text agree, so the break is
         // found by comparing the record's fields with its text.
         v[1].cadenaHuella.replace(v[1].cadenaHuella.find("22.50"), 5, "2.50");
         v[1].huella = huellaDe(v[1].cadenaHuella);
       },
       Rotura{2, "sus datos no son los del texto de su huella."}},
      {"registro rehecho entero",
       [](auto& v) {
         // Resealed with new data, v[3] gets a new hash, so v[4]'s stored link no longer matches,
         // and the break is at position 5 naming T/2027/0004.
         v[3].importeTotal = 1;
         sellar(v[3]);
       },
       Rotura{5, "no enlaza con el registro anterior (T/2027/0004)."}},
      {"uno que dice ser el primero",
       [](auto& v) {
         // v[2] claims to be first, and the records after it are relinked, so its claim is the
         // only break.
         v[2].registroAnterior.reset();
         sellar(v[2]);
         reencadenar(v, 3);
       },
       Rotura{3, "dice ser el primero de la cadena, pero va detrás de T/2027/0002."}},
      {"falta uno", [](auto& v) { v.erase(v.begin() + 1); },
       Rotura{2, "no enlaza con el registro anterior (T/2027/0001)."}},
      {"dos cambiados de orden", [](auto& v) { std::swap(v[1], v[2]); },
       Rotura{2, "no enlaza con el registro anterior (T/2027/0001)."}},
      {"falta el primero", [](auto& v) { v.erase(v.begin()); },
       Rotura{1, "enlaza con un registro anterior (T/2027/0001) que no está."}},
      {"hora hacia atrás",
       [](auto& v) {
         // v[3] takes v[1]'s time and is relinked from there, so hashes and links hold and only
         // the time order fails, at position 4.
         v[3].fechaHoraHusoGenRegistro = v[1].fechaHoraHusoGenRegistro;
         reencadenar(v, 3);
       },
       Rotura{4, "se generó antes que el registro anterior."}},
  };
  for (const auto& c : casos) {
    std::vector<RegistroAlta> v = prueba::cadena(5);
    c.cambio(v);
    EXPECT_EQ(comprobarCadena(v), c.esperado) << c.caso;
  }
  std::vector<RegistroAlta> v = prueba::cadena(5);
  v[2].importeTotal = 0.01;
  // texto combines the position, that record's invoice number read from v, and the message.
  EXPECT_EQ(comprobarCadena(v)->texto(v),
            "Registro 3 (T/2027/0003): sus datos no son los del texto de su huella.");
}

}  // namespace
}  // namespace quimbo::verifactu
