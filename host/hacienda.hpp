#pragma once
// The window's side of sending invoicing records to the tax agency: the
// shop's electronic certificate (PKCS#12) opened with its password, one SOAP
// request posted over HTTPS with it, and the answer read into what the
// page's core takes (terminarEnvio): the RespuestaRegFactuSistemaFacturacion
// with its lines, or a failure, "red" (no usable answer: sent again),
// "servidor" (the service's fault: sent again) or "cliente" (the message
// refused whole). The window keeps no fiscal state: the core decides what
// goes and what an answer means.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/resultado.hpp"

namespace quimbo::host {

// A certificate opened: its file and password, kept only in memory, and
// what the settings show of it.
struct Certificado {
  std::string p12;
  std::string clave;
  std::string titular;  // the subject's common name
  std::string nif;      // the company's (organizationIdentifier VATES-…), else the holder's
  std::string caduca;   // notAfter, ISO 8601 in UTC
};

// Readies the libraries the sender uses, on the main thread before any
// request: libcurl's global state, and OpenSSL without its clean-up at exit,
// so a program that ends with a request still in flight on another thread
// does not pull the library from under it.
void prepararHacienda();

// Overwrites the certificate's file bytes and password, then empties them.
void borrarSecretos(Certificado& certificado);

// Opens a PKCS#12 file's bytes with its password.
[[nodiscard]] Resultado<Certificado> abrirCertificado(std::string p12, std::string clave);

struct Peticion {
  std::string url;     // the service's address
  std::string sobre;   // the SOAP request, as the core made it
  long segundos = 60;  // the whole exchange's limit
  std::string ca;      // a CA file to trust instead of the system's (tests); empty for the system's
};

// Posts the request with the certificate; never throws. Answers
// {"respuesta": {…}} or {"fallo": "red"|"servidor"|"cliente", "textoFallo": "…"}.
[[nodiscard]] nlohmann::json enviar(const Certificado& certificado, const Peticion& peticion);

// Reads what the service sent back with HTTP status `estado`, as enviar answers.
[[nodiscard]] nlohmann::json leerRespuesta(long estado, std::string_view cuerpo);

}  // namespace quimbo::host
