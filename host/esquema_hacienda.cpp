/*
 * Checks a submission message against the agency's schema with libxml2, reading the schema and its
 * imports only from copies compiled into the program. The first check registers input callbacks
 * that serve any location whose last path part matches a built-in copy, then compiles
 * SuministroLR.xsd once for all later checks. faltaDeEsquema parses the SOAP text without network
 * access and finds the message under Envelope and Body. It validates just that element with a
 * fresh context, keeping the checker's first error.
 */
#include "host/esquema_hacienda.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <cstring>
#include <mutex>
#include <string>

#include "host/esquemas_hacienda_generado.hpp"

namespace quimbo::host {

namespace {

// The built-in copy a schema location names, by its last path part, or null.
const Esquema* esquemaDe(const char* uri) {
  // Matching is by file name alone, so a full address ending in "/SuministroInformacion.xsd" and
  // the bare name find the same copy.
  if (uri == nullptr) return nullptr;
  const char* barra = std::strrchr(uri, '/');
  const char* nombre = barra ? barra + 1 : uri;
  for (const Esquema& e : kEsquemas) {
    if (std::strcmp(e.nombre, nombre) == 0) return &e;
  }
  return nullptr;
}

// libxml2's input callbacks: the imports (SuministroInformacion.xsd, and the
// signature schema by its w3.org address) read from the copies built in,
// never from the disk or the network.
struct Lectura {
  const Esquema* esquema;
  std::size_t hecho = 0;
};
int coincide(const char* uri) { return esquemaDe(uri) != nullptr; }
// libxml2 opens only a location that coincide accepted, so `esquema` is set here. Each open gets
// its own read position, which cerrar frees.
void* abrir(const char* uri) { return new Lectura{esquemaDe(uri)}; }
int leer(void* contexto, char* destino, int cuanto) {
  auto* l = static_cast<Lectura*>(contexto);
  const std::size_t total = std::strlen(l->esquema->texto);
  // Hands out at most `cuanto` bytes per call, from where the last call stopped. Returning 0 once
  // `hecho` reaches the end tells libxml2 the input is over. For example, a 10000-byte text read
  // 4000 at a time gives 4000, 4000, 2000, then 0.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cuanto), total - l->hecho);
  std::memcpy(destino, l->esquema->texto + l->hecho, n);
  l->hecho += n;
  return static_cast<int>(n);
}
int cerrar(void* contexto) {
  delete static_cast<Lectura*>(contexto);
  return 0;
}

// Gathers the checker's first complaint.
void anotar(void* destino, xmlError* error) {
  auto* texto = static_cast<std::string*>(destino);
  // Keeps only the first report: once `texto` holds one, later calls return at once.
  if (!texto->empty() || error == nullptr || error->message == nullptr) return;
  *texto = error->message;
  while (!texto->empty() && (texto->back() == '\n' || texto->back() == ' ')) texto->pop_back();
  if (error->line > 0) *texto += " (línea " + std::to_string(error->line) + ")";
}

// The schema, read once; a compiled schema serves any number of checks at
// once, each with its own context.
xmlSchemaPtr esquema() {
  // A function-local static is initialised once, even when several threads arrive together. A
  // schema that fails to compile stays null, so every later check returns the same complaint.
  static xmlSchemaPtr listo = [] {
    xmlInitParser();
    xmlRegisterInputCallbacks(coincide, abrir, leer, cerrar);
    const Esquema* lr = esquemaDe("SuministroLR.xsd");
    xmlSchemaParserCtxtPtr p =
        xmlSchemaNewMemParserCtxt(lr->texto, static_cast<int>(std::strlen(lr->texto)));
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    return s;
  }();
  return listo;
}

bool es(const xmlNode* n, const char* nombre) {
  return n != nullptr && n->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(n->name), nombre) == 0;
}

const xmlNode* primerHijo(const xmlNode* n) {
  for (const xmlNode* h = n ? n->children : nullptr; h; h = h->next) {
    if (h->type == XML_ELEMENT_NODE) return h;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> faltaDeEsquema(std::string_view sobre) {
  static std::once_flag una;
  std::call_once(una, [] { (void)esquema(); });
  xmlSchemaPtr s = esquema();
  if (s == nullptr) return "el esquema de Hacienda no se ha podido leer";

  std::string queja;
  xmlDocPtr doc = xmlReadMemory(sobre.data(), static_cast<int>(sobre.size()), "sobre.xml", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  if (doc == nullptr) return "el mensaje no es XML";
  // Envelope → Body → RegFactuSistemaFacturacion.
  const xmlNode* raiz = xmlDocGetRootElement(doc);
  const xmlNode* cuerpo = nullptr;
  // Only local names are compared, not namespaces. If there are several Body children, the last
  // one wins.
  for (const xmlNode* h = raiz ? raiz->children : nullptr; h; h = h->next) {
    if (es(h, "Body")) cuerpo = h;
  }
  const xmlNode* mensaje = primerHijo(cuerpo);
  std::optional<std::string> r;
  if (!es(raiz, "Envelope") || !es(mensaje, "RegFactuSistemaFacturacion")) {
    r = "el mensaje no es un RegFactuSistemaFacturacion en un sobre SOAP";
  } else {
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(v, anotar, &queja);
    const int fallo = xmlSchemaValidateOneElement(v, const_cast<xmlNode*>(mensaje));
    xmlSchemaFreeValidCtxt(v);
    // A failed validation that reported no message still fails, with a generic text.
    if (fallo != 0) r = queja.empty() ? "no cumple el esquema" : queja;
  }
  // The document is freed on both paths, which is why `r` is set rather than returned early.
  xmlFreeDoc(doc);
  return r;
}

}  // namespace quimbo::host
