#pragma once
// One line of the safety copy's journal (diario.hpp): the writes of one
// operation, framed so that a line cut short or changed on the disk shows
// as such instead of being read as something else:
//
//   #<bytes> <crc> <json>\n
//
//   <json>   the JSON list of the operation's writes, on one line,
//            [{"almacen":"ventas","registros":[…]},{"almacen":"productos","registros":[…]}]
//   <bytes>  its length in bytes (UTF-8), in decimal without leading zeros
//   <crc>    its CRC-32 (crc32.hpp), eight lower-case hexadecimal digits
//
// for example `#2 0d4cbb29 []`. Each part is separated by one space; the
// line ends in "\n", written and flushed with it. A line without the frame,
// the JSON list alone (it starts with "["), is read too, unchecked:
// journals kept before the frame existed hold such lines.
//
// This is the one description of the format. The page frames each line
// (plataforma/lineaDiario.ts) before handing it to whoever keeps the copy;
// the browser's worker checks the frame and the size before it stores a
// line, and the native host (host/copia_segura.hpp), which reads them with
// this file, also checks that the JSON is a list of writes.

#include <cstddef>
#include <string>
#include <string_view>

namespace quimbo {

// The longest line a keeper of the copy stores, frame included. The largest
// operations write about 70 KB (a 200-line goods receipt: the receipt and
// its 200 products; opening a shop with its samples writes about 7 KB), so
// a line fifty times longer than any the till writes still fits, and a
// runaway page cannot fill the disk with a few lines.
inline constexpr std::size_t kTamañoMaximoLinea = 4u * 1024u * 1024u;

// Returns the framed line of `json`, without its "\n".
std::string enmarcarLinea(std::string_view json);

// What a line of the journal holds.
struct LineaLeida {
  enum class Estado {
    kEnmarcada,  // a frame whose length and CRC match: `json` is what was written
    kSinMarco,   // an unframed line: `json` is the whole line, unchecked
    kCortada,    // the journal's last line stops short of its frame's length
    kDañada,     // a frame that does not match its bytes, or no frame at all
  };
  Estado estado;
  std::string_view json;
};

// Reads one line, without its "\n"; `terminada` says whether a "\n"
// followed it (only the journal's last line may lack one). A last line
// cut short is told apart from a damaged one: cut short, it was never
// acknowledged.
LineaLeida leerLinea(std::string_view linea, bool terminada);

// Returns whether `json` is a JSON list of writes: each an object whose
// "almacen" is a text and whose "registros" is a list of objects. Reads
// it as it goes, building nothing.
bool esListaDeEscrituras(std::string_view json);

// Returns whether `texto` is a JSON object with an object as its
// "contenido": a backup file's text, which the full copy of the safety
// copy is. Reads it as it goes, building nothing.
bool esTextoDeCopia(std::string_view texto);

}  // namespace quimbo
