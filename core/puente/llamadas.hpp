#pragma once
// Every call the interface can make into the core, in one list: its name,
// whether it is a view (reads only, writes nothing) or an operation (changes
// the shop), and the function behind it, whose argument and answer types
// are described values (campos.hpp). The core's dispatcher (nucleo.cpp) and
// the generator of the interface's types (generar_tipos.cpp) both walk this
// list, so the two sides of the bridge cannot drift apart.
//
// A screen's views live in core/vistas/, one file per screen.

#include "core/puente/operaciones.hpp"
#include "core/vistas/ajustes.hpp"
#include "core/vistas/bienvenida.hpp"
#include "core/vistas/caja.hpp"
#include "core/vistas/clientes.hpp"
#include "core/vistas/devoluciones.hpp"
#include "core/vistas/documentos.hpp"
#include "core/vistas/envio.hpp"
#include "core/vistas/facturas.hpp"
#include "core/vistas/genero.hpp"
#include "core/vistas/productos.hpp"
#include "core/vistas/raiz.hpp"
#include "core/vistas/venta.hpp"

namespace quimbo {

// Calls r.vista(nombre, f) and r.operacion(nombre, f) for every call, f
// being Resultado<V> (*)(Almacen&, const A&).
template <class Registro>
void llamadas(Registro& r) {
  namespace o = operaciones;
  namespace v = vistas;

  // Root view and layouts.
  r.vista("estado", &v::estado);
  r.vista("cabecera", &v::cabecera);
  r.vista("entradasQueSeQuedan", &v::entradasQueSeQuedan);

  // Welcome screen.
  r.vista("tiposDeTienda", &v::tiposDeTienda);
  r.vista("formularioAlta", &v::formularioAlta);
  r.vista("altaDeTienda", &v::altaDeTienda);
  r.vista("tiendaDeEjemplo", &v::tiendaDeEjemplo);

  // Settings screen.
  r.vista("vistaAjustes", &v::vistaAjustes);
  r.vista("elegirTipoDeTienda", &v::elegirTipoDeTienda);
  r.vista("panelFacturacion", &v::panelFacturacion);
  r.vista("comprobarCadenaRegistros", &v::comprobarCadenaRegistros);
  r.vista("exportarRegistros", &v::exportarRegistros);
  r.vista("declaracionResponsable", &v::declaracionResponsable);
  r.operacion("usarEntornoDePruebas", &v::usarEntornoDePruebas);
  r.operacion("quitarVentasDeEjemplo", &v::quitarVentasDeEjemplo);

  // Sending the invoicing records to the agency.
  r.vista("colaEnvio", &v::colaEnvio);
  r.vista("turnoEnvio", &v::turnoEnvio);
  r.operacion("empezarEnvio", &v::empezarEnvio);
  r.operacion("terminarEnvio", &v::terminarEnvio);
  r.operacion("enviarAhora", &v::enviarAhora);
  r.operacion("usarDireccionDeEnvio", &v::usarDireccionDeEnvio);
  r.vista("vistaCertificado", &v::vistaCertificado);
  r.vista("remisionesQueSeQuedan", &v::remisionesQueSeQuedan);

  // Catalog and product form.
  r.vista("catalogo", &v::catalogo);
  r.vista("formularioProducto", &v::formularioProducto);
  r.vista("pistaMargen", &v::pistaMargen);

  // Counter sale screen and checkout.
  r.vista("rejillaVenta", &v::rejillaVenta);
  r.vista("ticketVenta", &v::ticketVenta);
  r.vista("vistaCobro", &v::vistaCobro);
  r.vista("ventaMovil", &v::ventaMovil);

  // Goods receiving and the stock count.
  r.vista("vistaRecepcion", &v::vistaRecepcion);
  r.vista("sumarRecepcion", &v::sumarRecepcion);
  r.vista("vistaRecuento", &v::vistaRecuento);

  // Customers and invoices.
  r.vista("listaClientes", &v::listaClientes);
  r.vista("selectorClientes", &v::selectorClientes);
  r.vista("cliente", &v::cliente);
  r.vista("listaFacturas", &v::listaFacturas);
  r.vista("ventasPorFacturar", &v::ventasPorFacturar);

  // The day's till and its closing.
  r.vista("vistaCaja", &v::vistaCaja);

  // Documents: the ticket, the invoice and the print dialog around them.
  r.vista("documentoTicket", &v::documentoTicket);
  r.vista("documentoFactura", &v::documentoFactura);
  r.vista("dialogoImpresion", &v::dialogoImpresion);

  // Returns: the sale found by its number, the return dialog, the credit note.
  r.vista("buscarVenta", &v::buscarVenta);
  r.vista("buscarVentas", &v::buscarVentas);
  r.vista("vistaDevolucion", &v::vistaDevolucion);
  r.vista("documentoAbono", &v::documentoAbono);
  r.vista("dialogoAbono", &v::dialogoAbono);

  // A number typed in a field.
  r.vista("leerNumero", &o::numeroTecleado);

  // Lookups and carts.
  r.vista("porCodigo", &o::porCodigo);
  r.vista("porId", &o::porId);
  r.vista("carrito", &o::carrito);
  r.operacion("añadir", &o::añadir);
  r.operacion("añadirPorCodigo", &o::añadirPorCodigo);
  r.operacion("leerCodigo", &o::leerCodigo);
  r.operacion("cambiarCantidad", &o::cambiarCantidad);
  r.operacion("quitar", &o::quitar);
  r.operacion("vaciarCarrito", &o::vaciarCarrito);

  // Records.
  r.operacion("cobrar", &o::cobrar);
  r.operacion("guardarProducto", &o::guardarProducto);
  r.operacion("guardarCliente", &o::guardarCliente);
  r.operacion("recibirGenero", &o::recibirGenero);
  r.operacion("ajustarStock", &o::ajustarStock);
  r.operacion("facturarVenta", &o::facturarVenta);
  r.operacion("devolver", &o::devolver);
  r.operacion("cerrarCaja", &o::cerrarCaja);

  // The shop as a whole, notices and the device.
  r.operacion("abrirTienda", &o::abrirTienda);
  r.operacion("guardarTienda", &o::guardarTienda);
  r.operacion("apartarDañados", &o::apartarDañados);
  r.operacion("borrarTodo", &o::borrarTodo);
  r.vista("nombreCopia", &o::nombreCopia);
  r.operacion("aplicarCopia", &o::aplicarCopia);
  r.operacion("descartarCopia", &o::descartarCopia);
  r.operacion("avisar", &o::avisar);
  r.operacion("bloquear", &o::bloquear);
  r.operacion("fallaEscritura", &o::fallaEscritura);
}

}  // namespace quimbo
