#include "core/copia.hpp"

#include <cstdio>
#include <regex>

#include "core/codec.hpp"
#include "core/fecha.hpp"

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

// Returns false when brackets nest deeper than the limit (strings skipped).
bool profundidadAdmitida(std::string_view texto) {
  int nivel = 0;
  bool enTexto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (enTexto) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        enTexto = false;
      }
    } else if (c == '"') {
      enTexto = true;
    } else if (c == '[' || c == '{') {
      if (++nivel > kProfundidadMaximaCopia) return false;
    } else if (c == ']' || c == '}') {
      --nivel;
    }
  }
  return true;
}

std::string mensajeJson(const Json::parse_error& e) {
  // The reader says "parse error at line L, column C: …"; the shopkeeper
  // gets the place in Spanish.
  static const std::regex lugar("line ([0-9]+), column ([0-9]+)");
  std::cmatch m;
  if (std::regex_search(e.what(), m, lugar)) {
    return "Ese fichero no es un JSON válido: hay un error en la línea " + m[1].str() +
           ", columna " + m[2].str() + ".";
  }
  return "Ese fichero no es un JSON válido: se acaba antes de tiempo o trae algo que no es JSON.";
}

bool esFalso(const Json& v) {
  return v.is_null() || v == false || (v.is_number() && v.get<double>() == 0) || v == "";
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
  if (!profundidadAdmitida(texto)) return Fallo{kNoEsCopia};
  Json raiz;
  try {
    raiz = Json::parse(texto.begin(), texto.end());
  } catch (const Json::parse_error& e) {
    return Fallo{mensajeJson(e)};
  } catch (const Json::exception&) {
    // Numbers too big for a double, among others.
    return Fallo{"Ese fichero no es un JSON válido: trae un número fuera de rango."};
  }

  if (!raiz.is_object()) return Fallo{kNoEsCopia};
  auto contenido = raiz.find("contenido");
  if (contenido == raiz.end() || !contenido->is_object()) return Fallo{kNoEsCopia};
  auto ajustes = contenido->find("ajustes");
  if (ajustes == contenido->end() || !ajustes->is_array()) return Fallo{kNoEsCopia};

  const Json* valor = nullptr;
  for (const auto& entrada : *ajustes) {
    if (entrada.is_object() && entrada.value("clave", Json()) == "tienda") {
      auto v = entrada.find("valor");
      if (v != entrada.end()) valor = &*v;
      break;
    }
  }
  if (!valor || esFalso(*valor)) return Fallo{kSinTienda};

  return leerContenido(*contenido);
}

}  // namespace quimbo
