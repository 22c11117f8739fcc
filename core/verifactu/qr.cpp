/*
 * Builds the tax agency's check address that the QR code holds, and reads such an address back.
 * urlQr puts the environment's address from direccionCotejo before the four parameters, each
 * passed through recortar and then percent-encoded by codificarUrl. leerUrlQr does the reverse: it
 * compares the part before "?" with both environments' addresses, ignoring ASCII case, splits the
 * query on "&" and "=", and undoes the escapes with decodificarUrl. direccionCotejo is the only
 * link between the two halves, so changing an address there changes both what is printed and what
 * is accepted.
 */
#include "core/verifactu/qr.hpp"

#include <iterator>

#include "core/verifactu/formato.hpp"

namespace quimbo::verifactu {

namespace {

// Compares byte by byte and lowers only A-Z, so non-ASCII bytes must match exactly. Texts of
// different lengths never match.
bool mismoTextoSinMayusculas(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto bajar = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (bajar(a[i]) != bajar(b[i])) return false;
  }
  return true;
}

// Returns -1 for any character that is not a hex digit; both cases are accepted.
int valorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Returns s with each %XX turned back into its byte; nullopt when a "%" is
// not followed by two hex digits.
std::optional<std::string> decodificarUrl(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      r += s[i];
      continue;
    }
    // A "%" must be followed by two more characters. For "%4", i is 0 and 0 + 2 >= 2, so the text
    // is rejected rather than read past its end.
    if (i + 2 >= s.size()) return std::nullopt;
    const int alto = valorHex(s[i + 1]);
    const int bajo = valorHex(s[i + 2]);
    if (alto < 0 || bajo < 0) return std::nullopt;
    // For example, "%C3" gives 12 * 16 + 3 = 195, the byte 0xC3. "+" is kept as it is and not
    // turned into a space.
    r += static_cast<char>(alto * 16 + bajo);
    i += 2;
  }
  return r;
}

}  // namespace

std::string direccionCotejo(Entorno entorno) {
  return entorno == Entorno::kProduccion
             ? "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR"
             : "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR";
}

std::string codificarUrl(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    // Only these ASCII characters pass through unchanged. For example, "A 1/" becomes "A%201%2F",
    // and "Ñ" in UTF-8 (bytes C3 91) becomes "%C3%91".
    const bool libre = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '.' || b == '_' || b == '~';
    if (libre) {
      r += c;
    } else {
      r += '%';
      r += kHex[b >> 4];
      r += kHex[b & 15];
    }
  }
  return r;
}

std::string urlQr(Entorno entorno, std::string_view nif, std::string_view numSerie,
                  std::string_view fecha, std::string_view importe) {
  return direccionCotejo(entorno) + "?nif=" + codificarUrl(recortar(nif)) +
         "&numserie=" + codificarUrl(recortar(numSerie)) +
         "&fecha=" + codificarUrl(recortar(fecha)) + "&importe=" + codificarUrl(recortar(importe));
}

std::string urlQr(Entorno entorno, const RegistroAlta& r) {
  // The total goes through importeTexto, the same text the record uses, so the QR's importe
  // matches the record.
  return urlQr(entorno, r.idFactura.idEmisorFactura, r.idFactura.numSerieFactura,
               r.idFactura.fechaExpedicionFactura, importeTexto(r.importeTotal));
}

std::optional<DatosQr> leerUrlQr(std::string_view url) {
  const std::size_t q = url.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  DatosQr d;
  const std::string_view base = url.substr(0, q);
  // The whole base is compared, path included, so an address with a different path, or with a
  // port, is rejected.
  if (mismoTextoSinMayusculas(base, direccionCotejo(Entorno::kProduccion))) {
    d.entorno = Entorno::kProduccion;
  } else if (mismoTextoSinMayusculas(base, direccionCotejo(Entorno::kPruebas))) {
    d.entorno = Entorno::kPruebas;
  } else {
    return std::nullopt;
  }
  std::string_view resto = url.substr(q + 1);
  // Any "#" anywhere in the query rejects the address, even inside a value.
  if (resto.find('#') != std::string_view::npos) return std::nullopt;
  struct Parametro {
    const char* nombre;
    std::string* valor;
    bool visto = false;
  } parametros[] = {
      {"nif", &d.nif}, {"numserie", &d.numSerie}, {"fecha", &d.fecha}, {"importe", &d.importe}};
  std::size_t vistos = 0;
  while (true) {
    const std::size_t fin = resto.find('&');
    const std::string_view par = resto.substr(0, fin);
    const std::size_t igual = par.find('=');
    // An empty pair fails here, so "?" on its own, "&&" and a trailing "&" are all rejected.
    if (igual == std::string_view::npos) return std::nullopt;
    Parametro* p = nullptr;
    for (auto& x : parametros) {
      // Names are matched exactly, so "NIF" is treated as an unknown parameter and rejected.
      if (par.substr(0, igual) == x.nombre) p = &x;
    }
    if (!p || p->visto) return std::nullopt;
    // The value is everything after the first "=", so any further "=" stays part of the value.
    auto valor = decodificarUrl(par.substr(igual + 1));
    if (!valor) return std::nullopt;
    *p->valor = std::move(*valor);
    p->visto = true;
    ++vistos;
    if (fin == std::string_view::npos) break;
    resto = resto.substr(fin + 1);
  }
  // Each name can be seen only once, so four pairs in total means all four parameters are present.
  if (vistos != std::size(parametros)) return std::nullopt;
  return d;
}

}  // namespace quimbo::verifactu
