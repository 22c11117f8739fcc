#pragma once
// Reads the stores straight from JSON text, one record at a time, so a
// big shop is never held as a whole JSON document: start-up hands the
// database's stores this way, and a restore reads its file this way.
//
// The text is a JSON object; its member `miembro` holds the stores object
// (one member per store). Everything else in the text is only checked to be
// JSON. As JSON.parse does, a member named twice counts with its last value.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/apartados.hpp"
#include "core/contenido.hpp"
#include "core/registros.hpp"

namespace quimbo {

struct Lectura {
  // The JSON reader's own failure (syntax, a number out of range), in Spanish
  // with line and column.
  std::optional<std::string> errorJson;
  bool raizEsObjeto = false;
  // The member `miembro` was there and was an object.
  bool hayAlmacenes = false;
  // `ajustes` was there and was a list.
  bool ajustesEsLista = false;
  // Its first entry "tienda" carries a value (not missing, null, false, 0 or
  // an empty text).
  bool traeTienda = false;
  // Containers nested deeper than any shop's data: reading stopped.
  bool profundidadExcedida = false;
  // Every record that could not be kept (left out of `contenido`), and every
  // store that could not be read, in the stores' order and then as they
  // came; reading goes on past them.
  std::vector<RegistroDañado> dañados;
  // How a restore refuses the first of them.
  std::optional<std::string> errorRegistro;
  // Top-level members other than `miembro` that hold a true/false value.
  Json otros = Json::object();
  // The top-level member `version`, when it is a number.
  std::optional<double> version;
  Contenido contenido;
  // How many records each store's list held, counting from `desde`.
  std::array<std::size_t, kNumeroAlmacenes> cuentas{};
};

using CuentasAlmacenes = std::array<std::size_t, kNumeroAlmacenes>;

// Returns what was read from `texto`, whose member `miembro` holds the stores.
// A record is kept when it reads whole and keeps within the till's limits
// (limites.hpp). With `sinRepetidos`, two records of one store under the
// same key (which the database would keep as one; numbers as doubles) make
// the store damaged. A text that carries
// the later part of a store's records numbers them in messages from
// `desde` on (start-up reads a big store a piece at a time).
Lectura leerAlmacenes(std::string_view texto, std::string_view miembro, bool sinRepetidos = true,
                      const CuentasAlmacenes& desde = {});

// Reads the JSON list of the next records of store `almacen` (a piece of a
// big store, as start-up hands it), adding them to `destino` after those it
// holds; `desde` counts the records read before, for messages. Keys are not
// compared (the database holds each once). A store the till does not have
// is only checked to be JSON. The Lectura says how it went; its own content
// stays empty.
Lectura leerTrozo(std::string_view lista, std::string_view almacen, Contenido& destino,
                  const CuentasAlmacenes& desde);

}  // namespace quimbo
