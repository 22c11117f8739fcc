// Writes the interface's types of the bridge (TypeScript) from the core's
// list of calls: every described argument and answer type, and the maps
// from each view and operation to its argument and answer types, so the
// facade's ver() and hacer() are keyed on them.
//
//   generar_tipos                 prints the file
//   generar_tipos --comprobar F   fails when F is not what it would print

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/contenido.hpp"
#include "core/copia.hpp"
#include "core/puente/llamadas.hpp"
#include "core/recuperacion.hpp"

namespace quimbo {
namespace {

class Emisor {
 public:
  template <class T>
  std::string tipo() {
    if constexpr (std::is_same_v<T, std::string>) {
      return "string";
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int>) {
      return "number";
    } else if constexpr (std::is_same_v<T, bool>) {
      return "boolean";
    } else if constexpr (std::is_same_v<T, Json>) {
      return "unknown";
    } else if constexpr (std::is_same_v<T, Nada>) {
      return "null";
    } else if constexpr (EsOpcional<T>::value) {
      return tipo<typename T::value_type>() + " | null";
    } else if constexpr (EsLista<T>::value) {
      const std::string e = tipo<typename T::value_type>();
      return (e.find(' ') == std::string::npos ? e : "(" + e + ")") + "[]";
    } else if constexpr (EsMapa<T>::value) {
      return "Record<string, " + tipo<typename T::mapped_type>() + ">";
    } else {
      definir<T>();
      return T::kTipo;
    }
  }

  template <class A, class V>
  void vista(const char* nombre, Resultado<V> (*)(Almacen&, const A&)) {
    vistas_ << "  " << nombre << ": { argumentos: " << tipo<A>() << "; valor: " << tipo<V>()
            << " };\n";
  }
  template <class A, class V>
  void operacion(const char* nombre, Resultado<V> (*)(Almacen&, const A&)) {
    operaciones_ << "  " << nombre << ": { argumentos: " << tipo<A>() << "; valor: " << tipo<V>()
                 << " };\n";
  }

  std::string texto() const {
    std::ostringstream o;
    o << "// The bridge into the core, as the core's list of calls describes it\n"
         "// (core/puente/llamadas.hpp). Written by core/puente/generar_tipos.cpp:\n"
         "// do not edit; `make tipos-nucleo` writes it again, and a core test fails\n"
         "// while it is out of date.\n\n"
         "/** The database's stores, in the order they are always processed, with\n"
         " * the field that keys their records. */\n"
         "export const ALMACENES = [";
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
      o << (i ? ", " : "") << "'" << kAlmacenes[i].nombre << "'";
    }
    o << "] as const;\nexport type Almacen = (typeof ALMACENES)[number];\n"
         "export const CLAVES: Record<Almacen, string> = {";
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
      o << (i ? ", " : " ") << kAlmacenes[i].nombre << ": '" << kAlmacenes[i].clave << "'";
    }
    o << " };\n"
         "/** The version the database is opened at; it rises with each new store. */\n"
         "export const VERSION_BASE_DE_DATOS = "
      << kVersionBaseDeDatos
      << ";\n\n"
         "/** What kind of failure: the message of the first two is shown as it is. */\n"
         "export type TipoFallo = 'entrada' | 'fichero' | 'almacenamiento' | 'interno';\n\n"
         "export type SinArgumentos = Record<string, never>;\n";
    for (const auto& d : definiciones_) o << "\n" << d;
    o << "\n/** The views: they read, and write nothing. */\nexport interface Vistas {\n"
      << vistas_.str() << "}\n\n/** The operations: they change the shop. */\n"
      << "export interface Operaciones {\n"
      << operaciones_.str() << "}\n";
    return o.str();
  }

 private:
  template <class T>
  void definir() {
    if constexpr (std::is_same_v<T, SinArgumentos>) {
      return;
    } else {
      const std::string nombre = T::kTipo;
      if (hechos_.count(nombre)) return;
      hechos_[nombre] = true;
      std::string cuerpo = "export interface " + nombre + " {\n";
      T muestra{};
      T::campos(muestra, [&](const char* campo, auto& valor, Falta falta) {
        using C = std::decay_t<decltype(valor)>;
        std::string t;
        if constexpr (EsOpcional<C>::value) {
          t = falta == Falta::kOmitir ? tipo<typename C::value_type>() : tipo<C>();
        } else {
          t = tipo<C>();
        }
        const bool puedeFaltar = falta == Falta::kOmitir || falta == Falta::kOpcional;
        cuerpo += "  " + std::string(campo) + (puedeFaltar ? "?: " : ": ") + t + ";\n";
      });
      if constexpr (ConOtros<T>) cuerpo += "  [otro: string]: unknown;\n";
      cuerpo += "}\n";
      definiciones_.push_back(cuerpo);
    }
  }

  std::map<std::string, bool> hechos_;
  std::vector<std::string> definiciones_;
  std::ostringstream vistas_;
  std::ostringstream operaciones_;
};

}  // namespace
}  // namespace quimbo

int main(int argc, char** argv) {
  quimbo::Emisor e;
  quimbo::llamadas(e);
  // Answers of the calls that carry a whole shop, outside the list.
  (void)e.tipo<quimbo::ResumenCopia>();
  (void)e.tipo<quimbo::GeneracionCopia>();
  (void)e.tipo<quimbo::LecturaCopiaSegura>();
  const std::string texto = e.texto();
  if (argc == 3 && std::string(argv[1]) == "--comprobar") {
    std::ifstream f(argv[2], std::ios::binary);
    std::stringstream actual;
    actual << f.rdbuf();
    if (actual.str() == texto) return 0;
    std::cerr << argv[2] << " no está al día con la lista de llamadas del núcleo: "
              << "escríbelo de nuevo con `make tipos-nucleo`.\n";
    return 1;
  }
  std::cout << texto;
  return 0;
}
