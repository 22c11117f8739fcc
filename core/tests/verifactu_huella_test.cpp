// The record's fingerprint: the agency's three worked examples, the text of
// the till's own records field by field, the amount and time texts it is
// made of, and the record stored and read back.

#include <gtest/gtest.h>

#include "core/campos.hpp"
#include "core/fecha.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/sistema.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

// The agency's first two examples as records: invoice F1 of 123,45 €.
RegistroAlta ejemplo(const char* numero, const char* hora, const char* huellaAnterior) {
  RegistroAlta r;
  r.idFactura = {"89890001K", numero, "01-01-2024"};
  r.tipoFactura = "F1";
  r.cuotaTotal = 12.35;
  r.importeTotal = 123.45;
  if (*huellaAnterior)
    r.registroAnterior = RegistroAnterior{"89890001K", "x", "01-01-2024", huellaAnterior};
  r.fechaHoraHusoGenRegistro = hora;
  return r;
}

TEST(Huella, EjemplosDeLaAgencia) {
  RegistroAlta primero = ejemplo("12345678/G33", "2024-01-01T19:20:30+01:00", "");
  // sellar fills both cadenaHuella and huella; the amounts come out with two decimals, 12.35 and
  // 123.45, and the fields in a fixed order joined by "&".
  sellar(primero);
  EXPECT_EQ(primero.cadenaHuella,
            "IDEmisorFactura=89890001K&NumSerieFactura=12345678/G33&FechaExpedicionFactura=01-01-"
            "2024&TipoFactura=F1&CuotaTotal=12.35&ImporteTotal=123.45&Huella=&"
            "FechaHoraHusoGenRegistro=2024-01-01T19:20:30+01:00");
  EXPECT_EQ(primero.huella, "3C464DAF61ACB827C65FDA19F352A4E3BDC2C640E9E9FC4CC058073F38F12F60");

  // The second record chains on the first by taking its fingerprint; c_str stays valid because
  // primero outlives the call.
  RegistroAlta segundo =
      ejemplo("12345679/G34", "2024-01-01T19:20:35+01:00", primero.huella.c_str());
  sellar(segundo);
  EXPECT_EQ(segundo.huella, "F7B94CFD8924EDFF273501B01EE5153E4CE8F259766F88CF6ACB8935802A2B97");

  // The annulment's text uses the "…Anulada" field names and has no type or amount fields, only
  // issuer, number, date, previous fingerprint and time.
  const DatosAnulacion anulacion{"89890001K", "12345679/G34", "01-01-2024", segundo.huella,
                                 "2024-01-01T19:20:40+01:00"};
  EXPECT_EQ(cadenaHuella(anulacion),
            "IDEmisorFacturaAnulada=89890001K&NumSerieFacturaAnulada=12345679/G34&"
            "FechaExpedicionFacturaAnulada=01-01-2024&Huella="
            "F7B94CFD8924EDFF273501B01EE5153E4CE8F259766F88CF6ACB8935802A2B97&"
            "FechaHoraHusoGenRegistro=2024-01-01T19:20:40+01:00");
  // huellaDe hashes any text directly, so the annulment's fingerprint is checked without building
  // a record.
  EXPECT_EQ(huellaDe(cadenaHuella(anulacion)),
            "177547C0D57AC74748561D054A9CEC14B4C4EA23D1BEFD6F2E69E3A388F90C68");
}

TEST(Huella, TextoDeLosRegistrosDeLaCaja) {
  const RegistroAlta t1 = prueba::ticket("T/2027/0001", prueba::kAhora);
  RegistroAlta conEspacios = t1;
  // Leading and trailing spaces are trimmed from the values, so this case expects exactly the same
  // text as the first ticket.
  conEspacios.idFactura.numSerieFactura = "  T/2027/0001 ";
  conEspacios.idFactura.idEmisorFactura = " B12345674";
  RegistroAlta negativo = t1;
  negativo.cuotaTotal = -2.5;
  // Amounts are rounded to two decimals with the sign kept: -22.504 becomes "-22.50".
  negativo.importeTotal = -22.504;
  const RegistroAlta t2 = prueba::ticket("T/2027/0002", prueba::kAhora + 1000, &t1);
  // The replacing invoice copies t1's amounts, takes type F3 and chains after t2, so its text
  // carries t2's fingerprint.
  const RegistroAlta f1 = prueba::facturaSustitutiva("F/2027/0001", prueba::kAhora + 2000, t1, t2);
  const struct {
    const char* caso;
    RegistroAlta registro;
    std::string cadena;
  } casos[] = {
      {"primer ticket", t1,
       "IDEmisorFactura=B12345674&NumSerieFactura=T/2027/0001&FechaExpedicionFactura=15-01-2027&"
       "TipoFactura=F2&CuotaTotal=2.50&ImporteTotal=22.50&Huella=&"
       "FechaHoraHusoGenRegistro=2027-01-15T10:00:00+01:00"},
      {"valores recortados", conEspacios,
       "IDEmisorFactura=B12345674&NumSerieFactura=T/2027/0001&FechaExpedicionFactura=15-01-2027&"
       "TipoFactura=F2&CuotaTotal=2.50&ImporteTotal=22.50&Huella=&"
       "FechaHoraHusoGenRegistro=2027-01-15T10:00:00+01:00"},
      {"importes negativos", negativo,
       "IDEmisorFactura=B12345674&NumSerieFactura=T/2027/0001&FechaExpedicionFactura=15-01-2027&"
       "TipoFactura=F2&CuotaTotal=-2.50&ImporteTotal=-22.50&Huella=&"
       "FechaHoraHusoGenRegistro=2027-01-15T10:00:00+01:00"},
      {"segundo, enlazado", t2,
       "IDEmisorFactura=B12345674&NumSerieFactura=T/2027/0002&FechaExpedicionFactura=15-01-2027&"
       "TipoFactura=F2&CuotaTotal=2.50&ImporteTotal=22.50&Huella=" +
           t1.huella + "&FechaHoraHusoGenRegistro=2027-01-15T10:00:01+01:00"},
      {"factura que sustituye", f1,
       "IDEmisorFactura=B12345674&NumSerieFactura=F/2027/0001&FechaExpedicionFactura=15-01-2027&"
       "TipoFactura=F3&CuotaTotal=2.50&ImporteTotal=22.50&Huella=" +
           t2.huella + "&FechaHoraHusoGenRegistro=2027-01-15T10:00:02+01:00"},
  };
  // Each text must match exactly, and its hash must be 64 upper-case hexadecimal digits;
  // lower-case digits would fail the find_first_not_of check.
  for (const auto& c : casos) {
    EXPECT_EQ(cadenaHuella(c.registro), c.cadena) << c.caso;
    const std::string h = huellaDe(c.cadena);
    EXPECT_EQ(h.size(), 64u) << c.caso;
    EXPECT_EQ(h.find_first_not_of("0123456789ABCDEF"), std::string::npos) << c.caso;
  }
  // The sealed record stores the same text and hash that the free functions give, so sellar and
  // cadenaHuella cannot drift apart.
  EXPECT_EQ(t1.cadenaHuella, casos[0].cadena);
  EXPECT_EQ(t1.huella, huellaDe(casos[0].cadena));
}

TEST(Huella, TextoDeLosImportes) {
  const struct {
    double importe;
    const char* texto;
  } casos[] = {
      {12.35, "12.35"},
      {-3.1, "-3.10"},
      {0, "0.00"},
      {-0.0, "0.00"},
      {-0.004, "0.00"},
      {1.005, "1.01"},
      {10.075, "10.07"},
      {1.575, "1.58"},
      {-1.005, "-1.00"},
      {3000, "3000.00"},
      {0.1 + 0.2, "0.30"},
      {241.4, "241.40"},
      {999999999999.99, "999999999999.99"},
      {7.5, "7.50"},
  };
  for (const auto& c : casos) EXPECT_EQ(importeTexto(c.importe), c.texto) << c.importe;
}

// Each UTC instant must give the local time with its offset, the issue date in Madrid, and back
// the same instant.
TEST(Huella, HoraConSuDesfaseYFechaPeninsular) {
  const struct {
    const char* utc;
    const char* fechaHora;
    const char* fecha;
  } casos[] = {
      // Winter, and the last hour of a day that is already the next in Madrid.
      {"2027-01-15T09:00:00.000Z", "2027-01-15T10:00:00+01:00", "15-01-2027"},
      {"2026-12-31T23:30:00.999Z", "2027-01-01T00:30:00+01:00", "01-01-2027"},
      // Last Sunday of March 2027 is the 28th: summer from 01:00 UTC.
      {"2027-03-28T00:59:59.999Z", "2027-03-28T01:59:59+01:00", "28-03-2027"},
      {"2027-03-28T01:00:00.000Z", "2027-03-28T03:00:00+02:00", "28-03-2027"},
      {"2027-07-31T22:30:00.000Z", "2027-08-01T00:30:00+02:00", "01-08-2027"},
      // Last Sunday of October 2027 is the 31st: winter again from 01:00 UTC.
      {"2027-10-31T00:59:59.000Z", "2027-10-31T02:59:59+02:00", "31-10-2027"},
      {"2027-10-31T01:00:00.000Z", "2027-10-31T02:00:00+01:00", "31-10-2027"},
      {"2026-03-29T01:00:00.000Z", "2026-03-29T03:00:00+02:00", "29-03-2026"},
      {"2026-10-25T00:59:59.000Z", "2026-10-25T02:59:59+02:00", "25-10-2026"},
  };
  for (const auto& c : casos) {
    const double ms = *leerIso(c.utc);
    EXPECT_EQ(fechaHoraHuso(ms), c.fechaHora) << c.utc;
    EXPECT_EQ(fechaExpedicion(ms), c.fecha) << c.utc;
    // Reading back drops the milliseconds: .999 s floors to the whole second, hence floor(ms /
    // 1000) * 1000.
    EXPECT_EQ(leerFechaHoraHuso(c.fechaHora), std::floor(ms / 1000) * 1000) << c.utc;
  }
  // The second argument is an offset in minutes: 09:00 UTC minus 150 minutes is 06:30 at -02:30.
  EXPECT_EQ(fechaHoraHuso(*leerIso("2027-01-15T09:00:00.000Z"), -150), "2027-01-15T06:30:00-02:30");
  // Rejected in turn: an empty text, Z instead of an offset, 30 February, a space instead of T,
  // and hour 24.
  for (const char* malo : {"", "2027-01-15T10:00:00Z", "2027-02-30T10:00:00+01:00",
                           "2027-01-15 10:00:00+01:00", "2027-01-15T24:00:00+01:00"}) {
    EXPECT_FALSE(leerFechaHoraHuso(malo)) << malo;
  }
  // 2027 is not a leap year and 2028 is, so only the latter has a 29 February.
  EXPECT_FALSE(leerFechaExpedicion("29-02-2027"));
  EXPECT_TRUE(leerFechaExpedicion("29-02-2028"));
}

TEST(Huella, ElRegistroSeGuardaYSeLeeIgual) {
  const std::vector<RegistroAlta> v = prueba::cadena(2);
  const RegistroAlta f = prueba::facturaSustitutiva("F/2027/0001", prueba::kAhora, v[0], v[1]);
  for (const RegistroAlta& r : {v[0], v[1], f}) {
    Json j = aJson(r);
    // The JSON has a "registroAnterior" key only for a chained record, never for the first.
    EXPECT_EQ(j.contains("registroAnterior"), !r.primerRegistro());
    Resultado<RegistroAlta> leido = leerRegistro<RegistroAlta>(j);
    ASSERT_TRUE(leido.ok()) << leido.mensaje();
    // The record read back must equal the stored one field for field, through RegistroAlta's
    // operator==.
    EXPECT_EQ(leido.valor(), r) << r.idFactura.numSerieFactura;
  }
  Json sinHuella = aJson(v[0]);
  sinHuella.erase("huella");
  // A missing "huella" is an error, and its message names the field.
  EXPECT_EQ(leerRegistro<RegistroAlta>(sinHuella).mensaje(), "no tiene «huella»");
}

TEST(Huella, SistemaDeLaCaja) {
  // The argument becomes numeroInstalacion unchanged; name, NIF and version come from the build's
  // macros.
  const SistemaInformatico s = sistemaQuimbo("20270101100000");
  EXPECT_EQ(s.nombreRazon, QUIMBO_PRODUCTOR_NOMBRE);
  EXPECT_EQ(s.nif, QUIMBO_PRODUCTOR_NIF);
  EXPECT_EQ(s.version, QUIMBO_VERSION);
  EXPECT_EQ(s.nombreSistemaInformatico, "Quimbo");
  EXPECT_EQ(s.idSistemaInformatico.size(), 2u);
  EXPECT_EQ(s.numeroInstalacion, "20270101100000");
  EXPECT_EQ(s.tipoUsoPosibleSoloVerifactu, "S");
  EXPECT_EQ(s.tipoUsoPosibleMultiOT, "N");
  EXPECT_EQ(s.indicadorMultiplesOT, "N");
}

}  // namespace
}  // namespace quimbo::verifactu
