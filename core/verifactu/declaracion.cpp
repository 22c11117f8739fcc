/*
 * Builds the producer's declaration as a list of headed items from three inputs: the system's
 * identity fields, the producer's address and signing place fixed at build time, and a signing
 * date passed in. The build stops unless both producer macros are defined. A producer detail that
 * is still empty is replaced by a notice that this build does not give it. The system's "S"/"N"
 * flags give the answers to items e) and f), and the VERI*FACTU-only flag also picks which text
 * item g) declares.
 */
#include "core/verifactu/declaracion.hpp"

#if !defined(QUIMBO_PRODUCTOR_DIRECCION) || !defined(QUIMBO_PRODUCTOR_LUGAR)
#error "the build defines QUIMBO_PRODUCTOR_DIRECCION and QUIMBO_PRODUCTOR_LUGAR"
#endif

namespace quimbo::verifactu {

namespace {

// The notice that takes the place of any producer detail left empty, in items h) to j) and the
// place in item l).
constexpr const char* kSinIndicar = "Sin indicar en esta compilación de la caja.";

// Only a string of length zero becomes the notice; a value made only of spaces passes through
// unchanged and is declared blank.
std::string oSinIndicar(const std::string& s) { return s.empty() ? kSinIndicar : s; }

// Only the exact text "S" reads as yes; anything else ("s", "", "Y") is declared as "N - No".
std::string siNo(const std::string& valor) { return valor == "S" ? "S - Sí" : "N - No"; }

}  // namespace

// The #error above guarantees both macros exist; a macro defined as an empty string literal gives
// an empty field, which declaracionResponsable turns into the notice.
Productor productorQuimbo() { return {QUIMBO_PRODUCTOR_DIRECCION, QUIMBO_PRODUCTOR_LUGAR}; }

std::vector<ApartadoDeclaracion> declaracionResponsable(const SistemaInformatico& s,
                                                        const Productor& p,
                                                        const std::string& fecha) {
  // Computed once because item g) chooses its text by it; it is the same test siNo applies for
  // item e), so items e) and g) cannot contradict each other.
  const bool soloVerifactu = s.tipoUsoPosibleSoloVerifactu == "S";
  // Items are appended in letter order, so the vector's positions run a) to l) and a reader can
  // draw them in sequence.
  std::vector<ApartadoDeclaracion> d;
  // Items a) to c) copy the system's fields as they are, without the missing notice, so an empty
  // name shows as an empty line.
  d.push_back(
      {"1.a) Nombre del sistema informático a que se refiere esta declaración "
       "responsable:",
       {s.nombreSistemaInformatico}});
  d.push_back(
      {"1.b) Código identificador del sistema informático a que se refiere el apartado "
       "a) de esta declaración responsable:",
       {s.idSistemaInformatico}});
  d.push_back(
      {"1.c) Identificador completo de la versión concreta del sistema informático a "
       "que se refiere esta declaración responsable:",
       {s.version}});
  // Item d) is fixed text; each of its three paragraphs is one element of lineas, so a screen can
  // break between them.
  d.push_back(
      {"1.d) Componentes, hardware y software, de que consta el sistema informático a que se "
       "refiere esta declaración responsable, junto con una breve descripción de lo que hace "
       "dicho sistema informático y de sus principales funcionalidades:",
       {"Se trata únicamente de un programa: la caja (TPV) de una tienda, que se instala en el "
        "ordenador del mostrador como una ventana propia o se abre en el navegador de un "
        "ordenador o de un móvil, sin servidor ni cuenta. No incluye hardware; funciona con el "
        "lector de códigos, la impresora de tickets y la impresora de la tienda.",
        "Cada instalación trabaja sola (stand-alone) y guarda todos sus datos en la base de "
        "datos del propio aparato.",
        "Funcionalidades: venta en el mostrador y en el móvil, cobro en efectivo o con tarjeta, "
        "ticket (factura simplificada) y factura completa con numeración correlativa por serie, "
        "clientes, catálogo y existencias, entradas de género, recuento y cierre de caja, copia "
        "de seguridad. Cada ticket y cada factura generan en la misma operación su registro de "
        "facturación, encadenado con el anterior mediante su huella, con el código QR en el "
        "documento; la caja comprueba la cadena y exporta los registros en el formato XML de la "
        "Agencia Tributaria."}});
  d.push_back(
      {"1.e) Indicación de si el sistema informático a que se refiere esta declaración "
       "responsable se ha producido de tal manera que, a los efectos de cumplir con el "
       "Reglamento, solo pueda funcionar exclusivamente como «VERI*FACTU»:",
       {siNo(s.tipoUsoPosibleSoloVerifactu)}});
  d.push_back(
      {"1.f) Indicación de si el sistema informático a que se refiere la declaración "
       "responsable permite ser usado por varios obligados tributarios o por un mismo "
       "usuario para dar soporte a la facturación de varios obligados tributarios:",
       {siNo(s.tipoUsoPosibleMultiOT)}});
  // With tipoUsoPosibleSoloVerifactu "S" the line says no explicit signature is made; with any
  // other value it declares a XAdES Enveloped signature of each record.
  d.push_back(
      {"1.g) Tipos de firma utilizados para firmar los registros de facturación y de "
       "evento en el caso de que el sistema informático a que se refiere esta "
       "declaración responsable no sea utilizado como «VERI*FACTU»:",
       {soloVerifactu
            ? "Dado que el sistema solo puede utilizarse en la modalidad «VERI*FACTU», no "
              "se realiza una firma electrónica expresa de los registros de facturación: "
              "la normativa los considera firmados al ser remitidos correctamente a los "
              "servicios electrónicos de la Agencia Tributaria."
            : "Firma XAdES Enveloped de cada registro."}});
  // Items h) to j) go through oSinIndicar, e.g. a system whose nif is "" yields the notice as item
  // i)'s only line.
  d.push_back(
      {"1.h) Razón social de la entidad productora del sistema informático a que se "
       "refiere esta declaración responsable:",
       {oSinIndicar(s.nombreRazon)}});
  d.push_back(
      {"1.i) Número de identificación fiscal (NIF) español de la entidad productora del "
       "sistema informático a que se refiere esta declaración responsable:",
       {oSinIndicar(s.nif)}});
  d.push_back(
      {"1.j) Dirección postal completa de contacto de la entidad productora del sistema "
       "informático a que se refiere esta declaración responsable:",
       {oSinIndicar(p.direccion)}});
  // Item k) has no lines: its heading is the whole statement, so lineas is empty and a reader must
  // still draw the title.
  d.push_back(
      {"1.k) La entidad productora del sistema informático a que se refiere esta declaración "
       "responsable hace constar que dicho sistema informático, en la versión indicada en ella, "
       "cumple con lo dispuesto en el artículo 29.2.j) de la Ley 58/2003, de 17 de diciembre, "
       "General Tributaria, en el Reglamento que establece los requisitos que deben adoptar los "
       "sistemas y programas informáticos o electrónicos que soporten los procesos de "
       "facturación de empresarios y profesionales, y la estandarización de formatos de los "
       "registros de facturación, aprobado por el Real Decreto 1007/2023, de 5 de diciembre, en "
       "la Orden HAC/1177/2024, de 17 de octubre, y en la sede electrónica de la Agencia Estatal "
       "de Administración Tributaria para todo aquello que complete lo establecido en "
       "dicha orden.",
       {}});
  // The date is inserted as given, without checks or formatting and without the notice, so an
  // empty fecha prints "Fecha: ."; only the place falls back to the notice.
  d.push_back(
      {"1.l) Fecha y lugar en que la entidad productora de este sistema informático "
       "suscribe esta declaración responsable del mismo:",
       {"Fecha: " + fecha + ".", "Lugar: " + oSinIndicar(p.lugar)}});
  return d;
}

}  // namespace quimbo::verifactu
