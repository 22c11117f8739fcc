#include "core/verifactu/qr.hpp"

#include "core/verifactu/formato.hpp"

namespace quimbo::verifactu {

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
  return urlQr(entorno, r.idFactura.idEmisorFactura, r.idFactura.numSerieFactura,
               r.idFactura.fechaExpedicionFactura, importeTexto(r.importeTotal));
}

}  // namespace quimbo::verifactu
