#pragma once
// The tax QR of the shop's own documents: the address of the agency's check
// service that each ticket and invoice prints, made from the document's own
// invoicing record, and the reading of such an address back at the counter,
// where a scanned QR names the sale to show again.
//
// A document with no record (a sample sale, a sale from before the records)
// prints no QR.

#include <optional>
#include <string>
#include <string_view>

#include "core/almacen.hpp"
#include "core/verifactu/qr.hpp"

namespace quimbo {

// The agency's test service when the shop says so, else the real one.
[[nodiscard]] verifactu::Entorno entornoDe(const Tienda& tienda);

// Returns the QR text of the sale's ticket: its F2 record's address; none
// without a record.
[[nodiscard]] std::optional<std::string> qrDelTicket(const Almacen& a, const Venta& venta);
// Returns the QR text of the invoice: its F3 record's address; none without
// a record.
[[nodiscard]] std::optional<std::string> qrDeLaFactura(const Almacen& a, const Factura& factura);
// Returns the QR text of a return's credit note: its R5 record's address.
[[nodiscard]] std::optional<std::string> qrDelAbono(const Almacen& a, const Abono& abono);

// The notices of a QR the till cannot take.
inline constexpr const char* kQrDeOtraTienda = "Este código QR es de un ticket de otra tienda.";
inline constexpr const char* kQrAjeno = "Este código QR no es de un ticket de esta caja.";
inline constexpr const char* kQrSinVenta =
    "Este código QR es de un ticket de esta tienda, pero la venta ya no está en la caja.";

// Reads a scanned text as a tax QR. Returns none when the text is no address
// at all (it is a code like any other); the id of the sale whose ticket or
// invoice it is, when the address names one of this shop's records in all
// four values (NIF, number, date and amount); otherwise a failure with the
// notice to show: another shop's NIF, or any other address.
[[nodiscard]] std::optional<Resultado<std::string>> ventaDelQr(const Almacen& a,
                                                               std::string_view texto);

}  // namespace quimbo
