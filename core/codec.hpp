#pragma once
// The JSON form of the records: the one stored in the database and in the
// backup file, as each record lists its fields (registros.hpp). Fields are
// written in record order, then the members the record did not know, as
// they were read. Numbers are written in their shortest round-trip form,
// whole numbers without a decimal point.
//
// Reading checks what the till relies on: a record is an object, its key
// (`id`) is a text, a product has a name, every known field has its type
// (a missing or null field takes its default), a line list is a list, and
// the record keeps within the till's limits (limites.hpp).

#include "core/campos.hpp"
#include "core/limites.hpp"
#include "core/registros.hpp"

namespace quimbo {

// Reads a record of type R from JSON, taking the JSON's texts. The message
// names the field that is wrong ("no tiene «id»", "tiene en «precio» algo
// que no es un número").
template <class R>
Resultado<R> desdeJson(Json&& j) {
  auto r = leerRegistro<R>(j);
  if (!r.ok()) return r;
  if (auto e = excesoDe(r.valor())) return Fallo{fragmentoExceso(*e), TipoFallo::kFichero};
  return r;
}
// The same, copying the JSON's texts.
template <class R>
Resultado<R> desdeJson(const Json& j) {
  Json copia = j;
  return desdeJson<R>(std::move(copia));
}

}  // namespace quimbo
