#include "core/copia.hpp"

#include <cstdio>

#include "core/escritor_json.hpp"
#include "core/fecha.hpp"
#include "core/lector.hpp"
#include "core/texto.hpp"
#include "core/utf8.hpp"

namespace quimbo {

namespace {

// Appends `"nombre": [records]` as it stands inside `contenido`.
template <class Lista>
void anexarLista(std::string& out, const char* nombre, const Lista& lista, bool sangrado) {
  out += sangrado ? "\n    \"" : "\"";
  out += nombre;
  out += sangrado ? "\": " : "\":";
  if (lista.begin() == lista.end()) {
    out += "[]";
    return;
  }
  out += '[';
  bool primero = true;
  for (const auto& r : lista) {
    if (!primero) out += ',';
    primero = false;
    if (sangrado) out += "\n      ";
    if constexpr (std::is_same_v<typename Lista::value_type, Json>) {
      anexarJson(out, r, sangrado, 3);
    } else {
      anexarJson(out, aJson(r), sangrado, 3);
    }
  }
  out += sangrado ? "\n    ]" : "]";
}

// The eight lists, in the stores' order and under their names.
template <class Fuente>
void anexarAlmacenes(std::string& out, const std::vector<Json>& ajustes, const Fuente& f,
                     bool sangrado) {
  std::size_t i = 0;
  auto una = [&](const auto& lista) {
    out += i == 0 ? '{' : ',';
    anexarLista(out, kAlmacenes[i++].nombre, lista, sangrado);
  };
  una(ajustes);
  una(f.productos());
  una(f.clientes());
  una(f.proveedores());
  una(f.ventas());
  una(f.compras());
  una(f.facturas());
  una(f.arqueos());
  out += sangrado ? "\n  }" : "}";
}

// The lists of a Contenido under the names the store gives them.
struct ListasDe {
  const Contenido& c;
  const auto& productos() const { return c.productos; }
  const auto& clientes() const { return c.clientes; }
  const auto& proveedores() const { return c.proveedores; }
  const auto& ventas() const { return c.ventas; }
  const auto& compras() const { return c.compras; }
  const auto& facturas() const { return c.facturas; }
  const auto& arqueos() const { return c.arqueos; }
};

}  // namespace

std::string textoCopia(const Almacen& a) {
  std::vector<Json> ajustes;
  if (a.tienda()) ajustes.push_back(entradaTienda(*a.tienda()));
  ajustes.insert(ajustes.end(), a.otrosAjustes().begin(), a.otrosAjustes().end());
  std::string out = "{\n  \"programa\": \"Quimbo\",\n  \"version\": 1,\n  \"fecha\": ";
  anexarTextoJson(out, ahoraIso(a.reloj()));
  out += ",\n  \"contenido\": ";
  anexarAlmacenes(out, ajustes, a, true);
  out += "\n}";
  return out;
}

std::string textoContenido(const Contenido& c) {
  std::string out;
  anexarAlmacenes(out, c.ajustes, ListasDe{c}, false);
  return out;
}

ResumenCopia resumirCopia(const Contenido& c, const Reloj& reloj) {
  ResumenCopia r;
  r.nombre = c.tienda && c.tienda->nombre ? *c.tienda->nombre : "";
  r.ventas = static_cast<int>(c.ventas.size());
  const Venta* ultima = nullptr;
  for (const auto& v : c.ventas) {
    if (!ultima || v.fecha > ultima->fecha) ultima = &v;
  }
  if (ultima) r.ultimaVenta = textoFechaHora(ultima->fecha, reloj);
  return r;
}

std::string nombreFicheroCopia(double ms) {
  const FechaCivil f = civilDesdeMs(ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "quimbo-%04d-%02d-%02d.json", f.anio, f.mes, f.dia);
  return buf;
}

Resultado<Contenido> comprobarCopia(std::string_view bytes, bool exigirTienda) {
  if (bytes.size() > kTamañoMaximoCopia) {
    return Fallo{"Esa copia es demasiado grande para abrirla (más de 512 MB).",
                 TipoFallo::kFichero};
  }
  std::string transcrito;
  auto texto = textoDeFichero(bytes, transcrito);
  if (!texto.ok()) return texto.fallo();
  Lectura l = leerAlmacenes(texto.valor(), "contenido");
  if (l.errorJson) return Fallo{*l.errorJson, TipoFallo::kFichero};
  if (l.profundidadExcedida || !l.raizEsObjeto || !l.hayAlmacenes || !l.ajustesEsLista) {
    return Fallo{kNoEsCopia, TipoFallo::kFichero};
  }
  if (exigirTienda && !l.traeTienda) return Fallo{kSinTienda, TipoFallo::kFichero};
  if (l.errorRegistro) return Fallo{*l.errorRegistro, TipoFallo::kFichero};
  return std::move(l.contenido);
}

}  // namespace quimbo
