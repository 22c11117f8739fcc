// The submission message: generated messages for a table of records are
// valid against the agency's schemas (xmllint, offline, through the copies
// in datos/verifactu/), text is escaped, and long lists are split.

#include <gtest/gtest.h>

#include <string>

#include "core/verifactu/mensaje.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

using prueba::Validacion;
using prueba::validar;

// Counts overlapping occurrences too, because each search restarts one past the last match.
std::size_t veces(const std::string& s, const std::string& trozo) {
  std::size_t n = 0;
  for (auto i = s.find(trozo); i != std::string::npos; i = s.find(trozo, i + 1)) ++n;
  return n;
}

const ObligadoEmision kObligado{"Ultramarinos Pilar S.L.", prueba::kNifTienda};

// Every case must fit in one message, pass xmllint against the schemas, and hold one RegistroAlta
// per record.
TEST(Mensaje, ValidoSegunLosEsquemasDeLaAgencia) {
  const std::vector<RegistroAlta> tickets = prueba::cadena(2);
  RegistroAlta nombreRaro = prueba::ticket("T/2027/0003", prueba::kAhora, &tickets[1]);
  // Carries all five characters XML must escape: ", &, <, > and '.
  nombreRaro.nombreRazonEmisor = "Droguería \"La Estrella\" & <Hijos> d'Ana";
  nombreRaro.descripcionOperacion = "Venta <mostrador> & 'móvil'";
  sellar(nombreRaro);
  RegistroAlta tresTipos = prueba::ticket("T/2027/0004", prueba::kAhora, &nombreRaro);
  // Three rates with their base and tax, 0.04 + 0.20 + 0.63 = 0.87 tax and 6.00 + 0.87 = 6.87
  // total.
  tresTipos.desglose = {{"01", "01", "S1", 4, 1.00, 0.04},
                        {"01", "01", "S1", 10, 2.00, 0.20},
                        {"01", "01", "S1", 21, 3.00, 0.63}};
  tresTipos.cuotaTotal = 0.87;
  tresTipos.importeTotal = 6.87;
  // Resealed after changing the amounts, which are part of the text, so the fingerprint matches
  // and devolucion chains on the new one.
  sellar(tresTipos);
  RegistroAlta devolucion = prueba::ticket("T/2027/0005", prueba::kAhora, &tresTipos);
  devolucion.desglose = {{"01", "01", "S1", 21, -2.56, -0.54}};
  devolucion.cuotaTotal = -0.54;
  devolucion.importeTotal = -3.10;
  sellar(devolucion);
  const RegistroAlta factura =
      prueba::facturaSustitutiva("F/2027/0001", prueba::kAhora, tickets[0], devolucion);

  const struct {
    const char* caso;
    std::vector<RegistroAlta> registros;
  } casos[] = {
      {"primer-registro", {tickets[0]}},
      {"ticket-enlazado", {tickets[1]}},
      {"nombre-con-signos", {nombreRaro}},
      {"tres-tipos", {tresTipos}},
      {"importes-negativos", {devolucion}},
      {"factura-f3", {factura}},
      {"todos", {tickets[0], tickets[1], nombreRaro, tresTipos, devolucion, factura}},
  };
  for (const auto& c : casos) {
    const std::vector<std::string> m = mensajesAlta(kObligado, c.registros);
    ASSERT_EQ(m.size(), 1u) << c.caso;
    const Validacion v = validar(m[0], c.caso);
    EXPECT_TRUE(v.valido) << c.caso << "\n" << v.salida << "\n" << m[0];
    EXPECT_EQ(veces(m[0], "<sf:RegistroAlta>"), c.registros.size()) << c.caso;
  }

  const std::string todos = mensajesAlta(kObligado, casos[6].registros)[0];
  // Each special character is turned into its entity: &quot;, &amp;, &lt;, &gt; and &apos;.
  EXPECT_NE(todos.find("<sf:NombreRazonEmisor>Droguería &quot;La Estrella&quot; &amp; "
                       "&lt;Hijos&gt; d&apos;Ana</sf:NombreRazonEmisor>"),
            std::string::npos);
  // Only the chain's first record marks itself as first instead of naming a previous record.
  EXPECT_NE(todos.find("<sf:Encadenamiento><sf:PrimerRegistro>S</sf:PrimerRegistro>"),
            std::string::npos);
  EXPECT_NE(todos.find("<sf:FacturasSustituidas><sf:IDFacturaSustituida><sf:IDEmisorFactura>"
                       "B12345674</sf:IDEmisorFactura><sf:NumSerieFactura>T/2027/0001<"),
            std::string::npos);
  EXPECT_NE(todos.find("<sf:IDDestinatario><sf:NombreRazon>Ferretería Ruiz &amp; Hijos "
                       "&lt;Sur&gt;</sf:NombreRazon><sf:NIF>12345678Z</sf:NIF>"),
            std::string::npos);
  // A return's negative base and tax appear with their sign and two decimals.
  EXPECT_NE(todos.find("<sf:TipoImpositivo>21.00</sf:TipoImpositivo>"
                       "<sf:BaseImponibleOimporteNoSujeto>-2.56</sf:BaseImponibleOimporteNoSujeto>"
                       "<sf:CuotaRepercutida>-0.54</sf:CuotaRepercutida>"),
            std::string::npos);
}

// Shows that the validator does reject bad input, so the passing cases above are not passing by
// default.
TEST(Mensaje, LaValidacionRechazaUnMensajeMalFormado) {
  const std::string bueno = mensajesAlta(kObligado, {prueba::ticket("T/1", prueba::kAhora)})[0];
  std::string desordenado = bueno;
  // Swaps the CuotaTotal and ImporteTotal elements; this assumes they appear in that order, just
  // before Encadenamiento.
  const auto cuota = desordenado.find("<sf:CuotaTotal>");
  const auto importe = desordenado.find("<sf:ImporteTotal>");
  const auto fin = desordenado.find("<sf:Encadenamiento>");
  desordenado = desordenado.substr(0, cuota) + desordenado.substr(importe, fin - importe) +
                desordenado.substr(cuota, importe - cuota) + desordenado.substr(fin);
  std::string sinHuella = bueno;
  // 17 is the length of "<sf:TipoHuella>01", so only the two digits are replaced, by a value the
  // schema rejects.
  sinHuella.replace(sinHuella.find("<sf:TipoHuella>01"), 17, "<sf:TipoHuella>02");
  for (const auto& [caso, m] :
       {std::pair{"desordenado", desordenado}, {"tipo-huella", sinHuella}}) {
    const Validacion v = validar(m, caso);
    EXPECT_FALSE(v.valido) << caso;
    // "fails to validate" is the text xmllint prints when the schema rejects a file.
    EXPECT_NE(v.salida.find("fails to validate"), std::string::npos) << caso << v.salida;
  }
}

// By default a message holds at most 1000 records, so 2001 records split as 1000, 1000 and 1, in
// their original order.
TEST(Mensaje, MilRegistrosComoMuchoPorMensaje) {
  const std::vector<RegistroAlta> v = prueba::cadena(2001);
  const std::vector<std::string> m = mensajesAlta(kObligado, v);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(veces(m[0], "<sf:RegistroAlta>"), 1000u);
  EXPECT_EQ(veces(m[1], "<sf:RegistroAlta>"), 1000u);
  EXPECT_EQ(veces(m[2], "<sf:RegistroAlta>"), 1u);
  EXPECT_NE(m[1].find("<sf:NumSerieFactura>T/2027/1001</sf:NumSerieFactura>"), std::string::npos);
  EXPECT_NE(m[2].find("<sf:NumSerieFactura>T/2027/2001</sf:NumSerieFactura>"), std::string::npos);
  // A full 1000-record message must still pass the schemas.
  EXPECT_TRUE(validar(m[0], "mil").valido);

  // The third number is the limit per message. Zero records give zero messages, and a limit of 0
  // still puts one record in each message. A limit above 1000 does not put 1500 records into a
  // single message.
  const struct {
    std::size_t registros, porMensaje, mensajes;
  } casos[] = {{0, 1000, 0}, {1, 1000, 1}, {1000, 1000, 1}, {1001, 1000, 2},
               {5, 2, 3},    {5, 0, 5},    {1500, 5000, 2}};
  for (const auto& c : casos) {
    // Every slice fits because v holds 2001 records.
    const std::vector<RegistroAlta> r(v.begin(), v.begin() + c.registros);
    EXPECT_EQ(mensajesAlta(kObligado, r, c.porMensaje).size(), c.mensajes)
        << c.registros << " de " << c.porMensaje << " en " << c.porMensaje;
  }
}

// What the sender posts: the envelope around one message, the late flag in
// its header and a correction's two marks in their places; the body is what
// the schemas take.
TEST(Mensaje, ElSobreQueSeEnvia) {
  const std::vector<RegistroAlta> v = prueba::cadena(2);
  // The correction reuses the first ticket's number, one minute later, chained after the last
  // ticket.
  RegistroAlta correccion = prueba::ticket("T/2027/0001", prueba::kAhora + 60'000, &v[1]);
  correccion.subsanacion = "S";
  correccion.rechazoPrevio = "X";
  // Resealed after the marks are set, although the marks do not enter the text.
  sellar(correccion);
  const struct {
    const char* caso;
    bool incidencia;
    std::vector<RegistroAlta> registros;
  } casos[] = {
      {"a-tiempo", false, v}, {"con-incidencia", true, v}, {"correccion", false, {correccion}}};
  for (const auto& c : casos) {
    // The header holds the obligado and the late flag.
    const std::string sobre = sobreAlta({kObligado, c.incidencia}, c.registros);
    // rfind from position 0 checks only whether the envelope begins with this prefix.
    ASSERT_EQ(
        sobre.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope xmlns:soapenv="
                    "\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/><soapenv:Body>",
                    0),
        0u)
        << c.caso;
    // 14 is the length of "<soapenv:Body>", so the body starts right after the tag.
    const auto desde = sobre.find("<soapenv:Body>") + 14;
    const auto hasta = sobre.find("</soapenv:Body></soapenv:Envelope>");
    ASSERT_NE(hasta, std::string::npos) << c.caso;
    const std::string cuerpo = sobre.substr(desde, hasta - desde);
    const Validacion val = validar(cuerpo, c.caso);
    EXPECT_TRUE(val.valido) << c.caso << "\n" << val.salida << "\n" << cuerpo;
    // The late mark appears exactly once when the flag is set, and is absent otherwise.
    EXPECT_EQ(veces(cuerpo, "<sf:Incidencia>S</sf:Incidencia>"), c.incidencia ? 1u : 0u) << c.caso;
  }
  const std::string sobre = sobreAlta({kObligado, false}, {correccion});
  // Both marks sit between NombreRazonEmisor and TipoFactura, in that order.
  EXPECT_NE(sobre.find("</sf:NombreRazonEmisor><sf:Subsanacion>S</sf:Subsanacion>"
                       "<sf:RechazoPrevio>X</sf:RechazoPrevio><sf:TipoFactura>"),
            std::string::npos);
  // The marks are not part of what the fingerprint is made of.
  EXPECT_EQ(correccion.cadenaHuella.find("Subsanacion"), std::string::npos);

  const std::vector<RegistroAlta> muchos = prueba::cadena(1001);
  // An envelope carries a single message, so of 1001 records only the first 1000 are sent.
  EXPECT_EQ(veces(sobreAlta({kObligado, false}, muchos), "<sf:RegistroAlta>"), 1000u);
}

}  // namespace
}  // namespace quimbo::verifactu
