#include "core/copia.hpp"

#include <cstdio>

#include "core/codec.hpp"
#include "core/fecha.hpp"
#include "core/lector.hpp"

namespace quimbo {

namespace {

// Appends the JSON of v, indented as it stands `nivel` levels deep.
void anexar(std::string& out, const Json& v, int nivel) {
  const std::string texto = v.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string sangria(static_cast<std::size_t>(nivel) * 2, ' ');
  out.reserve(out.size() + texto.size() + texto.size() / 8);
  for (char c : texto) {
    out += c;
    if (c == '\n') out += sangria;
  }
}

template <class Lista>
void anexarLista(std::string& out, const char* nombre, const Lista& lista, bool ultima) {
  out += "    \"";
  out += nombre;
  out += "\": ";
  if (lista.begin() == lista.end()) {
    out += "[]";
  } else {
    out += "[\n";
    bool primero = true;
    for (const auto& r : lista) {
      if (!primero) out += ",\n";
      primero = false;
      out += "      ";
      anexar(out, aJson(r), 3);
    }
    out += "\n    ]";
  }
  out += ultima ? "\n" : ",\n";
}

}  // namespace

std::string textoCopia(const Almacen& a) {
  std::string out = "{\n  \"programa\": \"Quimbo\",\n  \"version\": 1,\n  \"fecha\": ";
  out += Json(ahoraIso(a.reloj())).dump();
  out += ",\n  \"contenido\": {\n";
  Json ajustes = Json::array();
  if (a.tienda()) ajustes.push_back(Json{{"clave", "tienda"}, {"valor", aJson(*a.tienda())}});
  out += "    \"ajustes\": ";
  anexar(out, ajustes, 2);
  out += ",\n";
  anexarLista(out, "productos", a.productos(), false);
  anexarLista(out, "clientes", a.clientes(), false);
  anexarLista(out, "proveedores", a.proveedores(), false);
  anexarLista(out, "ventas", a.ventas(), false);
  anexarLista(out, "compras", a.compras(), false);
  anexarLista(out, "facturas", a.facturas(), false);
  anexarLista(out, "arqueos", a.arqueos(), true);
  out += "  }\n}";
  return out;
}

std::string nombreFicheroCopia(double ms) {
  const FechaCivil f = civilDesdeMs(ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "quimbo-%04d-%02d-%02d.json", f.anio, f.mes, f.dia);
  return buf;
}

Resultado<Contenido> comprobarCopia(std::string_view texto) {
  if (texto.size() > kTamañoMaximoCopia) {
    return Fallo{"Esa copia es demasiado grande para abrirla (más de 512 MB)."};
  }
  Lectura l = leerAlmacenes(texto, "contenido");
  if (l.errorJson) return Fallo{*l.errorJson};
  if (l.profundidadExcedida || !l.raizEsObjeto || !l.hayAlmacenes || !l.ajustesEsLista) {
    return Fallo{kNoEsCopia};
  }
  if (!l.traeTienda) return Fallo{kSinTienda};
  if (l.errorRegistro) return Fallo{*l.errorRegistro};
  return std::move(l.contenido);
}

}  // namespace quimbo
