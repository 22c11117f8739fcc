#include "core/vistas/ajustes.hpp"

#include "core/muestras.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

// What the till takes when the record has no value of its own.
constexpr double kIvaSinElegir = 21;
constexpr double kMargenSinElegir = 50;
constexpr const char* kTipoSinElegir = "otro";
constexpr double kTiposIva[] = {4, 10, 21};

}  // namespace

Resultado<VistaAjustes> vistaAjustes(Almacen& a, const ArgsTienda& args) {
  const Tienda& t = args.tienda;
  VistaAjustes v;

  v.tipo = t.tipo.value_or(kTipoSinElegir);
  bool tipoPropio = true;
  for (const auto& tipo : tiposDeTienda()) {
    v.tipos.push_back({tipo.id, tipo.titulo});
    if (tipo.id == v.tipo) tipoPropio = false;
  }
  if (tipoPropio) v.tipos.push_back({v.tipo, v.tipo});

  const double iva = t.iva.value_or(kIvaSinElegir);
  v.iva = textoCampoCantidad(iva);
  bool ivaPropio = true;
  for (double tipo : kTiposIva) {
    v.ivas.push_back({textoCampoCantidad(tipo), textoCantidad(tipo) + " %"});
    if (tipo == iva) ivaPropio = false;
  }
  if (ivaPropio) v.ivas.push_back({v.iva, textoCantidad(iva) + " %"});

  v.margen = textoCampoCantidad(t.margen.value_or(kMargenSinElegir));

  v.guardaEnElAparato = a.guardaEnElAparato();
  if (v.guardaEnElAparato) {
    v.colorDatos = "verde";
    v.insigniaDatos = "Guardando aquí";
    v.textoDatos =
        "El catálogo, las ventas, los clientes y las facturas están en la base de datos de este "
        "aparato. No salen de aquí y funcionan sin internet.";
  } else {
    v.colorDatos = "rojo";
    v.insigniaDatos = "Sin guardar";
    v.textoDatos =
        "Este navegador no deja guardar. Puedes trabajar, pero al cerrar la ventana se perderá "
        "todo. Guarda una copia ahora.";
  }
  return v;
}

Resultado<Tienda> elegirTipoDeTienda(Almacen&, const ArgsElegirTipo& args) {
  Tienda t = args.tienda;
  t.tipo = args.tipo;
  if (const TipoTienda* tipo = tipoDeTienda(args.tipo)) {
    t.iva = tipo->iva;
    t.margen = tipo->margen;
  }
  return t;
}

}  // namespace quimbo::vistas
