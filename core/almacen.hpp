#pragma once
// The Shop store: the one holder of the shop's state and the only place
// where records change. Every operation changes memory first and then lists
// the records to write, store by store, in the order they must be started;
// the caller takes them with tomarEscrituras() and starts them as background
// writes. In memory-only mode nothing is listed. The store never touches a
// database itself: start-up hands it what was read, and erase and restore
// are split so that the caller can await its own database step in between.
//
// Lookups done on every scan or sale (by code, by id, the next number of a
// series) are indexed and kept in step through every operation.
//
// Every operation that stores records checks them against the till's
// limits (limites.hpp) before it changes anything: a figure that would not
// fit is refused with a message for the shopkeeper, and then nothing has
// changed and nothing is listed to write.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/apartados.hpp"
#include "core/contenido.hpp"
#include "core/fecha.hpp"
#include "core/identificador.hpp"
#include "core/numeracion.hpp"
#include "core/recientes.hpp"
#include "core/registros.hpp"
#include "core/reloj.hpp"
#include "core/resultado.hpp"
#include "core/verifactu/cola.hpp"

namespace quimbo {

// The records one operation hands to one store, and the keys of the
// records it takes out of that store (`borrados`, deleted after the puts).
struct Escritura {
  std::string almacen;
  std::vector<Json> registros;
  std::vector<std::string> borrados;
};

// The notice of a failed background write.
inline constexpr const char* kAvisoSinGuardar =
    "Este navegador no deja guardar en el aparato. Puedes seguir trabajando, pero al cerrar se "
    "perderá: haz una copia de seguridad desde Ajustes.";

struct Cobro {
  std::string caja = "mostrador";
  std::string pago = "efectivo";
  double entregado = 0;
  std::optional<std::string> clienteId;
  bool conFactura = false;
};

struct ResultadoCobro {
  Venta venta;
  std::optional<Factura> factura;
};

// A return asked for: which lines of the sale (their place in it, from 0)
// and how much of each, and how the money goes back.
struct Devolucion {
  std::string ventaId;
  struct Linea {
    std::size_t linea = 0;
    double cantidad = 0;
  };
  std::vector<Linea> lineas;
  std::string pago = "efectivo";
  std::string caja = "mostrador";
};

struct ResultadoDevolucion {
  Abono abono;
  // The invoice that replaces the credit note, when the sale was invoiced.
  std::optional<Factura> factura;
};

struct Recepcion {
  std::string proveedorId;
  std::string albaran;
  std::vector<LineaCompra> lineas;
  std::map<std::string, double> pvps;  // product id → new price with VAT
};

class Almacen {
 public:
  Almacen(const Reloj& reloj, GeneradorIds& ids);
  Almacen(const Almacen&) = delete;
  Almacen& operator=(const Almacen&) = delete;

  // --- state -------------------------------------------------------------
  [[nodiscard]] bool cargando() const { return cargando_; }
  [[nodiscard]] bool guardaEnElAparato() const { return guardaEnElAparato_; }
  [[nodiscard]] const std::optional<Tienda>& tienda() const { return tienda_; }
  [[nodiscard]] const std::vector<Producto>& productos() const { return productos_; }
  [[nodiscard]] const std::vector<Cliente>& clientes() const { return clientes_; }
  [[nodiscard]] const std::vector<Proveedor>& proveedores() const { return proveedores_; }
  [[nodiscard]] const Recientes<Venta>& ventas() const { return ventas_; }
  [[nodiscard]] const Recientes<Compra>& compras() const { return compras_; }
  [[nodiscard]] const Recientes<Factura>& facturas() const { return facturas_; }
  [[nodiscard]] const Recientes<Arqueo>& arqueos() const { return arqueos_; }
  // The list the shop keeps of the store whose list in Contenido is kLista
  // (the table of stores, contenido.hpp), in the order a backup writes it.
  // A store the shop has no rules of its own for (order, indexes) is kept
  // as it was read, loaded, restored and erased with the rest.
  template <auto kLista>
  [[nodiscard]] const auto& lista() const {
    if constexpr (esMismaLista<kLista, &Contenido::productos>) {
      return productos_;
    } else if constexpr (esMismaLista<kLista, &Contenido::clientes>) {
      return clientes_;
    } else if constexpr (esMismaLista<kLista, &Contenido::proveedores>) {
      return proveedores_;
    } else if constexpr (esMismaLista<kLista, &Contenido::ventas>) {
      return ventas_;
    } else if constexpr (esMismaLista<kLista, &Contenido::compras>) {
      return compras_;
    } else if constexpr (esMismaLista<kLista, &Contenido::facturas>) {
      return facturas_;
    } else if constexpr (esMismaLista<kLista, &Contenido::arqueos>) {
      return arqueos_;
    } else {
      return sinReglas_.*kLista;
    }
  }
  // The returns, in the order they were made.
  [[nodiscard]] const std::vector<Abono>& abonos() const { return sinReglas_.abonos; }
  [[nodiscard]] const Abono* abonoPorId(std::string_view id) const;
  // The returns of one sale, oldest first.
  [[nodiscard]] std::vector<const Abono*> abonosDe(std::string_view ventaId) const;
  // How much of each line of `venta` has been returned so far.
  [[nodiscard]] std::vector<double> devuelto(const Venta& venta) const;
  // The invoicing records, in the order they were made (`orden`).
  [[nodiscard]] const std::vector<RegistroFacturacion>& registrosFacturacion() const {
    return sinReglas_.registrosFacturacion;
  }
  // This installation's number, once its first invoicing record made it.
  [[nodiscard]] std::optional<std::string> instalacion() const;
  // The invoicing record of the ticket or invoice numbered `numSerie`, or
  // nullptr: the latest, should two name one number.
  [[nodiscard]] const RegistroFacturacion* registroPorNumero(std::string_view numSerie) const;
  [[nodiscard]] const RegistroFacturacion* registroPorId(std::string_view id) const;
  // Sending this installation's records to the agency (remision.cpp, with
  // the rules of verifactu/cola.hpp). The messages made so far, oldest first.
  [[nodiscard]] const std::vector<Remision>& remisiones() const { return sinReglas_.remisiones; }
  // This installation's records the agency has not answered yet, in chain
  // order; those of the message being sent are not among them.
  [[nodiscard]] std::vector<const RegistroFacturacion*> sinEnviar() const;
  // How many of this installation's records the agency has not answered
  // (those in flight too), and when the oldest of them was made (ms).
  struct SinRespuesta {
    std::size_t cuantos = 0;
    std::optional<double> desde;
  };
  // Kept up as records are made and answered: the header asks on every draw.
  [[nodiscard]] SinRespuesta sinRespuesta() const;
  // The message being sent, or nullptr.
  [[nodiscard]] const Remision* remisionEnCurso() const;
  // Why sending stopped (the agency refused a message whole), until
  // reanudarRemision.
  [[nodiscard]] std::optional<std::string> remisionDetenida() const;
  // The agency's last word on the wait between messages, in s
  // (verifactu::kEsperaInicial until it has spoken).
  [[nodiscard]] int esperaDeHacienda() const;
  // When the next message may be made, in ms: none while one is being sent,
  // sending is stopped or nothing waits.
  [[nodiscard]] std::optional<double> proximaRemision() const;
  // Makes and writes the next message: the records at the front of the
  // queue, as verifactu::siguienteLote takes them. The message being sent,
  // when there is one, is answered again instead (a stop mid-send sends it
  // again). Refused when nothing waits or sending is stopped.
  Resultado<const Remision*> empezarRemision();
  // Stores the agency's answer to the message `id`: each record's outcome,
  // the CSV and the wait; makes the corrections the outcomes call for.
  Resultado<Nada> responderRemision(const std::string& id, const verifactu::Respuesta& respuesta);
  // Stores that the message `id` got no usable answer: "red" or "servidor"
  // (its records go again, flagged as late), or "cliente" (refused whole:
  // sending stops until reanudarRemision).
  Resultado<Nada> fallarRemision(const std::string& id, const std::string& clase,
                                 const std::string& texto);
  // "Enviar ahora": sending goes on after a stop, and after a failure the
  // next message may go at once.
  Resultado<Nada> reanudarRemision();
  // The SOAP request of a message, as it goes to the agency.
  [[nodiscard]] std::string sobreDeRemision(const Remision& r) const;
  // The cart of a till: "movil", or "mostrador" for any other name.
  [[nodiscard]] const std::vector<LineaVenta>& carrito(std::string_view caja) const;
  [[nodiscard]] const std::optional<std::string>& aviso() const { return aviso_; }
  // The notice reports a failure or a danger: it has its own look and stays
  // until it is closed or another notice takes its place.
  [[nodiscard]] bool avisoDePeligro() const { return aviso_ && avisoDePeligro_; }
  // How many notices have been given (the same text again counts too).
  [[nodiscard]] std::uint64_t avisosDados() const { return avisos_; }
  [[nodiscard]] const std::optional<std::string>& bloqueada() const { return bloqueada_; }
  // Settings entries other than "tienda", kept as they came so that the next
  // backup carries them.
  [[nodiscard]] const std::vector<Json>& otrosAjustes() const { return otrosAjustes_; }
  [[nodiscard]] const Reloj& reloj() const { return reloj_; }
  // The shop's current document series ("T" and "A" until it sets its own).
  [[nodiscard]] std::string serieTicket() const;
  [[nodiscard]] std::string serieFactura() const;
  [[nodiscard]] std::string serieAbono() const;

  // Returns and clears the writes listed since the last call, in order.
  [[nodiscard]] std::vector<Escritura> tomarEscrituras();
  [[nodiscard]] bool hayEscrituras() const { return !escrituras_.empty(); }
  // Moves on whenever the shop's records may have changed (every write, a
  // load, a restore, an erase). Views that keep figures between calls compare
  // it with the value they kept them at.
  [[nodiscard]] std::uint64_t generacion() const { return generacion_; }
  // What a view keeps between calls (search texts, the products a filter
  // lets through): one T per store, made empty on first use and gone with
  // the store, so that two stores of one process (a restore's worker, tests)
  // never see each other's. The view checks it against generacion().
  template <class T>
  T& guardadoDeVista() const {
    std::shared_ptr<void>& p = guardadoDeVistas_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *static_cast<T*>(p.get());
  }

  // --- start-up and mode ----------------------------------------------------
  // Start-up load. disponible: the platform has a database; datos: what was
  // read, or nullopt when reading failed (then the shop stays empty, in
  // memory-only mode); dañados: the records that could not be read, left
  // out of `datos`. The shop opens with what was read, and the numbers of
  // the documents left out stay taken. Unless the entry "apartados" lists
  // every record left out, datosDañados() says how many there are and what
  // is wrong with the first, until apartarDañados() or a restore or erase.
  void cargar(bool disponible, std::optional<Contenido> datos,
              std::vector<RegistroDañado> dañados = {});
  [[nodiscard]] const std::optional<std::string>& datosDañados() const { return datosDañados_; }
  // The records start-up left out, listed or not.
  [[nodiscard]] const std::vector<RegistroDañado>& dañados() const { return dañados_; }
  // The database holds a shop record that could not be read: opening what
  // was read would be opening no shop.
  [[nodiscard]] bool tiendaDañada() const;
  // Lists the records start-up left out in the entry "apartados" (with any
  // listed before), so that later starts leave them out quietly, and stops
  // telling of them. The records stay in the database untouched.
  Resultado<Nada> apartarDañados();
  // A background write failed: memory-only mode and the notice.
  void fallaEscritura();

  // --- operations -----------------------------------------------------------
  Resultado<Nada> abrirTienda(const Tienda& tienda, bool conEjemplos);
  Resultado<Nada> guardarTienda(const Tienda& tienda);
  // Sets the shop record's `verifactuPruebas` (absent when false) and
  // nothing else of it.
  Resultado<Nada> usarEntornoDePruebas(bool pruebas);
  // Sets the shop record's `verifactuDireccion` (none: absent) and nothing
  // else of it; the caller has checked the address.
  Resultado<Nada> usarDireccionDeEnvio(std::optional<std::string> direccion);
  // How many sample sales the shop still holds.
  [[nodiscard]] std::size_t cuantasVentasDeEjemplo() const;
  // Whether the sample sales may still go: there are some, and no invoicing
  // record has been made yet.
  [[nodiscard]] bool puedeQuitarEjemplos() const;
  // Takes the sample sales out of the shop, with the invoices issued for
  // them, in one write that deletes them from their stores. Their numbers
  // are free again: with no record made yet, no ticket or invoice after
  // them was issued for real, so the shop's first real ticket is the
  // series' first number and no record ever follows a sample's. Refused,
  // changing nothing, once a record exists or when there are none.
  // Returns how many sales went.
  Resultado<std::size_t> quitarVentasDeEjemplo();
  // The memory part of erasing the shop; in normal mode the caller first
  // clears the database and waits (ignoring a failure).
  void borrarTodo();
  // A restore in two steps: the checked content of a backup waits here
  // while the caller writes the database with it (in normal mode), then
  // replaces memory, or is discarded when that step failed.
  // The invoicing records made on this device and its installation number
  // are kept through a restore: the backup's records are joined to them,
  // and every number they name stays taken. A device with no installation
  // number yet (a new one) takes the backup's.
  void prepararCopia(Contenido contenido);
  [[nodiscard]] const std::optional<Contenido>& copiaPendiente() const { return copiaPendiente_; }
  // The settings entries of this device that a restore keeps in place of the
  // backup's (its installation number, once it has one).
  [[nodiscard]] std::vector<Json> entradasQueSeQuedan() const;
  // The records of this device the checked backup did not have: a database
  // written with the backup's own pieces takes them after those.
  [[nodiscard]] const std::vector<RegistroFacturacion>& registrosAnadidosACopia() const {
    return registrosAnadidos_;
  }
  // Returns false, changing nothing, when no checked content waits.
  bool restaurarCopia();
  void descartarCopia() { copiaPendiente_.reset(); }

  [[nodiscard]] const Producto* porCodigo(std::string_view codigo) const;
  [[nodiscard]] const Producto* porId(std::string_view id) const;
  [[nodiscard]] const Cliente* clientePorId(std::string_view id) const;
  void añadir(std::string_view caja, const Producto& producto, double cantidad = 1);
  const Producto* añadirPorCodigo(std::string_view caja, std::string_view codigo);
  void cambiarCantidad(std::string_view caja, std::string_view productoId, double cantidad);
  void quitar(std::string_view caja, std::string_view productoId);
  void vaciarCarrito(std::string_view caja);
  Resultado<ResultadoCobro> cobrar(const Cobro& cobro);
  Resultado<Producto> guardarProducto(Producto producto);
  Cliente guardarCliente(Cliente cliente);
  Resultado<Compra> recibirGenero(const Recepcion& recepcion);
  // A product id that no product has changes nothing.
  Resultado<Nada> ajustarStock(std::string_view productoId, double cantidad);
  // Issues the invoice of an earlier sale. Refused, changing nothing, for a
  // sale that does not exist or already has its invoice.
  Resultado<Factura> facturarVenta(std::string_view ventaId, std::string_view clienteId);
  // Takes lines of a sale back: the credit note numbered in serieAbono(),
  // the stock put back, its R5 record (and, for an invoiced sale, the
  // invoice that replaces the credit note for the customer, with its F3
  // record). Refused, changing nothing, for more than is left to return.
  Resultado<ResultadoDevolucion> devolver(const Devolucion& d);
  Resultado<Nada> cerrarCaja(double contado, double esperado);
  // The empty text hides the notice.
  void avisar(std::string texto, bool peligro = false);
  void bloquear(std::optional<std::string> titulo);

  // --- figures ----------------------------------------------------------------
  // These are kept as the operations change them, not counted again over
  // the lists on every call: today's figures are worked out once a day
  // (and after a load or a restore) and then follow each sale.
  //
  // Today's sales (the today test on their `fecha`), in list order. The
  // pointers hold until the next operation.
  [[nodiscard]] std::vector<const Venta*> ventasDeHoy() const;
  // Today's returns (the today test on their `fecha`), newest first.
  [[nodiscard]] std::vector<const Abono*> abonosDeHoy() const;
  // Today's takings: the sum of the lines totals of today's sales, less
  // today's returns, added in whole cents.
  [[nodiscard]] double cajaDeHoy() const;
  // The number of products at or below their minimum.
  [[nodiscard]] std::size_t porReponer() const { return porReponer_; }

 private:
  std::vector<LineaVenta>& carritoDe(std::string_view caja);
  template <class R>
  void escribir(const char* almacen, const std::vector<const R*>& registros);
  template <class Lista>
  void escribirTodos(const char* almacen, const Lista& lista);
  void escribirTienda();
  enum class Origen { kBaseDeDatos, kCopia, kMuestras };
  void ponerContenido(Contenido c, Origen origen);
  void reservarNumero(std::size_t almacen, const std::string& numero);
  // The numbers taken in each series, from the lists, the invoicing records
  // and the documents set aside.
  void reindexarNumeros();
  void reindexarAbonos();
  // The next number of series `serie` in `anio`: one above any a ticket, an
  // invoice or a credit note took in it (a shop may give two of them one
  // series), or nothing when the series has given its last.
  [[nodiscard]] std::optional<std::uint64_t> siguienteEnSerie(const std::string& serie,
                                                              int anio) const;
  // Makes the invoicing record of a sale's ticket (no invoice) or of the
  // invoice that replaces it, chained after the last one of this
  // installation, and writes it. The checks made before it only warn.
  void registrar(const Venta& venta, const Factura* factura);
  // Makes the R5 record of a return and, when it has one, the F3 record of
  // the invoice that replaces it.
  void registrarAbono(const Abono& abono, const Venta& venta, const Factura* factura);
  // Fills in and chains a record whose document fields are set, checks it
  // and writes it.
  void encadenarYAnadir(RegistroFacturacion r);
  // The agency's FechaExpedicionFactura of an ISO time, in the shop's day.
  [[nodiscard]] std::string fechaExpedicionDe(const std::string& iso) const;
  // This installation's number, made and written the first time it is asked.
  std::string numeroInstalacion();
  // A correction of the record `original` (Subsanacion, and RechazoPrevio
  // after a rejection), chained after the last one and written. Its id.
  std::string registrarCorreccion(const RegistroFacturacion& original, bool trasRechazo);
  // The outcome each record got from the agency, by record id (only final
  // ones: Correcto, AceptadoConErrores, Incorrecto), from the messages.
  void reindexarRemisiones();
  Remision* remisionPorId(const std::string& id);
  // Puts a new record at the end of the chain (its place and id given
  // here), indexes it and writes it.
  const RegistroFacturacion& anadirRegistro(RegistroFacturacion r);
  // The first of the till's own checks that record `r` fails, or none.
  [[nodiscard]] std::optional<std::string> faltaPropia(const RegistroFacturacion& r) const;
  void ordenarProductos();
  void reindexarProductos();
  void reemplazarProducto(std::size_t pos, Producto p);
  struct CifrasDeHoy {
    DiaLocal dia;
    std::vector<std::string> ventas;  // ids of today's sales, in list order
    std::int64_t centimos = 0;        // less today's returns
  };
  // Today's figures, worked out again only when the day is another one.
  const CifrasDeHoy& cifrasDeHoy() const;

  const Reloj& reloj_;
  GeneradorIds& ids_;
  bool cargando_ = true;
  bool guardaEnElAparato_ = true;
  bool soloMemoria_ = false;

  std::optional<Tienda> tienda_;
  std::vector<Producto> productos_;
  std::vector<std::string> clavesNombre_;  // collation keys, parallel to productos_
  std::vector<Cliente> clientes_;
  std::vector<Proveedor> proveedores_;
  Recientes<Venta> ventas_;
  Recientes<Compra> compras_;
  Recientes<Factura> facturas_;
  Recientes<Arqueo> arqueos_;
  std::vector<LineaVenta> mostrador_;
  std::vector<LineaVenta> movil_;
  std::optional<std::string> aviso_;
  bool avisoDePeligro_ = false;
  std::uint64_t avisos_ = 0;
  std::optional<std::string> bloqueada_;
  std::vector<Json> otrosAjustes_;
  // The lists of the stores lista() keeps as they were read; the others
  // stay empty here.
  Contenido sinReglas_;
  std::optional<Contenido> copiaPendiente_;
  std::vector<RegistroFacturacion> registrosAnadidos_;
  std::optional<std::string> datosDañados_;
  std::vector<RegistroDañado> dañados_;

  std::unordered_map<std::string, std::size_t> productoPorId_;
  std::unordered_map<std::string, std::vector<std::size_t>> productosPorCodigo_;
  std::unordered_map<std::string, std::size_t> clientePorId_;
  // Invoicing records by their document's number, into sinReglas_.
  std::unordered_map<std::string, std::size_t> registroPorNumero_;
  std::unordered_map<std::string, std::size_t> registroPorId_;
  // Returns by id, and by the sale they return, into sinReglas_.abonos.
  std::unordered_map<std::string, std::size_t> abonoPorId_;
  std::unordered_map<std::string, std::vector<std::size_t>> abonosPorVenta_;
  // Records the agency answered, by id: their outcome.
  std::unordered_map<std::string, std::string> respondidos_;
  // Every record of sinReglas_ before this position is answered or another
  // installation's: where sinEnviar starts looking.
  mutable std::size_t respondidosHasta_ = 0;
  // sinRespuesta() as of `registros` records and `respuestas` changes to respondidos_.
  struct CacheSinRespuesta {
    std::size_t registros = 0;
    std::size_t respuestas = 0;
    SinRespuesta valor;
  };
  std::size_t respuestas_ = 0;
  mutable std::optional<CacheSinRespuesta> sinRespuesta_;
  IndiceNumeros numerosVentas_;
  IndiceNumeros numerosCompras_;
  IndiceNumeros numerosFacturas_;
  IndiceNumeros numerosAbonos_;
  // ventas_ from this position on is newest first; the sales before it may
  // be in any order (a sale made while a later-dated one heads the list).
  std::size_t ventasDesordenadas_ = 0;
  std::size_t porReponer_ = 0;
  mutable std::optional<CifrasDeHoy> hoy_;

  std::vector<Escritura> escrituras_;
  std::uint64_t generacion_ = 0;
  mutable std::unordered_map<std::type_index, std::shared_ptr<void>> guardadoDeVistas_;
  void tocar();
};

// Returns the places of the list's records sorted by `fecha`, latest first;
// records with equal `fecha` keep their order.
template <class R>
std::vector<std::uint32_t> ordenRecientes(const std::vector<R>& lista);

}  // namespace quimbo
