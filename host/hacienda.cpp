/*
 * Opens the shop's PKCS#12 certificate in memory, posts one SOAP request over HTTPS with it as the
 * client certificate, and turns the answer into JSON. abrirCertificado reads the subject's name,
 * NIF and expiry and keeps the file bytes and password. enviar hands those to libcurl on each
 * post, and borrarSecretos wipes them. enviar checks the envelope against the schema before
 * anything leaves, then leerRespuesta reads the SOAP Body into {"respuesta": …} or a failure.
 * prepararHacienda is meant to run before the first request.
 */
#include "host/hacienda.hpp"

#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "host/esquema_hacienda.hpp"

namespace quimbo::host {

namespace {

// Deleter that calls the library's own free function F, so each OpenSSL, libxml2 and libcurl
// handle below is released on every return path.
template <class T, void (*F)(T*)>
struct Liberar {
  void operator()(T* p) const { F(p); }
};
template <class T, void (*F)(T*)>
using Puntero = std::unique_ptr<T, Liberar<T, F>>;

// A subject's entry by its object (a name or a dotted number), or empty.
std::string entrada(X509_NAME* nombre, const char* objeto) {
  // With 0 as second argument OBJ_txt2obj accepts a short or long name as well as a dotted number;
  // an unknown one gives null and an empty result.
  Puntero<ASN1_OBJECT, ASN1_OBJECT_free> o(OBJ_txt2obj(objeto, 0));
  if (!o) return {};
  // Searching from -1 finds only the first matching entry; any later ones are never read.
  const int i = X509_NAME_get_index_by_OBJ(nombre, o.get(), -1);
  if (i < 0) return {};
  ASN1_STRING* dato = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nombre, i));
  unsigned char* utf8 = nullptr;
  // Converts whatever ASN.1 string type the entry holds into a UTF-8 buffer allocated by OpenSSL,
  // which is copied into s and then freed.
  const int n = ASN1_STRING_to_UTF8(&utf8, dato);
  if (n < 0) return {};
  std::string s(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(n));
  OPENSSL_free(utf8);
  return s;
}

// The company's NIF in "VATES-B06987654", the representative's mark
// "(R: B06987654)" in the common name, or the holder's "IDCES-12345678Z".
std::string nifDe(X509_NAME* sujeto) {
  // Tried in this order and the first hit wins: "VATES-B06987654" gives "B06987654" even when the
  // common name also carries a mark.
  const std::string org = entrada(sujeto, "2.5.4.97");
  if (org.rfind("VATES-", 0) == 0) return org.substr(6);
  const std::string cn = entrada(sujeto, "CN");
  // For a CN such as "ANA (R: B06987654)", i is at '(' and the id starts 4 characters later and
  // runs to the next ')'. An unclosed mark falls through to serialNumber.
  if (auto i = cn.find("(R: "); i != std::string::npos) {
    const auto fin = cn.find(')', i);
    if (fin != std::string::npos) return cn.substr(i + 4, fin - i - 4);
  }
  const std::string serie = entrada(sujeto, "serialNumber");
  if (serie.rfind("IDCES-", 0) == 0) return serie.substr(6);
  // A serialNumber without the IDCES- prefix is returned whole, and a missing one gives an empty
  // NIF.
  return serie;
}

// Formats a certificate time as UTC, e.g. "2027-03-01T23:59:59Z"; a time that cannot be read gives
// an empty string.
std::string isoDe(const ASN1_TIME* t) {
  std::tm tm{};
  if (ASN1_TIME_to_tm(t, &tm) != 1) return {};
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return s;
}

// The children of `n` that are elements, by local name (prefixes vary).
const xmlNode* hijo(const xmlNode* n, const char* nombre) {
  if (!n) return nullptr;
  // Compares against c->name, which libxml2 stores without its prefix, so "soapenv:Body" and
  // "S:Body" both match "Body". A null parent gives null, so lookups can chain through missing
  // nodes.
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE &&
        std::strcmp(reinterpret_cast<const char*>(c->name), nombre) == 0)
      return c;
  }
  return nullptr;
}

std::string texto(const xmlNode* n) {
  if (!n) return {};
  // Yields the concatenated text of the node and all its descendants; a null result becomes an
  // empty string.
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  return s;
}

// Tells an absent element (nullopt) from a present empty one (""), so optional keys are added to a
// line only when the answer has the element.
std::optional<std::string> textoSiHay(const xmlNode* n) {
  if (!n) return std::nullopt;
  return texto(n);
}

nlohmann::json fallo(const char* clase, std::string texto) {
  return {{"fallo", clase}, {"textoFallo", std::move(texto)}};
}

// libcurl write callback: appends each chunk to the string passed as CURLOPT_WRITEDATA and reports
// every byte as taken, since any other count makes libcurl abort the transfer.
std::size_t alRecibir(char* datos, std::size_t tam, std::size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tam * n);
  return tam * n;
}

}  // namespace

void prepararHacienda() {
  // A function-local static runs the lambda once, even with concurrent callers, so repeated calls
  // do nothing.
  static const bool listo = [] {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  (void)listo;
}

void borrarSecretos(Certificado& certificado) {
  // Only the file bytes and password are cleansed; titular, nif and caduca stay readable.
  for (std::string* s : {&certificado.p12, &certificado.clave}) {
    OPENSSL_cleanse(s->data(), s->size());
    s->clear();
    s->shrink_to_fit();
  }
}

Resultado<Certificado> abrirCertificado(std::string p12, std::string clave) {
  // Many certificates handed out today still come wrapped with the older
  // ciphers (RC2, 3DES) that OpenSSL 3 keeps in its legacy provider.
  static const bool proveedores = [] {
    OSSL_PROVIDER_load(nullptr, "legacy");
    // Once any provider is loaded explicitly, OpenSSL stops loading default implicitly, so default
    // is loaded next to legacy.
    return OSSL_PROVIDER_load(nullptr, "default") != nullptr;
  }();
  (void)proveedores;
  // The memory BIO reads p12's bytes in place, so p12 is moved into the result only after parsing
  // has finished.
  Puntero<BIO, BIO_free_all> bio(BIO_new_mem_buf(p12.data(), static_cast<int>(p12.size())));
  Puntero<PKCS12, PKCS12_free> paquete(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
  if (!paquete) {
    // Empties this thread's OpenSSL error queue so the failure is not seen by later calls.
    ERR_clear_error();
    return Fallo{"Ese archivo no es un certificado electrónico (.p12 o .pfx)."};
  }
  EVP_PKEY* claveRaw = nullptr;
  X509* certRaw = nullptr;
  STACK_OF(X509)* cadena = nullptr;
  if (PKCS12_parse(paquete.get(), clave.c_str(), &claveRaw, &certRaw, &cadena) != 1) {
    ERR_clear_error();
    return Fallo{"La contraseña no abre ese certificado."};
  }
  Puntero<EVP_PKEY, EVP_PKEY_free> claveP(claveRaw);
  Puntero<X509, X509_free> cert(certRaw);
  // The extra chain certificates are not kept and are freed at once; the leaf and its key are
  // owned by the smart pointers above.
  sk_X509_pop_free(cadena, X509_free);
  if (!cert || !claveP) return Fallo{"El certificado no trae su clave privada."};
  Certificado c;
  X509_NAME* sujeto = X509_get_subject_name(cert.get());
  c.titular = entrada(sujeto, "CN");
  c.nif = nifDe(sujeto);
  c.caduca = isoDe(X509_get0_notAfter(cert.get()));
  c.p12 = std::move(p12);
  c.clave = std::move(clave);
  return c;
}

nlohmann::json leerRespuesta(long estado, std::string_view cuerpo) {
  // XML_PARSE_NONET stops the parser fetching anything over the network; errors and warnings are
  // silenced, and a body that does not parse leaves doc null.
  Puntero<xmlDoc, xmlFreeDoc> doc(
      xmlReadMemory(cuerpo.data(), static_cast<int>(cuerpo.size()), "respuesta.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  // Only the root's Body child is looked for; the root element's own name is not checked.
  const xmlNode* cuerpoSoap = doc ? hijo(xmlDocGetRootElement(doc.get()), "Body") : nullptr;
  if (!cuerpoSoap) {
    return fallo("red", "Hacienda ha contestado algo que no es una respuesta (HTTP " +
                            std::to_string(estado) + ").");
  }
  if (const xmlNode* f = hijo(cuerpoSoap, "Fault")) {
    std::string codigo = texto(hijo(f, "faultcode"));
    // Drops the namespace prefix, so "soapenv:Client" becomes "Client"; any other code is treated
    // as the service's fault.
    if (auto i = codigo.find(':'); i != std::string::npos) codigo = codigo.substr(i + 1);
    const std::string motivo = texto(hijo(f, "faultstring"));
    return fallo(codigo == "Client" ? "cliente" : "servidor", motivo);
  }
  const xmlNode* r = hijo(cuerpoSoap, "RespuestaRegFactuSistemaFacturacion");
  if (!r) return fallo("red", "La respuesta de Hacienda no trae el resultado del envío.");
  // tiempoEspera stays 60 when the answer lacks TiempoEsperaEnvio or its text is not a number.
  nlohmann::json respuesta = {
      {"csv", texto(hijo(r, "CSV"))},
      {"estadoEnvio", texto(hijo(r, "EstadoEnvio"))},
      {"tiempoEspera", 60},
      {"lineas", nlohmann::json::array()},
  };
  try {
    // std::stoi throws on text with no leading number or one out of range, and the catch keeps the
    // default; leading digits are enough, so "30s" gives 30.
    if (const xmlNode* t = hijo(r, "TiempoEsperaEnvio"))
      respuesta["tiempoEspera"] = std::stoi(texto(t));
  } catch (const std::exception&) {
  }
  for (const xmlNode* l = r->children; l; l = l->next) {
    if (l->type != XML_ELEMENT_NODE ||
        std::strcmp(reinterpret_cast<const char*>(l->name), "RespuestaLinea") != 0) {
      continue;
    }
    // A line without IDFactura still gets its three id keys, empty, because hijo and texto pass
    // null through.
    const xmlNode* id = hijo(l, "IDFactura");
    nlohmann::json linea = {
        {"idEmisorFactura", texto(hijo(id, "IDEmisorFactura"))},
        {"numSerieFactura", texto(hijo(id, "NumSerieFactura"))},
        {"fechaExpedicionFactura", texto(hijo(id, "FechaExpedicionFactura"))},
        {"estado", texto(hijo(l, "EstadoRegistro"))},
    };
    if (auto c = textoSiHay(hijo(l, "CodigoErrorRegistro"))) linea["codigo"] = *c;
    if (auto d = textoSiHay(hijo(l, "DescripcionErrorRegistro"))) linea["descripcion"] = *d;
    // estadoDuplicado is set, even if empty, whenever RegistroDuplicado is present; its code and
    // description only when those elements exist.
    if (const xmlNode* dup = hijo(l, "RegistroDuplicado")) {
      linea["estadoDuplicado"] = texto(hijo(dup, "EstadoRegistroDuplicado"));
      if (auto c = textoSiHay(hijo(dup, "CodigoErrorRegistro"))) linea["codigoDuplicado"] = *c;
      if (auto d = textoSiHay(hijo(dup, "DescripcionErrorRegistro")))
        linea["descripcionDuplicado"] = *d;
    }
    respuesta["lineas"].push_back(std::move(linea));
  }
  return {{"respuesta", std::move(respuesta)}};
}

nlohmann::json enviar(const Certificado& certificado, const Peticion& peticion) {
  // A message the agency's schema refuses would be refused whole: it does
  // not leave, and sending stops there with the reason.
  if (auto falta = faltaDeEsquema(peticion.sobre)) {
    return fallo("cliente", "El mensaje no cumple el esquema de Hacienda: " + *falta);
  }
  Puntero<CURL, curl_easy_cleanup> c(curl_easy_init());
  if (!c) return fallo("red", "No se ha podido preparar la conexión.");
  std::string recibido;
  char error[CURL_ERROR_SIZE] = {};
  // CURL_BLOB_COPY has libcurl copy the bytes when the option is set; the const_cast only fits the
  // struct's non-const pointer.
  curl_blob p12{const_cast<char*>(certificado.p12.data()), certificado.p12.size(), CURL_BLOB_COPY};
  Puntero<curl_slist, curl_slist_free_all> cabeceras(curl_slist_append(
      curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8"), "SOAPAction: \"\""));
  curl_easy_setopt(c.get(), CURLOPT_URL, peticion.url.c_str());
  // Only https is allowed, so a URL with any other scheme fails in curl_easy_perform rather than
  // being sent.
  curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
  // POSTFIELDS is not copied: libcurl reads peticion.sobre during perform, and the explicit size
  // means no terminating zero is relied on.
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, peticion.sobre.data());
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                   static_cast<curl_off_t>(peticion.sobre.size()));
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, cabeceras.get());
  curl_easy_setopt(c.get(), CURLOPT_SSLCERTTYPE, "P12");
  curl_easy_setopt(c.get(), CURLOPT_SSLCERT_BLOB, &p12);
  curl_easy_setopt(c.get(), CURLOPT_KEYPASSWD, certificado.clave.c_str());
  if (!peticion.ca.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, peticion.ca.c_str());
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, peticion.segundos);
  // Connecting gets at most 20 s of the whole limit: segundos 60 gives 20, segundos 5 gives 5.
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, std::min(peticion.segundos, 20L));
  // Keeps libcurl from using signals for its timeouts, which matters when the request runs off the
  // main thread.
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, alRecibir);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &recibido);
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error);
  const CURLcode r = curl_easy_perform(c.get());
  if (r != CURLE_OK) {
    // Prefers the specific message libcurl wrote into the error buffer, falling back to the
    // generic text for the code when it stayed empty.
    const std::string detalle = *error ? error : curl_easy_strerror(r);
    if (r == CURLE_OPERATION_TIMEDOUT)
      return fallo("red", "Hacienda no ha contestado a tiempo (" + detalle + ").");
    return fallo("red", "No se ha podido hablar con Hacienda (" + detalle + ").");
  }
  long estado = 0;
  // Any HTTP status goes on to be read: a SOAP Fault still maps to cliente or servidor, and the
  // status only appears in the message when no Body is found.
  curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &estado);
  return leerRespuesta(estado, recibido);
}

}  // namespace quimbo::host
