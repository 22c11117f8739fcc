#pragma once
// The store's operations as the interface calls them: each takes its
// arguments, already read and typed, refuses what would store nonsense, and
// runs the operation of the Shop store (almacen.hpp).

#include "core/almacen.hpp"
#include "core/argumentos.hpp"

namespace quimbo::operaciones {

Resultado<Nada> fallaEscritura(Almacen& a, const SinArgumentos&);
Resultado<Nada> abrirTienda(Almacen& a, const ArgsAbrirTienda& args);
Resultado<Nada> guardarTienda(Almacen& a, const ArgsTienda& args);
Resultado<Nada> apartarDañados(Almacen& a, const SinArgumentos&);
Resultado<Nada> borrarTodo(Almacen& a, const SinArgumentos&);
Resultado<std::string> nombreCopia(Almacen& a, const SinArgumentos&);
Resultado<Nada> aplicarCopia(Almacen& a, const SinArgumentos&);
Resultado<Nada> descartarCopia(Almacen& a, const SinArgumentos&);

// The bridge's "leerNumero": a number field's text read (numero_tecleado.hpp).
Resultado<LecturaNumero> numeroTecleado(Almacen& a, const ArgsLeerNumero& args);
Resultado<std::optional<Producto>> porCodigo(Almacen& a, const ArgsCodigo& args);
Resultado<std::optional<Producto>> porId(Almacen& a, const ArgsId& args);
Resultado<std::vector<LineaVenta>> carrito(Almacen& a, const ArgsCaja& args);
Resultado<Nada> añadir(Almacen& a, const ArgsAñadir& args);
Resultado<std::optional<Producto>> añadirPorCodigo(Almacen& a, const ArgsAñadirPorCodigo& args);
// A code from a till's code entry or camera: a product's code adds it, like
// añadirPorCodigo; a tax QR of this shop's names its sale; an address that
// is not one is refused with the notice to show (cotejo.hpp), and nothing
// is added.
Resultado<LecturaCodigo> leerCodigo(Almacen& a, const ArgsAñadirPorCodigo& args);
Resultado<Nada> cambiarCantidad(Almacen& a, const ArgsCambiarCantidad& args);
Resultado<Nada> quitar(Almacen& a, const ArgsLinea& args);
Resultado<Nada> vaciarCarrito(Almacen& a, const ArgsCaja& args);

Resultado<RespuestaCobro> cobrar(Almacen& a, const ArgsCobrar& args);
Resultado<Producto> guardarProducto(Almacen& a, const ArgsGuardarProducto& args);
Resultado<Cliente> guardarCliente(Almacen& a, const ArgsGuardarCliente& args);
Resultado<Compra> recibirGenero(Almacen& a, const ArgsRecibirGenero& args);
Resultado<Nada> ajustarStock(Almacen& a, const ArgsAjustarStock& args);
Resultado<Factura> facturarVenta(Almacen& a, const ArgsFacturarVenta& args);
Resultado<RespuestaDevolucion> devolver(Almacen& a, const ArgsDevolver& args);
Resultado<Nada> cerrarCaja(Almacen& a, const ArgsCerrarCaja& args);
Resultado<Nada> avisar(Almacen& a, const ArgsAvisar& args);
Resultado<Nada> bloquear(Almacen& a, const ArgsBloquear& args);

}  // namespace quimbo::operaciones
