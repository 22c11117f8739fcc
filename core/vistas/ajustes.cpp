/*
 * Builds the settings screen's view and the invoicing-records panel from the Almacen, and carries
 * out their actions. vistaAjustes and elegirTipoDeTienda handle the shop's type, VAT rate and
 * margin. panelFacturacion, comprobarCadenaRegistros, exportarRegistros and declaracionResponsable
 * read the stored records through a.registrosFacturacion() and pass them to the verifactu core for
 * the chain check, the messages and the declaration. The helpers in the unnamed namespace convert
 * between the records' DD-MM-AAAA issue dates and the screen's AAAA-MM-DD day fields. Each
 * function returns a Resultado.
 */
#include "core/vistas/ajustes.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "core/fecha.hpp"
#include "core/muestras.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"
#include "core/verifactu/comprobacion.hpp"
#include "core/verifactu/declaracion.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo::vistas {

namespace {

// What the till takes when the record has no value of its own.
constexpr double kIvaSinElegir = 21;
constexpr double kMargenSinElegir = 50;
constexpr const char* kTipoSinElegir = "otro";
constexpr double kTiposIva[] = {4, 10, 21};

}  // namespace

Resultado<VistaAjustes> vistaAjustes(Almacen& a, const ArgsTienda& args) {
  const Tienda& t = args.tienda;
  VistaAjustes v;

  // A shop with no type shows as "otro". A type missing from tiposDeTienda is appended with its id
  // as its title, so the list can still show the current choice.
  v.tipo = t.tipo.value_or(kTipoSinElegir);
  bool tipoPropio = true;
  for (const auto& tipo : tiposDeTienda()) {
    v.tipos.push_back({tipo.id, tipo.titulo});
    if (tipo.id == v.tipo) tipoPropio = false;
  }
  if (tipoPropio) v.tipos.push_back({v.tipo, v.tipo});

  const double iva = t.iva.value_or(kIvaSinElegir);
  v.iva = textoCampoCantidad(iva);
  bool ivaPropio = true;
  for (double tipo : kTiposIva) {
    v.ivas.push_back({textoCampoCantidad(tipo), textoCantidad(tipo) + " %"});
    // Exact comparison of doubles: a stored rate of 7.5 matches none of 4, 10 or 21, so it is
    // appended as an extra option.
    if (tipo == iva) ivaPropio = false;
  }
  if (ivaPropio) v.ivas.push_back({v.iva, textoCantidad(iva) + " %"});

  v.margen = textoCampoCantidad(t.margen.value_or(kMargenSinElegir));

  v.guardaEnElAparato = a.guardaEnElAparato();
  if (v.guardaEnElAparato) {
    v.colorDatos = "verde";
    v.insigniaDatos = "Guardando aquí";
    v.textoDatos =
        "El catálogo, las ventas, los clientes y las facturas están en la base de datos de este "
        "aparato. No salen de aquí y funcionan sin internet.";
  } else {
    v.colorDatos = "rojo";
    v.insigniaDatos = "Sin guardar";
    v.textoDatos =
        "Este navegador no deja guardar. Puedes trabajar, pero al cerrar la ventana se perderá "
        "todo. Guarda una copia ahora.";
  }
  return v;
}

Resultado<Tienda> elegirTipoDeTienda(Almacen&, const ArgsElegirTipo& args) {
  Tienda t = args.tienda;
  t.tipo = args.tipo;
  // A known type replaces both iva and margen; an unknown one changes only tipo. The changed copy
  // is returned, and the Almacen is not touched here.
  if (const TipoTienda* tipo = tipoDeTienda(args.tipo)) {
    t.iva = tipo->iva;
    t.margen = tipo->margen;
  }
  return t;
}

// --- the invoicing records' panel ---------------------------------------------

namespace {

std::string cuantos(std::size_t n, const char* uno, const char* varios) {
  // Zero takes the plural, for example "0 registros"; only exactly 1 takes the singular.
  return n == 1 ? std::string("1 ") + uno : textoCantidad(static_cast<double>(n)) + " " + varios;
}

// A local day as date fields take it: "2026-12-16".
std::string diaIso(double ms, const Reloj& reloj) {
  const FechaCivil f = civilLocal(ms, reloj);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
  return buf;
}

// "31-01-2025" (an issue date) as "2025-01-31"; "" when it is not one.
std::string expedicionIso(const std::string& fecha) {
  if (!verifactu::leerFechaExpedicion(fecha)) return "";
  // For example, "31-01-2025" gives substrings "2025", "01" and "31", which become "2025-01-31".
  return fecha.substr(6, 4) + "-" + fecha.substr(3, 2) + "-" + fecha.substr(0, 2);
}

// "2025-01-31" as the day it names (00:00 UTC, as issue dates are read);
// nothing when it is not a date.
std::optional<double> leerDiaIso(const std::string& iso) {
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
  // For example, "2025-01-31" is reordered to "31-01-2025", so the screen's days and the records'
  // issue dates are read by the same function and compare as equal values.
  return verifactu::leerFechaExpedicion(iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" +
                                        iso.substr(0, 4));
}

// "2025-01-31" as "31/01/2025".
std::string diaTexto(const std::string& iso) {
  // Does no checking. exportarRegistros calls it only after its own check of each non-empty date
  // with leerDiaIso has passed.
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// The record made last: the latest generation time, the later in the list
// on a tie.
const RegistroFacturacion* ultimoRegistro(const std::vector<RegistroFacturacion>& registros) {
  const RegistroFacturacion* ultimo = nullptr;
  double hora = 0;
  for (const auto& r : registros) {
    // A time that cannot be read counts as 0, so such a record is chosen only when no readable
    // time is later. Returns null for an empty list.
    const double h = verifactu::leerFechaHoraHuso(r.alta.fechaHoraHusoGenRegistro).value_or(0);
    if (!ultimo || h >= hora) {
      ultimo = &r;
      hora = h;
    }
  }
  return ultimo;
}

std::string queDocumento(const std::string& tipoFactura) {
  if (tipoFactura == "F2") return "ticket (F2)";
  if (tipoFactura == "F3") return "factura (F3)";
  return tipoFactura;
}

}  // namespace

Resultado<VistaFacturacion> panelFacturacion(Almacen& a, const SinArgumentos&) {
  const auto& registros = a.registrosFacturacion();
  const Reloj& reloj = a.reloj();
  VistaFacturacion v;
  v.registros = "Registros hechos: " + textoCantidad(static_cast<double>(registros.size()));
  v.hayRegistros = !registros.empty();
  if (const RegistroFacturacion* r = ultimoRegistro(registros)) {
    v.ultimo =
        "Último: " + r->alta.idFactura.numSerieFactura + " · " + queDocumento(r->alta.tipoFactura);
    if (auto h = verifactu::leerFechaHoraHuso(r->alta.fechaHoraHusoGenRegistro)) {
      *v.ultimo += " · " + textoFechaHora(textoIso(*h), reloj);
    }
  }
  const std::size_t ejemplos = a.cuantasVentasDeEjemplo();
  if (ejemplos == 1) {
    v.ejemplos = "La venta de ejemplo es de prueba: no hace registro de facturación.";
  } else if (ejemplos > 1) {
    v.ejemplos = "Las " + textoCantidad(static_cast<double>(ejemplos)) +
                 " ventas de ejemplo son de prueba: no hacen registro de facturación.";
  }
  v.quitarEjemplos = a.puedeQuitarEjemplos();
  if (v.quitarEjemplos) {
    const std::string las = ejemplos == 1 ? "la venta de ejemplo"
                                          : "las " + textoCantidad(static_cast<double>(ejemplos)) +
                                                " ventas de ejemplo";
    v.confirmarQuitar = "Quitar " + las;
    v.preguntaQuitar = "Se quitan de la caja " + las +
                       ", y sus facturas si las tienen. El catálogo, los clientes y las "
                       "existencias se quedan como están, y sus números quedan libres para tus "
                       "ventas de verdad.";
  }
  v.pruebas = a.tienda() && a.tienda()->verifactuPruebas.value_or(false);

  // Both fields start at today. desde then moves back to the earliest readable issue date;
  // AAAA-MM-DD texts compare in the same order as the days they name. Dates that cannot be read
  // are skipped, and desde is never later than today.
  v.hasta = diaIso(reloj.ahoraMs(), reloj);
  v.desde = v.hasta;
  for (const auto& r : registros) {
    const std::string dia = expedicionIso(r.alta.idFactura.fechaExpedicionFactura);
    if (!dia.empty() && dia < v.desde) v.desde = dia;
  }
  if (v.hayRegistros) {
    v.avisoBorrado =
        "La ley obliga a conservar los registros de facturación cuatro años. Expórtalos antes "
        "de borrar.";
  }
  return v;
}

Resultado<ComprobacionCadena> comprobarCadenaRegistros(Almacen& a, const SinArgumentos&) {
  // Each installation's records, in the order they were made.
  std::vector<std::pair<std::string, std::vector<verifactu::RegistroAlta>>> cadenas;
  // Records are grouped by numeroInstalacion, with groups in first-seen order and each group in
  // stored order, so each installation's chain is checked on its own.
  for (const auto& r : a.registrosFacturacion()) {
    const std::string& instalacion = r.alta.sistemaInformatico.numeroInstalacion;
    auto c = std::find_if(cadenas.begin(), cadenas.end(),
                          [&](const auto& x) { return x.first == instalacion; });
    if (c == cadenas.end()) c = cadenas.insert(cadenas.end(), {instalacion, {}});
    c->second.push_back(r.alta);
  }
  const std::size_t total = a.registrosFacturacion().size();
  if (total == 0) return ComprobacionCadena{true, "Todavía no hay registros que comprobar."};
  for (const auto& [instalacion, altas] : cadenas) {
    if (auto rotura = verifactu::comprobarCadena(altas)) {
      // rotura->numero counts from 1, so numero 3 names altas[2]. Only the first broken chain
      // found is reported.
      const auto& r = altas[rotura->numero - 1];
      return ComprobacionCadena{
          false, "La cadena se rompe en el registro " + r.idFactura.numSerieFactura + " (el " +
                     std::to_string(rotura->numero) + ".º de la cadena): " + rotura->motivo};
    }
  }
  const std::string comprobados = cuantos(total, "registro comprobado", "registros comprobados");
  if (cadenas.size() == 1) {
    return ComprobacionCadena{true, "La cadena está completa: " + comprobados + "."};
  }
  return ComprobacionCadena{true, "Las " + std::to_string(cadenas.size()) +
                                      " cadenas están completas: " + comprobados + "."};
}

Resultado<ExportacionRegistros> exportarRegistros(Almacen& a, const ArgsPeriodo& args) {
  ExportacionRegistros e;
  // An empty field means no bound on that side.
  const std::optional<double> desde = leerDiaIso(args.desde);
  const std::optional<double> hasta = leerDiaIso(args.hasta);
  for (const auto* campo : {&args.desde, &args.hasta}) {
    // A non-empty field that cannot be read stops here, before any record is chosen.
    if (!campo->empty() && !leerDiaIso(*campo)) {
      e.aviso = "La fecha «" + *campo + "» no se puede leer.";
      return e;
    }
  }
  if (desde && hasta && *desde > *hasta) {
    e.aviso = "El periodo acaba antes de empezar: cambia las fechas.";
    return e;
  }

  // Consecutive records of one issuer share messages.
  std::vector<std::pair<verifactu::ObligadoEmision, std::vector<verifactu::RegistroAlta>>> tramos;
  std::size_t elegidos = 0;
  for (const auto& r : a.registrosFacturacion()) {
    const auto dia = verifactu::leerFechaExpedicion(r.alta.idFactura.fechaExpedicionFactura);
    // Without bounds, every record is exported, including those whose issue date cannot be read.
    // With any bound, those records are skipped. Both bounds are inclusive, since days are
    // compared as values at 00:00.
    if ((desde || hasta) && !dia) continue;
    if ((desde && *dia < *desde) || (hasta && *dia > *hasta)) continue;
    const verifactu::ObligadoEmision obligado{r.alta.nombreRazonEmisor,
                                              r.alta.idFactura.idEmisorFactura};
    // A new section starts whenever the issuer changes, so issuers A, B, A give three sections and
    // at least three messages; no message ever mixes issuers.
    if (tramos.empty() || tramos.back().first.nif != obligado.nif ||
        tramos.back().first.nombreRazon != obligado.nombreRazon) {
      tramos.push_back({obligado, {}});
    }
    tramos.back().second.push_back(r.alta);
    ++elegidos;
  }
  std::string periodo;
  if (!args.desde.empty() && !args.hasta.empty()) {
    periodo = " del " + diaTexto(args.desde) + " al " + diaTexto(args.hasta);
  } else if (!args.desde.empty()) {
    periodo = " desde el " + diaTexto(args.desde);
  } else if (!args.hasta.empty()) {
    periodo = " hasta el " + diaTexto(args.hasta);
  }
  if (elegidos == 0) {
    e.aviso = "No hay registros de facturación" + periodo + " que exportar.";
    return e;
  }

  std::vector<std::string> textos;
  for (const auto& [obligado, altas] : tramos) {
    // Each section is split by mensajesAlta into messages of at most 1000 records, in order.
    for (auto& m : verifactu::mensajesAlta(obligado, altas)) textos.push_back(std::move(m));
  }
  std::string base = "registros-facturacion";
  if (!args.desde.empty()) base += "-desde-" + args.desde;
  if (!args.hasta.empty()) base += "-hasta-" + args.hasta;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    std::string nombre = base;
    // Numbers appear only when there is more than one file. For example, 2500 records from one
    // issuer give 3 files, "…-1-de-3.xml" to "…-3-de-3.xml".
    if (textos.size() > 1) {
      nombre += "-" + std::to_string(i + 1) + "-de-" + std::to_string(textos.size());
    }
    e.ficheros.push_back({nombre + ".xml", std::move(textos[i])});
  }
  e.aviso = (elegidos == 1 ? "Exportado " : "Exportados ") +
            cuantos(elegidos, "registro", "registros") + periodo + " en " +
            cuantos(e.ficheros.size(), "fichero", "ficheros") + ".";
  return e;
}

Resultado<VistaDeclaracion> declaracionResponsable(Almacen& a, const SinArgumentos&) {
  // With no installation number yet, the declaration is built with an empty one, and the text says
  // the number comes with the first record.
  const std::optional<std::string> instalacion = a.instalacion();
  VistaDeclaracion v;
  v.titulo = "Declaración responsable del sistema informático de facturación";
  for (auto& d : verifactu::declaracionResponsable(
           verifactu::sistemaQuimbo(instalacion.value_or("")), verifactu::productorQuimbo(),
           textoFechaEscrita(a.reloj().ahoraMs(), a.reloj()))) {
    v.apartados.push_back({std::move(d.titulo), std::move(d.lineas)});
  }
  v.instalacion = instalacion ? "Número de instalación de esta caja: " + *instalacion + "."
                              : "Esta caja recibe su número de instalación con su primer "
                                "registro de facturación.";
  return v;
}

Resultado<Nada> usarEntornoDePruebas(Almacen& a, const ArgsPruebas& args) {
  return a.usarEntornoDePruebas(args.pruebas);
}

Resultado<Nada> quitarVentasDeEjemplo(Almacen& a, const SinArgumentos&) {
  auto r = a.quitarVentasDeEjemplo();
  // The Almacen's failure is passed on, and no notice is shown.
  if (!r.ok()) return r.fallo();
  const std::size_t n = r.valor();
  a.avisar(n == 1
               ? std::string("Venta de ejemplo quitada.")
               : "Quitadas las " + textoCantidad(static_cast<double>(n)) + " ventas de ejemplo.");
  return Nada{};
}

}  // namespace quimbo::vistas
