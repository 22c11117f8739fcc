#pragma once
// What the root view and the two layouts draw: the state the root chooses
// by, and the figures over the layouts, already written out.

#include <optional>
#include <string>

#include "core/almacen.hpp"

namespace quimbo::vistas {

struct VistaEstado {
  static constexpr const char* kTipo = "VistaEstado";
  bool cargando = true;
  bool guardaEnElAparato = true;
  std::optional<Tienda> tienda;
  std::optional<std::string> aviso;
  // The notice reports a failure or a danger: the warning look, and no
  // time limit.
  bool avisoDePeligro = false;
  std::optional<std::string> bloqueada;
  // What is wrong with the device's data when start-up had to leave records
  // out ("2 registros no se pueden leer: …"); the shop holds the rest.
  std::optional<std::string> datosDañados;
  // The device holds a shop record that could not be read: there is no
  // shop to open without it. Always sent; optional for the interface's
  // placeholder state while loading.
  bool tiendaDañada = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("cargando", s.cargando, Falta::kError);
    v("guardaEnElAparato", s.guardaEnElAparato, Falta::kError);
    v("tienda", s.tienda, Falta::kPorDefecto);
    v("aviso", s.aviso, Falta::kPorDefecto);
    v("avisoDePeligro", s.avisoDePeligro, Falta::kPorDefecto);
    v("bloqueada", s.bloqueada, Falta::kPorDefecto);
    v("datosDañados", s.datosDañados, Falta::kPorDefecto);
    v("tiendaDañada", s.tiendaDañada, Falta::kOpcional);
  }
};

struct VistaCabecera {
  static constexpr const char* kTipo = "VistaCabecera";
  std::string nombre;
  std::string fechaLarga;  // "viernes, 31 de enero"
  std::string cajaDeHoy;   // today's takings as money text
  int reponer = 0;         // products at or below their minimum
  // "N registros sin enviar a Hacienda", only while that needs attention.
  std::optional<std::string> hacienda;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("fechaLarga", s.fechaLarga, Falta::kError);
    v("cajaDeHoy", s.cajaDeHoy, Falta::kError);
    v("reponer", s.reponer, Falta::kError);
    v("hacienda", s.hacienda, Falta::kPorDefecto);
  }
};

Resultado<VistaEstado> estado(Almacen& a, const SinArgumentos&);
Resultado<VistaCabecera> cabecera(Almacen& a, const SinArgumentos&);
// The settings entries of this device a restore keeps in place of the
// backup's, as stored (a database written from the backup's own pieces
// puts these in their place).
Resultado<std::vector<Json>> entradasQueSeQuedan(Almacen& a, const SinArgumentos&);

}  // namespace quimbo::vistas
