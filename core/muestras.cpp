/*
 * Supplies fixed sample data for a new shop: the shop types with their default VAT and margin, a
 * sample shop record, one product table per type, three customers, three suppliers and five sample
 * sales. The tables are statics, so the pointers and references handed out stay valid.
 * catalogoDeEjemplo turns a type's table into products with new ids. ventasDeEjemplo builds its
 * sales from such a catalog by row position through kPatrones, so each table's row order decides
 * what the sales contain.
 */
#include "core/muestras.hpp"

#include <cmath>

#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/numeracion.hpp"

namespace quimbo {

namespace {

// One row of a sample table. iva is a rate as a plain number (4, 10 or 21 here), and stock counts
// units of `unidad`, which is "ud" or "kg". A "kg" row keeps fractional quantities in the sample
// sales and gets a minimum stock of 5 instead of 6.
struct Fila {
  const char* codigo;
  const char* nombre;
  const char* categoria;
  double precio;
  double iva;
  double coste;
  double stock;
  const char* unidad;
};

// The only table with more than one VAT rate and with rows sold by the kilo (rows 5 and 6). Its 16
// rows cover every position kPatrones uses, so no pattern wraps here.
const std::vector<Fila> kAlimentacion = {
    {"8410000010015", "Leche entera 1 L", "Lácteos", 1.15, 4, 0.78, 48, "ud"},
    {"8410000010022", "Docena de huevos M", "Frescos", 2.65, 4, 1.9, 24, "ud"},
    {"8410000010039", "Pan de barra", "Panadería", 0.95, 4, 0.42, 30, "ud"},
    {"8410000010046", "Aceite de oliva virgen extra 1 L", "Despensa", 8.9, 4, 6.7, 18, "ud"},
    {"8410000010053", "Queso curado en cuña 250 g", "Lácteos", 4.4, 4, 3.1, 12, "ud"},
    {"8410000010060", "Plátano de Canarias", "Fruta", 1.95, 4, 1.2, 22, "kg"},
    {"8410000010077", "Tomate de ensalada", "Fruta", 2.4, 4, 1.35, 15, "kg"},
    {"8410000010084", "Café molido natural 250 g", "Despensa", 3.35, 10, 2.2, 20, "ud"},
    {"8410000010091", "Arroz redondo 1 kg", "Despensa", 1.55, 10, 0.95, 26, "ud"},
    {"8410000010107", "Atún claro en aceite pack 3", "Conservas", 3.95, 10, 2.6, 18, "ud"},
    {"8410000010114", "Yogur natural pack 4", "Lácteos", 1.85, 10, 1.15, 20, "ud"},
    {"8410000010121", "Agua mineral 1,5 L", "Bebidas", 0.65, 10, 0.32, 60, "ud"},
    {"8410000010138", "Cerveza lata 33 cl", "Bebidas", 0.95, 21, 0.52, 72, "ud"},
    {"8410000010145", "Vino tinto crianza 75 cl", "Bebidas", 6.5, 21, 4.1, 14, "ud"},
    {"8410000010152", "Papel higiénico 12 rollos", "Droguería", 5.9, 21, 3.8, 16, "ud"},
    {"8410000010169", "Detergente líquido 40 lavados", "Droguería", 7.45, 21, 5.1, 9, "ud"},
};

const std::vector<Fila> kModa = {
    {"8420000020014", "Camiseta básica algodón · S", "Camisetas", 12.95, 21, 4.2, 8, "ud"},
    {"8420000020021", "Camiseta básica algodón · M", "Camisetas", 12.95, 21, 4.2, 14, "ud"},
    {"8420000020038", "Camiseta básica algodón · L", "Camisetas", 12.95, 21, 4.2, 11, "ud"},
    {"8420000020045", "Vaquero slim · 40", "Pantalones", 39.9, 21, 14.5, 6, "ud"},
    {"8420000020052", "Vaquero slim · 42", "Pantalones", 39.9, 21, 14.5, 7, "ud"},
    {"8420000020069", "Sudadera con capucha · M", "Sudaderas", 32.5, 21, 12.8, 9, "ud"},
    {"8420000020076", "Vestido midi estampado · M", "Vestidos", 45, 21, 17.9, 4, "ud"},
    {"8420000020083", "Camisa lino manga larga · L", "Camisas", 34.95, 21, 13.4, 5, "ud"},
    {"8420000020090", "Zapatilla urbana blanca · 41", "Calzado", 54.9, 21, 22, 3, "ud"},
    {"8420000020106", "Zapatilla urbana blanca · 43", "Calzado", 54.9, 21, 22, 4, "ud"},
    {"8420000020113", "Calcetines pack 3", "Complementos", 8.95, 21, 2.9, 25, "ud"},
    {"8420000020120", "Cinturón piel negro", "Complementos", 19.9, 21, 7.2, 10, "ud"},
    {"8420000020137", "Bufanda punto", "Complementos", 14.5, 21, 5.1, 12, "ud"},
    {"8420000020144", "Chaqueta vaquera · M", "Abrigos", 59.9, 21, 24.5, 3, "ud"},
};

const std::vector<Fila> kFerreteria = {
    {"8430000030013", "Tornillo rosca madera 4x40 (100 ud)", "Tornillería", 6.45, 21, 3.6, 22,
     "ud"},
    {"8430000030020", "Taco nylon 8 mm (50 ud)", "Tornillería", 4.9, 21, 2.7, 18, "ud"},
    {"8430000030037", "Silicona neutra transparente 280 ml", "Química", 5.75, 21, 3.2, 24, "ud"},
    {"8430000030044", "Cinta aislante 20 m", "Electricidad", 1.95, 21, 0.85, 40, "ud"},
    {"8430000030051", "Bombilla LED E27 10 W", "Electricidad", 3.9, 21, 1.75, 36, "ud"},
    {"8430000030068", "Alargador 3 tomas 5 m", "Electricidad", 12.9, 21, 7.4, 10, "ud"},
    {"8430000030075", "Broca hormigón 8 mm", "Herramienta", 3.45, 21, 1.6, 20, "ud"},
    {"8430000030082", "Juego de brocas metal 5 piezas", "Herramienta", 14.95, 21, 8.2, 8, "ud"},
    {"8430000030099", "Martillo carpintero 500 g", "Herramienta", 15.9, 21, 8.9, 6, "ud"},
    {"8430000030105", "Cinta métrica 5 m", "Herramienta", 8.5, 21, 4.3, 14, "ud"},
    {"8430000030112", "Guantes de trabajo talla 9", "Protección", 4.25, 21, 1.9, 30, "ud"},
    {"8430000030129", "Cerradura embutir 50 mm", "Cerrajería", 28.9, 21, 17.5, 5, "ud"},
    {"8430000030136", "Pintura plástica blanca 4 L", "Pintura", 22.5, 21, 13.8, 7, "ud"},
    {"8430000030143", "Rodillo antigota 22 cm", "Pintura", 6.9, 21, 3.4, 16, "ud"},
};

// The shortest table, with 12 rows. The third pattern's position 12 wraps to row 0 (12 % 12), so
// that sale is 2 photo frames and 6 glasses.
const std::vector<Fila> kBazar = {
    {"8440000040012", "Vaso de cristal 33 cl", "Menaje", 1.75, 21, 0.72, 48, "ud"},
    {"8440000040029", "Sartén antiadherente 24 cm", "Menaje", 14.9, 21, 7.8, 8, "ud"},
    {"8440000040036", "Juego de 3 fiambreras", "Menaje", 8.95, 21, 4.1, 14, "ud"},
    {"8440000040043", "Cuaderno A5 cuadrícula", "Papelería", 2.45, 21, 1.05, 40, "ud"},
    {"8440000040050", "Bolígrafo azul (caja 10)", "Papelería", 4.9, 21, 2.2, 20, "ud"},
    {"8440000040067", "Pila alcalina AA pack 4", "Electricidad", 3.75, 21, 1.6, 36, "ud"},
    {"8440000040074", "Cargador USB-C 20 W", "Electrónica", 12.5, 21, 6.4, 12, "ud"},
    {"8440000040081", "Cable USB-C 1 m", "Electrónica", 6.9, 21, 2.9, 18, "ud"},
    {"8440000040098", "Toalla de playa", "Textil", 9.95, 21, 4.5, 15, "ud"},
    {"8440000040104", "Paraguas plegable", "Complementos", 8.5, 21, 3.7, 20, "ud"},
    {"8440000040111", "Maceta cerámica 14 cm", "Hogar", 5.4, 21, 2.3, 16, "ud"},
    {"8440000040128", "Marco de fotos 15x20", "Regalo", 6.75, 21, 2.8, 12, "ud"},
};

// A sample sale. posiciones are row positions in the catalog, taken modulo its size, and
// cantidades holds the matching quantities, read at the same index, so both lists must be equally
// long. pago picks the cash or card branch of ventasDeEjemplo; hora and minuto give the local
// time.
struct Patron {
  std::vector<int> posiciones;
  std::vector<double> cantidades;
  const char* pago;
  int hora;
  int minuto;
};

// The k-th pattern becomes document number k+1, and the times rise in order. With kAlimentacion
// the fourth takes rows 1, 5 and 8: one dozen eggs, 1.4 kg of bananas kept as is, and two bags of
// rice.
const std::vector<Patron> kPatrones = {
    {{0, 2, 10}, {1, 2, 1}, "efectivo", 9, 42}, {{3, 7}, {1, 1}, "tarjeta", 10, 15},
    {{11, 12}, {2, 6}, "efectivo", 11, 3},      {{1, 5, 8}, {1, 1.4, 2}, "tarjeta", 11, 51},
    {{4, 9}, {1, 1}, "efectivo", 12, 27},
};

// Any other id gives nullptr, "otro" included, which is why that type starts with an empty
// catalog.
const std::vector<Fila>* tablaDe(std::string_view tipo) {
  if (tipo == "alimentacion") return &kAlimentacion;
  if (tipo == "moda") return &kModa;
  if (tipo == "ferreteria") return &kFerreteria;
  if (tipo == "bazar") return &kBazar;
  return nullptr;
}

}  // namespace

// Built once on first call. Each entry gives id, titulo, ejemplos, iva and margen in TipoTienda's
// field order.
const std::vector<TipoTienda>& tiposDeTienda() {
  static const std::vector<TipoTienda> tipos = {
      {"alimentacion", "Alimentación", "Frutería, ultramarinos, panadería, tienda de barrio", 10,
       35},
      {"moda", "Ropa y calzado", "Boutique, zapatería, tienda de deporte", 21, 120},
      {"ferreteria", "Ferretería y suministros", "Ferretería, droguería, materiales, recambios", 21,
       60},
      {"bazar", "Bazar y regalo", "Menaje, papelería, estanco, tienda de recuerdos", 21, 80},
      {"otro", "Otra cosa", "Empiezas con el catálogo vacío y lo montas tú", 21, 50},
  };
  return tipos;
}

const TipoTienda* tipoDeTienda(std::string_view id) {
  for (const auto& t : tiposDeTienda()) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Type, VAT and margin match the alimentacion entry of tiposDeTienda.
Tienda tiendaDeEjemplo() {
  Tienda t;
  t.nombre = "Ultramarinos La Esquina";
  t.tipo = "alimentacion";
  t.fiscal = "Ultramarinos La Esquina SL";
  t.nif = "B06987654";
  t.direccion = "C/ Mayor 21";
  t.cp = "06800";
  t.poblacion = "Mérida";
  t.telefono = "924 111 222";
  t.email = "hola@laesquina.example";
  t.iva = 10;
  t.margen = 35;
  t.serieTicket = "T";
  t.serieFactura = "A";
  t.serieAbono = "R";
  t.pieTicket = "Gracias por su compra · Cambios y devoluciones con el ticket, 15 días";
  return t;
}

// Draws one id per row, in table order. An unknown type or "otro" returns at once without drawing
// any.
std::vector<Producto> catalogoDeEjemplo(std::string_view tipo, GeneradorIds& ids) {
  std::vector<Producto> productos;
  const auto* tabla = tablaDe(tipo);
  if (!tabla) return productos;
  productos.reserve(tabla->size());
  for (const auto& f : *tabla) {
    Producto p;
    p.id = ids.nuevo();
    p.codigo = f.codigo;
    p.nombre = f.nombre;
    p.categoria = f.categoria;
    p.precio = f.precio;
    p.iva = f.iva;
    p.coste = f.coste;
    p.stock = f.stock;
    p.unidad = f.unidad;
    p.stockMin = p.unidad == "kg" ? 5 : 6;
    productos.push_back(std::move(p));
  }
  return productos;
}

// Fixed ids c1 to c3, not drawn from GeneradorIds, so every call returns the same records.
std::vector<Cliente> clientesDeEjemplo() {
  return {
      {"c1", "Reformas Vega SL", "B12345678", "Polígono El Prado, nave 12", "06800", "Mérida",
       "924 100 200", "oficina@reformasvega.example"},
      {"c2", "Irene Valdés Ortuño", "08123456X", "C/ Santa Eulalia 14, 2º B", "06800", "Mérida",
       "612 345 678", "irene.valdes@correo.example"},
      {"c3", "Cafetería La Plaza CB", "E87654321", "Plaza de España 3", "06800", "Mérida",
       "924 300 400", "pedidos@cafeterialaplaza.example"},
  };
}

// Fixed ids p1 to p3, the same on every call.
std::vector<Proveedor> proveedoresDeEjemplo() {
  return {
      {"p1", "Distribuciones Guadiana SL", "B06111222", "924 200 300"},
      {"p2", "Mayoristas del Sur SA", "A41333444", "955 400 500"},
      {"p3", "Importaciones Duero SL", "B47555666", "983 600 700"},
  };
}

std::vector<Venta> ventasDeEjemplo(const std::vector<Producto>& catalogo, std::string_view serie,
                                   int anio, const Reloj& reloj, GeneradorIds& ids) {
  std::vector<Venta> ventas;
  // This also keeps the modulo below from dividing by zero.
  if (catalogo.empty()) return ventas;
  // Today is read once, so all five sales fall on the same date and differ only in hour and
  // minute.
  const FechaCivil hoy = civilLocal(reloj.ahoraMs(), reloj);
  const std::size_t n = catalogo.size();
  for (std::size_t k = 0; k < kPatrones.size(); ++k) {
    const Patron& patron = kPatrones[k];
    Venta v;
    for (std::size_t i = 0; i < patron.posiciones.size(); ++i) {
      const Producto& p = catalogo[static_cast<std::size_t>(patron.posiciones[i]) % n];
      const double q = patron.cantidades[i];
      LineaVenta l;
      l.productoId = p.id;
      l.codigo = p.codigo;
      l.nombre = p.nombre;
      // Quantities of kg products stay fractional. Others go through redondeoEntero and are held
      // at 1 or more, so the fourth pattern's 1.4 becomes a whole count wherever that position
      // holds a product sold by the unit, as in kModa.
      l.cantidad = p.unidad == "kg" ? q : std::max(1.0, redondeoEntero(q));
      l.precio = p.precio;
      l.iva = p.iva;
      l.unidad = p.unidad;
      v.lineas.push_back(std::move(l));
    }
    const double t = sumaLineas(v.lineas);
    v.id = ids.nuevo();
    // k+1 numbers the sales 1 to 5 in pattern order.
    v.numero = numeroDocumento(serie, anio, k + 1);
    v.fecha = textoIso(msDesdeLocal(reloj, hoy.anio, hoy.mes, hoy.dia, patron.hora, patron.minuto));
    v.pago = patron.pago;
    if (v.pago == "efectivo") {
      // Cash handed over is the total rounded up to the next multiple of 5. A total of 7.00 gives
      // ceil(1.4) × 5 = 10 and 3.00 change; a total of exactly 10 gives no change.
      v.entregado = std::ceil(t / 5) * 5;
      v.cambio = v.entregado - t;
    } else {
      // Card pays the exact total, with no change.
      v.entregado = t;
      v.cambio = 0;
    }
    v.origen = "mostrador";
    v.ejemplo = true;
    ventas.push_back(std::move(v));
  }
  return ventas;
}

}  // namespace quimbo
