#include "core/puente/operaciones.hpp"

#include <algorithm>
#include <cmath>

#include "core/cadenas.hpp"
#include "core/copia.hpp"
#include "core/cotejo.hpp"
#include "core/dinero.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"
#include "core/vistas/devoluciones.hpp"

namespace quimbo::operaciones {

namespace {

// The most a line of a cart may hold, in units or kilograms.
constexpr double kCantidadMaxima = 100000;

// Reads the product form's numbers into p, in the order the form shows
// them; the first that cannot be read stops it. An emptied field counts as
// 0, and any may be negative: the price is checked after.
std::optional<Fallo> leerCamposProducto(const CamposProducto& c, Producto& p) {
  const struct {
    const std::string& texto;
    const char* etiqueta;
    double& numero;
  } campos[] = {{c.coste, "Coste sin IVA", p.coste},
                {c.iva, "IVA", p.iva},
                {c.precio, "PVP con IVA", p.precio},
                {c.stock, "Existencias", p.stock},
                {c.stockMin, "Avisar por debajo de", p.stockMin}};
  for (const auto& campo : campos) {
    const auto leido = leerNumero(campo.texto, campo.etiqueta, Negativos::kSi);
    if (!leido.ok()) return leido.fallo();
    campo.numero = leido.valor().value_or(0);
  }
  return std::nullopt;
}

std::optional<Producto> copiaDe(const Producto* p) {
  return p ? std::optional<Producto>(*p) : std::nullopt;
}

// The texts that identify the shop on paper, without the invisible
// characters that could turn them round (cadenas.hpp).
Tienda sinControles(Tienda t) {
  for (auto* campo : {&t.nif, &t.serieTicket, &t.serieFactura}) {
    if (*campo) *campo = sinControlesDeFormato(**campo);
  }
  return t;
}

}  // namespace

Resultado<Nada> fallaEscritura(Almacen& a, const SinArgumentos&) {
  a.fallaEscritura();
  return Nada{};
}

Resultado<Nada> abrirTienda(Almacen& a, const ArgsAbrirTienda& args) {
  return a.abrirTienda(sinControles(args.tienda), args.conEjemplos);
}

Resultado<Nada> guardarTienda(Almacen& a, const ArgsTienda& args) {
  return a.guardarTienda(sinControles(args.tienda));
}

Resultado<Nada> apartarDañados(Almacen& a, const SinArgumentos&) { return a.apartarDañados(); }

Resultado<Nada> borrarTodo(Almacen& a, const SinArgumentos&) {
  a.borrarTodo();
  return Nada{};
}

Resultado<std::string> nombreCopia(Almacen& a, const SinArgumentos&) {
  return nombreFicheroCopia(a.reloj().ahoraMs());
}

Resultado<Nada> aplicarCopia(Almacen& a, const SinArgumentos&) {
  if (!a.restaurarCopia()) {
    return Fallo{"No hay ninguna copia comprobada que restaurar.", TipoFallo::kInterno};
  }
  return Nada{};
}

Resultado<Nada> descartarCopia(Almacen& a, const SinArgumentos&) {
  a.descartarCopia();
  return Nada{};
}

Resultado<LecturaNumero> numeroTecleado(Almacen&, const ArgsLeerNumero& args) {
  LecturaNumero l;
  const auto leido =
      leerNumero(args.texto, args.etiqueta, args.negativos ? Negativos::kSi : Negativos::kNo);
  if (!leido.ok()) {
    l.error = leido.mensaje();
  } else {
    l.numero = leido.valor() ? leido.valor() : args.siVacio;
  }
  return l;
}

Resultado<std::optional<Producto>> porCodigo(Almacen& a, const ArgsCodigo& args) {
  return copiaDe(a.porCodigo(args.codigo));
}

Resultado<std::optional<Producto>> porId(Almacen& a, const ArgsId& args) {
  return copiaDe(a.porId(args.id));
}

Resultado<std::vector<LineaVenta>> carrito(Almacen& a, const ArgsCaja& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  return a.carrito(args.caja);
}

Resultado<Nada> añadir(Almacen& a, const ArgsAñadir& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  if (!(args.cantidad > 0) || args.cantidad > kCantidadMaxima) {
    return Fallo{"Esa cantidad no cabe en una línea: como mucho 100.000."};
  }
  const Producto* p = a.porId(args.productoId);
  if (!p) return Fallo{"Ese producto ya no está en el catálogo."};
  a.añadir(args.caja, *p, args.cantidad);
  return Nada{};
}

Resultado<std::optional<Producto>> añadirPorCodigo(Almacen& a, const ArgsAñadirPorCodigo& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  return copiaDe(a.añadirPorCodigo(args.caja, args.codigo));
}

Resultado<LecturaCodigo> leerCodigo(Almacen& a, const ArgsAñadirPorCodigo& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  LecturaCodigo l;
  if (const Producto* p = a.añadirPorCodigo(args.caja, args.codigo)) {
    l.producto = *p;
  } else if (auto qr = ventaDelQr(a, args.codigo)) {
    if (!qr->ok()) return qr->fallo();
    l.ventaId = std::move(*qr).valor();
  } else if (args.codigo.find('/') != std::string::npos) {
    // A ticket's number typed in full ("T/2026/0006"): that sale again.
    const std::string numero = mayusculas(recortar(args.codigo));
    if (const Venta* v = vistas::ventaDeNumero(a, numero)) l.ventaId = v->id;
  }
  return l;
}

Resultado<Nada> cambiarCantidad(Almacen& a, const ArgsCambiarCantidad& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  // A slip of the keyboard (1e12) must not put a line in the cart that no
  // till could charge; 0 or below still removes the line.
  if (!std::isfinite(args.cantidad) || args.cantidad > kCantidadMaxima) {
    return Fallo{"Esa cantidad no cabe en una línea: como mucho 100.000."};
  }
  a.cambiarCantidad(args.caja, args.productoId, args.cantidad);
  return Nada{};
}

Resultado<Nada> quitar(Almacen& a, const ArgsLinea& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  a.quitar(args.caja, args.productoId);
  return Nada{};
}

Resultado<Nada> vaciarCarrito(Almacen& a, const ArgsCaja& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  a.vaciarCarrito(args.caja);
  return Nada{};
}

Resultado<RespuestaCobro> cobrar(Almacen& a, const ArgsCobrar& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  // A second press of the checkout's button finds the cart already emptied
  // by the first: it must not number an empty sale.
  if (a.carrito(args.caja).empty()) return Fallo{"No hay nada que cobrar: el carrito está vacío."};
  Cobro c;
  c.caja = args.caja;
  c.pago = args.pago;
  c.entregado = args.entregado;
  c.clienteId = args.clienteId;
  c.conFactura = args.conFactura;
  auto r = a.cobrar(c);
  if (!r.ok()) return r.fallo();
  return RespuestaCobro{std::move(r.valor().venta), std::move(r.valor().factura)};
}

// A product needs a name (it is what the ticket prints) and a price; its
// code and name are kept without surrounding blanks, and a product without a
// code gets "SIN-" and the last 8 digits of the clock's milliseconds.
Resultado<Producto> guardarProducto(Almacen& a, const ArgsGuardarProducto& args) {
  Producto p = args.producto;
  p.nombre = std::string(recortar(p.nombre));
  if (p.nombre.empty()) return Fallo{"Ponle nombre: es lo que sale en el ticket."};
  if (args.textos) {
    if (auto f = leerCamposProducto(*args.textos, p)) return *f;
  }
  if (!(p.precio > 0)) return Fallo{"El precio de venta no puede ser cero."};
  p.codigo = std::string(recortar(p.codigo));
  if (p.codigo.empty()) {
    const auto ms = static_cast<long long>(std::floor(a.reloj().ahoraMs()));
    std::string cifras = std::to_string(ms);
    if (cifras.size() > 8) cifras.erase(0, cifras.size() - 8);
    p.codigo = "SIN-" + std::string(8 - cifras.size(), '0') + cifras;
  }
  return a.guardarProducto(std::move(p));
}

// Every customer is there to be invoiced: a name and a NIF, the NIF in
// capitals without surrounding blanks or invisible format characters; the
// rest is kept as typed.
Resultado<Cliente> guardarCliente(Almacen& a, const ArgsGuardarCliente& args) {
  if (recortar(args.cliente.nombre).empty()) return Fallo{"Falta el nombre o la razón social."};
  Cliente c = args.cliente;
  c.nif = mayusculas(recortar(sinControlesDeFormato(c.nif)));
  if (c.nif.empty()) return Fallo{"Sin NIF no se puede emitir una factura a su nombre."};
  return a.guardarCliente(std::move(c));
}

// A receipt needs lines and a supplier of the shop; a delivery note left
// blank is stored as "sin número". The shopkeeper is told what came in.
Resultado<Compra> recibirGenero(Almacen& a, const ArgsRecibirGenero& args) {
  if (args.lineas.empty()) return Fallo{"No has metido ninguna línea todavía."};
  const auto& proveedores = a.proveedores();
  if (std::none_of(proveedores.begin(), proveedores.end(),
                   [&](const Proveedor& p) { return p.id == args.proveedorId; })) {
    return Fallo{"Falta el proveedor del albarán."};
  }
  Recepcion r;
  r.proveedorId = args.proveedorId;
  r.albaran = std::string(recortar(args.albaran));
  if (r.albaran.empty()) r.albaran = "sin número";
  r.lineas = args.lineas;
  r.pvps = args.pvps;
  auto recibida = a.recibirGenero(r);
  if (!recibida.ok()) return recibida;
  const Compra& c = recibida.valor();
  a.avisar("Entrada " + c.numero + " registrada: " + std::to_string(c.lineas.size()) +
           " referencias, " + textoDinero(costeTotalConIva(c.lineas)) + ". Stock actualizado.");
  return recibida;
}

// The count becomes the stock; the shopkeeper is told the figure as typed.
Resultado<Nada> ajustarStock(Almacen& a, const ArgsAjustarStock& args) {
  const Producto* p = a.porId(args.productoId);
  if (!p) return Fallo{"Ese producto ya no está en el catálogo."};
  const std::string nombre = p->nombre;
  auto r = a.ajustarStock(args.productoId, args.cantidad);
  if (!r.ok()) return r;
  a.avisar(nombre + ": existencias ajustadas a " + textoCantidad(args.cantidad) + ".");
  return Nada{};
}

// Issues the invoice and tells the shopkeeper in whose name it went.
Resultado<Factura> facturarVenta(Almacen& a, const ArgsFacturarVenta& args) {
  const Cliente* cliente = a.clientePorId(args.clienteId);
  if (!cliente) return Fallo{"Ese cliente no está en la caja."};
  const std::string nombre = cliente->nombre;
  auto f = a.facturarVenta(args.ventaId, args.clienteId);
  if (f.ok()) a.avisar("Factura " + f.valor().numero + " emitida a nombre de " + nombre + ".");
  return f;
}

Resultado<RespuestaDevolucion> devolver(Almacen& a, const ArgsDevolver& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  Devolucion d;
  d.ventaId = args.ventaId;
  d.pago = args.pago;
  d.caja = args.caja;
  for (const auto& l : args.lineas) {
    if (l.linea < 0) return Fallo{"Esa línea no está en la venta."};
    d.lineas.push_back({static_cast<std::size_t>(l.linea), l.cantidad});
  }
  auto r = a.devolver(d);
  if (!r.ok()) return r.fallo();
  return RespuestaDevolucion{std::move(r.valor().abono), std::move(r.valor().factura)};
}

Resultado<Nada> cerrarCaja(Almacen& a, const ArgsCerrarCaja& args) {
  return a.cerrarCaja(args.contado, args.esperado);
}

Resultado<Nada> avisar(Almacen& a, const ArgsAvisar& args) {
  a.avisar(args.texto, args.peligro);
  return Nada{};
}

Resultado<Nada> bloquear(Almacen& a, const ArgsBloquear& args) {
  a.bloquear(args.titulo);
  return Nada{};
}

}  // namespace quimbo::operaciones
