#pragma once
// A record's amounts from the lines of a sale or an invoice, with the
// money rules of the core (dinero.hpp): one DetalleDesglose per VAT rate,
// rates ascending, base and quota rounded per rate; CuotaTotal the sum of
// those quotas. ImporteTotal is the total the paper prints, so that the QR
// and the record name the amount the customer holds: the ticket's TOTAL
// (the lines total) for F2, the invoice's "Total factura" (rounded bases
// plus rounded quotas) for F3. The two can differ by a cent, well inside
// the agency's margin.

#include <string>
#include <vector>

#include "core/registros.hpp"
#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

struct Importes {
  std::vector<DetalleDesglose> desglose;
  double cuotaTotal = 0;
  double importeTotal = 0;
  bool operator==(const Importes&) const = default;
};

// Returns the amounts of a record of type `tipoFactura` ("F2", "F3" or "R5").
[[nodiscard]] Importes importesDe(const std::vector<LineaVenta>& lineas,
                                  const std::string& tipoFactura);

}  // namespace quimbo::verifactu
