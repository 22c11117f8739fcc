#pragma once
// What the settings screen draws for the shop record it is editing: the
// choices of its two selects (the shop types and the VAT rates, each with
// the record's own value added when it is none of them), the margin as its
// field shows it, and how the device keeps the shop. A value the record
// lacks shows as the one the till falls back on (VAT 21 %, margin 50 %, the
// type "otro"), and stays absent until it is edited.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"
#include "core/argumentos.hpp"

namespace quimbo::vistas {

struct OpcionAjustes {
  static constexpr const char* kTipo = "OpcionAjustes";
  std::string valor;
  std::string texto;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("valor", s.valor, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

struct VistaAjustes {
  static constexpr const char* kTipo = "VistaAjustes";
  std::vector<OpcionAjustes> tipos;  // "Tipo de tienda", in the order they are offered
  std::string tipo;                  // the type's option chosen
  std::vector<OpcionAjustes> ivas;   // "IVA por defecto": "4 %", "10 %", "21 %"
  std::string iva;                   // the rate's option chosen
  std::string margen;                // "Margen habitual (%)" as its field shows it: "35", "12,5"
  // How the shop is kept: the badge's colour and text and the text under it.
  bool guardaEnElAparato = true;
  std::string colorDatos;
  std::string insigniaDatos;
  std::string textoDatos;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tipos", s.tipos, Falta::kError);
    v("tipo", s.tipo, Falta::kError);
    v("ivas", s.ivas, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("margen", s.margen, Falta::kError);
    v("guardaEnElAparato", s.guardaEnElAparato, Falta::kError);
    v("colorDatos", s.colorDatos, Falta::kError);
    v("insigniaDatos", s.insigniaDatos, Falta::kError);
    v("textoDatos", s.textoDatos, Falta::kError);
  }
};

struct ArgsElegirTipo {
  static constexpr const char* kTipo = "ArgsElegirTipo";
  Tienda tienda;
  std::string tipo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tienda", s.tienda, Falta::kError);
    v("tipo", s.tipo, Falta::kError);
  }
};

// The panel of the invoicing records ("Facturación verificable"): what the
// till has recorded, the sample sales that record nothing, and what the
// panel offers.
struct VistaFacturacion {
  static constexpr const char* kTipo = "VistaFacturacion";
  std::string registros;  // "Registros hechos: 2"
  // "Último: T/2026/0007 · ticket (F2) · 16/12/2026 10:42"; none before the first.
  std::optional<std::string> ultimo;
  // Said while the shop holds sample sales: they are examples and record nothing.
  std::optional<std::string> ejemplos;
  // "Quitar las ventas de ejemplo", while it may be done: the button, and
  // the question and button of its confirmation.
  bool quitarEjemplos = false;
  std::string preguntaQuitar;
  std::string confirmarQuitar;  // "Quitar las 5 ventas de ejemplo"
  bool pruebas = false;         // the QR points at the agency's test service
  // The export's period as its date fields take it (2026-12-16): from the
  // first record's day, or today, to today.
  std::string desde;
  std::string hasta;
  bool hayRegistros = false;
  // What "Borrar todos los datos" warns of before the erase, while the shop
  // holds records.
  std::optional<std::string> avisoBorrado;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("registros", s.registros, Falta::kError);
    v("ultimo", s.ultimo, Falta::kPorDefecto);
    v("ejemplos", s.ejemplos, Falta::kPorDefecto);
    v("quitarEjemplos", s.quitarEjemplos, Falta::kError);
    v("preguntaQuitar", s.preguntaQuitar, Falta::kError);
    v("confirmarQuitar", s.confirmarQuitar, Falta::kError);
    v("pruebas", s.pruebas, Falta::kError);
    v("desde", s.desde, Falta::kError);
    v("hasta", s.hasta, Falta::kError);
    v("hayRegistros", s.hayRegistros, Falta::kError);
    v("avisoBorrado", s.avisoBorrado, Falta::kPorDefecto);
  }
};

// The outcome of checking the chain: whole or where it breaks, said.
struct ComprobacionCadena {
  static constexpr const char* kTipo = "ComprobacionCadena";
  bool completa = false;
  std::string texto;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("completa", s.completa, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

// A period of days, as date fields give it ("2026-12-16"); an empty end is
// open. Both empty: every record.
struct ArgsPeriodo {
  static constexpr const char* kTipo = "ArgsPeriodo";
  std::string desde;
  std::string hasta;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("desde", s.desde, Falta::kPorDefecto);
    v("hasta", s.hasta, Falta::kPorDefecto);
  }
};

struct FicheroExportado {
  static constexpr const char* kTipo = "FicheroExportado";
  std::string nombre;  // registros-facturacion-2026-12-01-a-2026-12-16.xml
  std::string texto;   // one RegFactuSistemaFacturacion message
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

// The records of a period as the agency's XML, one file per message, and
// what to tell: how many went, or why none did.
struct ExportacionRegistros {
  static constexpr const char* kTipo = "ExportacionRegistros";
  std::vector<FicheroExportado> ficheros;
  std::string aviso;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ficheros", s.ficheros, Falta::kError);
    v("aviso", s.aviso, Falta::kError);
  }
};

struct ApartadoDeclaracion {
  static constexpr const char* kTipo = "ApartadoDeclaracion";
  std::string titulo;
  std::vector<std::string> lineas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
  }
};

// The producer's declaration, items a) to l), and this installation.
struct VistaDeclaracion {
  static constexpr const char* kTipo = "VistaDeclaracion";
  std::string titulo;
  std::vector<ApartadoDeclaracion> apartados;
  std::string instalacion;  // "Número de instalación: …"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("apartados", s.apartados, Falta::kError);
    v("instalacion", s.instalacion, Falta::kError);
  }
};

struct ArgsPruebas {
  static constexpr const char* kTipo = "ArgsPruebas";
  bool pruebas = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("pruebas", s.pruebas, Falta::kError);
  }
};

Resultado<VistaAjustes> vistaAjustes(Almacen& a, const ArgsTienda& args);
Resultado<VistaFacturacion> panelFacturacion(Almacen& a, const SinArgumentos&);
// Checks every chain the shop holds (this installation's, and any a
// restored backup brought from another), each from its first record.
Resultado<ComprobacionCadena> comprobarCadenaRegistros(Almacen& a, const SinArgumentos&);
// The records whose invoice was issued in the period, in the order they
// were made. A message names one issuer: a change of the shop's NIF or
// name starts another file.
Resultado<ExportacionRegistros> exportarRegistros(Almacen& a, const ArgsPeriodo& args);
Resultado<VistaDeclaracion> declaracionResponsable(Almacen& a, const SinArgumentos&);
// The operations of the panel: the QR's service, and the sample sales taken
// out (with a notice once that is on the disk).
Resultado<Nada> usarEntornoDePruebas(Almacen& a, const ArgsPruebas& args);
Resultado<Nada> quitarVentasDeEjemplo(Almacen& a, const SinArgumentos&);
// Returns the record with `tipo` set; a type of the till also brings its
// VAT rate and usual margin, replacing the record's.
Resultado<Tienda> elegirTipoDeTienda(Almacen&, const ArgsElegirTipo& args);

}  // namespace quimbo::vistas
