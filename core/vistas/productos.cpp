/*
 * Builds the catalog screen and the product form, and keeps the search texts that these views and
 * the stock count share. textosProductos refreshes a TextosProductos kept by the store when the
 * store's generation moves, rewriting only the products whose name, code or family changed.
 * contienen scans the joined text once with a Horspool skip table and marks each product it
 * matches. catalogo filters and windows products with those marks, formularioProducto fills the
 * form's starting values, and pistaMargen reads the typed figures into a margin hint.
 */
#include "core/vistas/productos.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_set>

#include "core/cadenas.hpp"
#include "core/dinero.hpp"
#include "core/limites.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

// A negative margin is red, below 15 is amber, and 15 or more is green: 14,9 gives ambar, 15 gives
// verde.
std::string colorDelMargen(double margen) {
  if (margen < 0) return "rojo";
  if (margen < 15) return "ambar";
  return "verde";
}

}  // namespace

const TextosProductos& textosProductos(const Almacen& a) {
  auto& t = a.guardadoDeVista<TextosProductos>();
  // A sale changes stock, not texts: only the products whose name, code or
  // family changed are written again.
  auto& campos = t.campos;
  // Generation 0 means never built, so the cache is reused only once it has been built and the
  // store's generation is unchanged.
  if (t.generacion == a.generacion() && t.generacion != 0) return t;
  const auto& productos = a.productos();
  const std::size_t n = productos.size();
  const std::size_t antes = campos.size();
  // A change in the product count forces families and the joined text to be rebuilt, because
  // products may have been dropped from the end.
  bool familiasCambian = n != antes;
  bool textosCambian = n != antes || t.generacion == 0;
  t.busqueda.resize(n);
  t.largoNombreCodigo.resize(n);
  campos.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Producto& p = productos[i];
    auto& c = campos[i];
    // Comparison goes by position, so a product inserted before others makes every later index be
    // written again.
    if (i < antes && c[0] == p.nombre && c[1] == p.codigo && c[2] == p.categoria) continue;
    familiasCambian = familiasCambian || c[2] != p.categoria;
    textosCambian = true;
    c = {p.nombre, p.codigo, p.categoria};
    // Small letters go code point by code point, so the two halves can be
    // lowered apart and joined.
    std::string texto = minusculas(p.nombre + ' ' + p.codigo);
    // Marks where the family starts, so a name-and-code search can stop there. "Pan" with code
    // "123" gives "pan 123", which is 7 bytes.
    t.largoNombreCodigo[i] = texto.size();
    t.busqueda[i] = texto + minusculas(' ' + p.categoria);
  }
  // Families keep the order of their first appearance, with duplicates dropped.
  if (familiasCambian || t.generacion == 0) {
    t.familias.clear();
    std::unordered_set<std::string> vistas;
    for (const auto& p : productos) {
      if (vistas.insert(p.categoria).second) t.familias.push_back(p.categoria);
    }
  }
  if (textosCambian) {
    t.todo.clear();
    t.inicio.clear();
    for (const auto& texto : t.busqueda) {
      t.inicio.push_back(t.todo.size());
      t.todo += texto;
      // The '\0' ends each text, so no match can run from one product into the next. The final
      // inicio entry gives every product an inicio[i + 1].
      t.todo += '\0';
    }
    t.inicio.push_back(t.todo.size());
  }
  t.generacion = a.generacion();
  return t;
}

std::vector<char> contienen(const TextosProductos& t, std::string_view aguja,
                            bool soloNombreCodigo) {
  const std::size_t n = t.busqueda.size();
  std::vector<char> pasa(n, 0);
  const auto cabe = [&](std::size_t i, std::size_t donde) {
    const std::size_t largo = soloNombreCodigo ? t.largoNombreCodigo[i] : t.busqueda[i].size();
    // A match counts only if it ends within the product's own text, or within its name and code
    // when soloNombreCodigo is set.
    return donde + aguja.size() <= t.inicio[i] + largo;
  };
  if (aguja.find('\0') != std::string_view::npos) {
    // Never in a product's text, but it would join two of them in `todo`.
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view texto(t.busqueda[i]);
      pasa[i] =
          texto.substr(0, soloNombreCodigo ? t.largoNombreCodigo[i] : texto.size()).find(aguja) !=
          std::string_view::npos;
    }
    return pasa;
  }
  // Horspool's search: on a mismatch, skip by how far the text's byte under
  // the needle's last place lies from the needle's end.
  const std::string_view todo(t.todo);
  const std::size_t m = aguja.size();
  std::array<std::size_t, 256> salto;
  salto.fill(m);
  // Each needle byte except the last maps to its distance from the needle's end, and the rightmost
  // occurrence wins. Any other byte skips the whole length. For "pan", p gives 2, a gives 1 and
  // every other byte gives 3.
  for (std::size_t k = 0; k + 1 < m; ++k) salto[static_cast<unsigned char>(aguja[k])] = m - 1 - k;
  std::size_t desde = 0;
  while (desde + m <= todo.size()) {
    if (todo.compare(desde, m, aguja) != 0) {
      desde += salto[static_cast<unsigned char>(todo[desde + m - 1])];
      continue;
    }
    // The product whose text holds the match; the search goes on after it.
    const auto i = static_cast<std::size_t>(
        std::upper_bound(t.inicio.begin(), t.inicio.end(), desde) - t.inicio.begin() - 1);
    // A later match in the same text lies further right: this one decides.
    pasa[i] = cabe(i, desde);
    desde = t.inicio[i + 1];
  }
  return pasa;
}

Resultado<VistaCatalogo> catalogo(Almacen& a, const ArgsCatalogo& args) {
  const auto& productos = a.productos();
  const auto& t = textosProductos(a);
  VistaCatalogo v;
  double valor = 0;
  for (const auto& p : productos) {
    // The stock value and bajoMinimo cover the whole catalog before any filter, and negative stock
    // lowers the value.
    valor += p.coste * p.stock;
    if (p.stock <= p.stockMin) ++v.bajoMinimo;
  }
  v.resumen = std::to_string(productos.size()) + " referencias · " + textoDinero(valor) +
              " en almacén a precio de coste";
  v.familias = t.familias;
  const std::string aguja = minusculas(args.busqueda);
  const auto pasa = aguja.empty() ? std::vector<char>() : contienen(t, aguja);
  // total counts every product that passes the filters, while rows are written only for matches
  // desde to hasta − 1. For example, desde 20 and cuantos 10 writes the 21st to 30th matches.
  const int desde = std::max(args.desde, 0);
  const int hasta = desde + std::clamp(args.cuantos, 0, 1000);
  for (std::size_t i = 0; i < productos.size(); ++i) {
    const Producto& p = productos[i];
    if (args.familia != "todas" && p.categoria != args.familia) continue;
    if (args.bajoMinimo && !(p.stock <= p.stockMin)) continue;
    if (!aguja.empty() && !pasa[i]) continue;
    if (v.total >= desde && v.total < hasta) {
      const double margen = margenPorcentaje(p.precio, p.iva, p.coste);
      // Stock at or below 0 is "agotado" before the minimum is checked, so an empty product with
      // minimum 0 shows "agotado", not "bajo".
      v.filas.push_back({p.id, p.nombre, p.categoria, p.codigo, textoDinero(p.coste),
                         textoDinero(p.precio), textoCantidad(p.iva) + " %",
                         textoCantidad(margen) + " %", colorDelMargen(margen),
                         textoCantidad(p.stock) + ' ' + p.unidad,
                         p.stock <= 0            ? "agotado"
                         : p.stock <= p.stockMin ? "bajo"
                                                 : "normal"});
    }
    ++v.total;
  }
  return v;
}

Resultado<VistaFormularioProducto> formularioProducto(Almacen& a,
                                                      const ArgsFormularioProducto& args) {
  VistaFormularioProducto v;
  std::set<std::string> familias;  // byte order of UTF-8 is code point order
  for (const auto& p : a.productos()) familias.insert(p.categoria);
  v.familias.assign(familias.begin(), familias.end());
  Producto& p = v.producto;
  if (args.id) {
    const Producto* guardado = a.porId(*args.id);
    // Editing an id that is no longer in the catalog fails with a message instead of opening an
    // empty form.
    if (!guardado) return Fallo{"Ese producto no está en el catálogo."};
    p = *guardado;
  } else {
    // A new product starts with the first family in character order (or "General" when there are
    // none), the shop's VAT or else 21, a minimum of 6 and the unit "ud".
    p.codigo = args.codigoInicial.value_or("");
    p.categoria = v.familias.empty() ? "General" : v.familias.front();
    const auto& t = a.tienda();
    p.iva = t && t->iva ? *t->iva : 21;
    p.stockMin = 6;
    p.unidad = "ud";
  }
  v.textos = {textoCampoDinero(p.coste), textoCampoCantidad(p.iva), textoCampoDinero(p.precio),
              textoCampoCantidad(p.stock), textoCampoCantidad(p.stockMin)};
  return v;
}

Resultado<std::optional<PistaMargen>> pistaMargen(Almacen& a, const ArgsPistaMargen& args) {
  // An emptied field counts as 0, as saving takes it. No hint while a
  // figure typed is one the core cannot read or keep: saving tells why.
  double precio = 0, iva = 0, coste = 0;
  // Reads precio, iva and coste in that order, each into its double through the paired pointer.
  for (auto [texto, numero] : {std::pair{&args.precio, &precio}, std::pair{&args.iva, &iva},
                               std::pair{&args.coste, &coste}}) {
    const auto leido = leerNumero(*texto, "", Negativos::kSi);
    if (!leido.ok()) return std::optional<PistaMargen>{};
    *numero = leido.valor().value_or(0);
  }
  // Written as !(coste > 0), so a zero, negative or NaN cost gives no hint.
  if (!(coste > 0)) return std::optional<PistaMargen>{};
  const auto& t = a.tienda();
  // Uses the shop's margin, or 50 when unset, just as the receiving screen's suggested prices do.
  const double margenTienda = t && t->margen ? *t->margen : 50;
  const double margen = margenPorcentaje(precio, iva, coste);
  const double sugerido = precioSugerido(coste, margenTienda, iva);
  return std::optional<PistaMargen>(PistaMargen{textoCantidad(margen), colorDelMargen(margen),
                                                sugerido, textoDinero(sugerido),
                                                textoCampoDinero(sugerido)});
}

}  // namespace quimbo::vistas
