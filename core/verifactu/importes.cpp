#include "core/verifactu/importes.hpp"

#include "core/dinero.hpp"

namespace quimbo::verifactu {

Importes importesDe(const std::vector<LineaVenta>& lineas, const std::string& tipoFactura) {
  Importes r;
  double cuotas = 0;
  double bases = 0;
  for (const TramoIva& t : desgloseIva(lineas)) {
    DetalleDesglose d;
    d.tipoImpositivo = t.tipo;
    d.baseImponibleOimporteNoSujeto = t.base;
    d.cuotaRepercutida = t.cuota;
    r.desglose.push_back(d);
    cuotas += t.cuota;
    bases += t.base;
  }
  r.cuotaTotal = redondeoImporte(cuotas);
  // A ticket and its credit note total what the till charged (or gives
  // back); a full invoice, its bases and quotas.
  const bool simplificada = tipoFactura == "F2" || tipoFactura == "R5";
  r.importeTotal = simplificada ? totalLineas(lineas) : redondeoImporte(bases + cuotas);
  return r;
}

}  // namespace quimbo::verifactu
