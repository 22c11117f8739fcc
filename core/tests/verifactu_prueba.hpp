#pragma once
// Test helpers for the invoicing records: a sealed ticket record (F2) and an
// invoice replacing tickets (F3), and a chain of tickets, all made the way
// the till makes them; and the check of a message against the agency's
// schemas.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/fecha.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/registro.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo::verifactu::prueba {

inline constexpr const char* kNifTienda = "B12345674";
// 15 January 2027, 10:00 in Madrid.
inline const double kAhora = *leerIso("2027-01-15T09:00:00.000Z");

// A ticket of 12,10 € at 21 % and 10,40 € at 4 %, made at `ms`, after
// `anterior` (or first when null), sealed.
inline RegistroAlta ticket(const std::string& numero, double ms,
                           const RegistroAlta* anterior = nullptr) {
  RegistroAlta r;
  r.idFactura = {kNifTienda, numero, fechaExpedicion(ms)};
  r.nombreRazonEmisor = "Ultramarinos Pilar S.L.";
  r.tipoFactura = "F2";
  r.descripcionOperacion = "Venta en tienda";
  r.desglose = {{"01", "01", "S1", 4, 10.00, 0.40}, {"01", "01", "S1", 21, 10.00, 2.10}};
  r.cuotaTotal = 2.50;
  r.importeTotal = 22.50;
  if (anterior != nullptr) r.registroAnterior = enlaceCon(*anterior);
  r.sistemaInformatico = sistemaQuimbo("20270101100000");
  r.fechaHoraHusoGenRegistro = fechaHoraHuso(ms);
  sellar(r);
  return r;
}

// An invoice to a customer replacing the ticket `sustituido`, made at `ms`
// after `anterior`, sealed.
inline RegistroAlta facturaSustitutiva(const std::string& numero, double ms,
                                       const RegistroAlta& sustituido,
                                       const RegistroAlta& anterior) {
  RegistroAlta r = sustituido;
  r.idFactura = {kNifTienda, numero, fechaExpedicion(ms)};
  r.tipoFactura = "F3";
  r.facturasSustituidas = {sustituido.idFactura};
  r.destinatarios = {{"Ferretería Ruiz & Hijos <Sur>", "12345678Z"}};
  r.registroAnterior = enlaceCon(anterior);
  r.fechaHoraHusoGenRegistro = fechaHoraHuso(ms);
  sellar(r);
  return r;
}

// n tickets T/2027/0001… one minute apart from kAhora − n minutes, chained.
inline std::vector<RegistroAlta> cadena(int n) {
  std::vector<RegistroAlta> v;
  for (int i = 0; i < n; ++i) {
    char numero[32];
    std::snprintf(numero, sizeof numero, "T/2027/%04d", i + 1);
    v.push_back(ticket(numero, kAhora - (n - i) * 60000.0, v.empty() ? nullptr : &v.back()));
  }
  return v;
}

struct Validacion {
  bool valido = false;
  std::string salida;
};

// Runs xmllint on the message against SuministroLR.xsd, with no network.
inline Validacion validar(const std::string& mensaje, const std::string& nombre) {
  const std::string datos = std::string(QUIMBO_DATOS_PRUEBA) + "/verifactu";
  const std::string fichero = testing::TempDir() + "/quimbo-" + nombre + ".xml";
  std::ofstream(fichero, std::ios::binary) << mensaje;
  const std::string orden = "XML_CATALOG_FILES='" + datos +
                            "/catalogo.xml' '" QUIMBO_XMLLINT "' --noout --nonet --schema '" +
                            datos + "/SuministroLR.xsd' '" + fichero + "' 2>&1";
  Validacion v;
  FILE* p = popen(orden.c_str(), "r");
  if (p == nullptr) return v;
  char buf[512];
  while (fgets(buf, sizeof buf, p) != nullptr) v.salida += buf;
  v.valido = pclose(p) == 0;
  return v;
}

}  // namespace quimbo::verifactu::prueba
