#pragma once
// The JSON form of the records: the one stored in the database and in the
// backup file. Fields are written in record order, then the members the
// record did not know, as they were read. Numbers are written in their
// shortest round-trip form, whole numbers without a decimal point.
//
// Reading checks what the till relies on: a record is an object, its key
// (`id`) is a text, a product has a name, every known field has its type
// (a missing or null field takes its default), a line list is a list.

#include <string>

#include "core/registros.hpp"
#include "core/resultado.hpp"

namespace quimbo {

// Returns the JSON value of a number: an integer when x is whole and exact,
// otherwise a double.
Json numeroJson(double x);

Json aJson(const Tienda& r);
Json aJson(const Producto& r);
Json aJson(const Cliente& r);
Json aJson(const Proveedor& r);
Json aJson(const LineaVenta& r);
Json aJson(const Venta& r);
Json aJson(const LineaCompra& r);
Json aJson(const Compra& r);
Json aJson(const Factura& r);
Json aJson(const Arqueo& r);

// Reads a record of type R from JSON. The message names the field that is
// wrong ("falta «id»", "«precio» no es un número").
template <class R>
Resultado<R> desdeJson(const Json& j);
// The same, taking the JSON's texts instead of copying them.
template <class R>
Resultado<R> desdeJson(Json&& j);

}  // namespace quimbo
