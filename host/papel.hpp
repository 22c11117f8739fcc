#pragma once
// The paper the page asks for. WebKitGTK lays the page out on the print
// dialog's paper and takes nothing from the page's @page rule, so the print
// frame also tells the host its page (plataforma/impresion.ts) and the host
// hands that page to the print operation as its page setup. A pure decision;
// the GTK backend applies it (gtk/impresion_gtk.hpp).

#include <optional>
#include <string_view>

namespace quimbo::host {

// A page in millimetres, with one margin on every side.
struct Papel {
  double ancho = 0;
  double alto = 0;
  double margen = 0;
  bool operator==(const Papel&) const = default;
};

// The largest page height taken: a ticket longer than this prints on more
// than one page rather than on a page no driver could hold.
inline constexpr double kAltoMaximo = 5000;

// Returns the page to print on when the page showing `uriPagina` asks for
// ancho × alto with this margin: our own origin only, sizes between 10 mm
// and half a metre across, the height cut to kAltoMaximo, a margin that
// leaves at least half of each side. Nothing for anything else.
[[nodiscard]] std::optional<Papel> papelPedido(std::string_view uriPagina, double ancho,
                                               double alto, double margen);

}  // namespace quimbo::host
