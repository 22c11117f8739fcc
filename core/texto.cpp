/*
 * Turns money, quantities and instants into es-ES text. Numbers go through escribir, which takes
 * the shortest decimal digits of the value from decimalCorto, rounds them as text and adds the
 * sign; agrupar inserts the thousands dots. textoDinero takes a whole-cents path for amounts below
 * 10^13. The date functions read an ISO text with leerIso, turn it into local civil fields with
 * civilLocal and the given Reloj, and format those; an unreadable or non-finite instant gives an
 * empty text.
 */
#include "core/texto.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/numeros.hpp"

namespace quimbo {
namespace {

constexpr const char* kNoSeparable = "\u00A0";

// Integer digits with a "." every three, only from five digits on (es-ES).
std::string agrupar(const std::string& entero) {
  // Four digits or fewer stay as they are. From five on, a dot goes before each digit that leaves
  // a multiple of three digits to its right: "12345" gets one before the '3', giving "12.345".
  if (entero.size() < 5) return entero;
  std::string r;
  r.reserve(entero.size() + entero.size() / 3);
  for (size_t i = 0; i < entero.size(); ++i) {
    if (i > 0 && (entero.size() - i) % 3 == 0) r.push_back('.');
    r.push_back(entero[i]);
  }
  return r;
}

// Writes |v| with at most maxDecimales decimals, rounded half away from zero
// on its shortest decimal, and at least minDecimales, with sign when the
// written number is not zero.
std::string escribir(double v, int minDecimales, int maxDecimales) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-∞" : "∞";
  std::string entero = "0";
  std::string decimales;
  if (v != 0) {
    Decimal d = decimalCorto(std::fabs(v));
    int n = static_cast<int>(d.digitos.size());
    int punto = n + d.exponente;  // digits before the decimal point
    if (d.exponente >= 0) {
      entero = d.digitos + std::string(static_cast<size_t>(d.exponente), '0');
    } else if (punto > 0) {
      entero = d.digitos.substr(0, static_cast<size_t>(punto));
      decimales = d.digitos.substr(static_cast<size_t>(punto));
    } else {
      // All the digits are decimals here: 0.05 has digits "5" and exponente -2, so punto is -1 and
      // one leading zero makes "05".
      decimales = std::string(static_cast<size_t>(-punto), '0') + d.digitos;
    }
  }
  if (static_cast<int>(decimales.size()) > maxDecimales) {
    bool subir = decimales[static_cast<size_t>(maxDecimales)] >= '5';
    decimales.resize(static_cast<size_t>(maxDecimales));
    // The carry runs over the integer and decimal digits together so it can reach the integer
    // part. 9.9996 with three decimals cuts to "999" and rounds up: the 9s of "9999" become 0 and
    // a 1 is inserted, giving entero "10" and decimales "000".
    if (subir) {
      std::string todo = entero + decimales;
      int i = static_cast<int>(todo.size()) - 1;
      while (i >= 0 && todo[i] == '9') todo[i--] = '0';
      if (i < 0) {
        todo.insert(todo.begin(), '1');
      } else {
        ++todo[i];
      }
      entero = todo.substr(0, todo.size() - decimales.size());
      decimales = todo.substr(todo.size() - decimales.size());
    }
  }
  // Trailing zeros go only down to minDecimales, so the "000" above ends as "10" with no minimum
  // and as "10,00" with two.
  while (static_cast<int>(decimales.size()) > minDecimales && decimales.back() == '0') {
    decimales.pop_back();
  }
  while (static_cast<int>(decimales.size()) < minDecimales) decimales.push_back('0');
  // This is tested after rounding, so -0.0004 with three decimals is written "0".
  bool cero = entero.find_first_not_of('0') == std::string::npos &&
              decimales.find_first_not_of('0') == std::string::npos;
  // Our choice: a value that rounds to zero, −0 included, has no minus
  // (the locale library would write "-0").
  std::string r = v < 0 && !cero ? "-" : "";
  r += agrupar(entero);
  if (!decimales.empty()) r += "," + decimales;
  return r;
}

constexpr const char* kDias[] = {"domingo", "lunes",   "martes", "miércoles",
                                 "jueves",  "viernes", "sábado"};
constexpr const char* kMeses[] = {"enero",      "febrero", "marzo",     "abril",
                                  "mayo",       "junio",   "julio",     "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"};

std::optional<FechaCivil> local(std::string_view fecha, const Reloj& reloj) {
  std::optional<double> ms = leerIso(fecha);
  if (!ms) return std::nullopt;
  return civilLocal(*ms, reloj);
}

std::string dosCifras(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string fechaDe(const FechaCivil& f) {
  return dosCifras(f.dia) + "/" + dosCifras(f.mes) + "/" + std::to_string(f.anio);
}

std::string horaDe(const FechaCivil& f) { return dosCifras(f.hora) + ":" + dosCifras(f.minuto); }

}  // namespace

std::string textoDinero(double x) {
  double r = redondeoCentimos(x);
  std::string numero;
  if (std::fabs(r) < 1e13) {
    // Below 10^13 doubles are less than 0.002 apart, so r × 100 rounds back
    // to r's cents and r's shortest decimal rounds to them too: the cents
    // are the digits.
    auto centimos = static_cast<long long>(std::nearbyint(std::fabs(r) * 100));
    std::string cifras = std::to_string(centimos);
    // Padding to three digits keeps one integer digit: 5 cents become "005", written "0,05".
    if (cifras.size() < 3) cifras.insert(0, 3 - cifras.size(), '0');
    numero = (r < 0 && centimos != 0 ? "-" : "") + agrupar(cifras.substr(0, cifras.size() - 2)) +
             "," + cifras.substr(cifras.size() - 2);
  } else {
    numero = escribir(r, 2, 2);
  }
  return numero + kNoSeparable + "€";
}

std::string textoCantidad(double x) { return escribir(x, 0, 3); }

std::string textoFecha(std::string_view fecha, const Reloj& reloj) {
  auto f = local(fecha, reloj);
  return f ? fechaDe(*f) : "";
}

std::string textoHora(std::string_view fecha, const Reloj& reloj) {
  auto f = local(fecha, reloj);
  return f ? horaDe(*f) : "";
}

std::string textoFechaHora(std::string_view fecha, const Reloj& reloj) {
  auto f = local(fecha, reloj);
  return f ? fechaDe(*f) + " " + horaDe(*f) : "";
}

std::string textoFechaLarga(double ms, const Reloj& reloj) {
  // NaN and infinities stop here, before civilLocal.
  if (!std::isfinite(ms)) return "";
  FechaCivil f = civilLocal(ms, reloj);
  // kDias starts at Sunday, so diaSemana runs from 0 for domingo to 6; kMeses is indexed by mes -
  // 1, so mes runs from 1 to 12.
  return std::string(kDias[f.diaSemana]) + ", " + std::to_string(f.dia) + " de " +
         kMeses[f.mes - 1];
}

std::string textoFechaEscrita(double ms, const Reloj& reloj) {
  if (!std::isfinite(ms)) return "";
  FechaCivil f = civilLocal(ms, reloj);
  return std::to_string(f.dia) + " de " + kMeses[f.mes - 1] + " de " + std::to_string(f.anio);
}

bool esHoy(std::string_view fecha, const Reloj& reloj) {
  const std::optional<double> ms = leerIso(fecha);
  // An unreadable fecha is never today. Otherwise the instant must lie inside the local day that
  // diaDeHoy gives.
  return ms && diaDeHoy(reloj).contiene(*ms);
}

}  // namespace quimbo
