#include "core/alta.hpp"

#include "core/cadenas.hpp"
#include "core/muestras.hpp"

namespace quimbo {

PasoAlta pulsarAlta(int paso, FormularioAlta f) {
  PasoAlta r;
  r.paso = paso;
  if (paso <= 0) {
    const std::string nombre(recortar(f.nombre));
    if (nombre.empty()) {
      r.mensaje = "Pon el nombre de la tienda, el del rótulo.";
    } else if (f.email.find('@') == std::string::npos) {
      r.mensaje = "Hace falta un correo válido para la cuenta.";
    } else {
      if (f.fiscal.empty()) f.fiscal = nombre + " SL";
      r.paso = 1;
    }
  } else if (paso == 1) {
    if (!f.tipo) {
      r.mensaje = "Elige qué vende la tienda: de ahí sale el catálogo y el IVA.";
    } else {
      r.paso = 2;
    }
  } else {
    const std::string nif = mayusculas(recortar(f.nif));
    if (nif.empty()) {
      r.mensaje = "El NIF es obligatorio para poder emitir facturas.";
    } else {
      Tienda t;
      t.nombre = std::string(recortar(f.nombre));
      t.tipo = f.tipo.value_or("");
      const std::string fiscal(recortar(f.fiscal));
      t.fiscal = fiscal.empty() ? *t.nombre : fiscal;
      t.nif = nif;
      t.direccion = std::string(recortar(f.direccion));
      t.cp = std::string(recortar(f.cp));
      t.poblacion = std::string(recortar(f.poblacion));
      t.telefono = std::string(recortar(f.telefono));
      t.email = std::string(recortar(f.email));
      const TipoTienda* tipo = tipoDeTienda(*t.tipo);
      t.iva = tipo ? tipo->iva : 21;
      t.margen = tipo ? tipo->margen : 50;
      const std::string serieTicket = mayusculas(recortar(f.serieTicket));
      const std::string serieFactura = mayusculas(recortar(f.serieFactura));
      t.serieTicket = serieTicket.empty() ? "T" : serieTicket;
      t.serieFactura = serieFactura.empty() ? "A" : serieFactura;
      const std::string serieAbono = mayusculas(recortar(f.serieAbono));
      t.serieAbono = serieAbono.empty() ? "R" : serieAbono;
      t.pieTicket = f.pieTicket;
      r.tienda = std::move(t);
    }
  }
  r.formulario = std::move(f);
  return r;
}

}  // namespace quimbo
