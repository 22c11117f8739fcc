/*
 * Encodes bytes as a QR symbol in byte mode at level M and turns it into an SVG path. codificarQr
 * picks the smallest version whose capacity, from palabrasDeDatos, holds the bit stream. It packs
 * mode, count, bytes, terminator and pad codewords, and conCorreccion splits them into blocks,
 * appends each block's Reed-Solomon remainder and interleaves them. Matriz draws the function
 * patterns, marking those modules fixed, lays the codewords into the free modules, then tries all
 * eight masks and keeps the lowest penalty before writing the final format bits. trazoSvg turns
 * each row's dark runs into rectangles.
 */
#include "core/simbolo_qr.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace quimbo {

namespace {

// Level M, by version (index 0 unused): error correction codewords per
// block, and the number of blocks.
constexpr std::array<int, 41> kCorreccionPorBloque = {
    0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
    26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
constexpr std::array<int, 41> kBloques = {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                          9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                          26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};

// Format information's two bits for level M.
constexpr int kNivelM = 0;

// Modules left for codewords once the function patterns are drawn.
int modulosDeDatos(int version) {
  // Closed form for the side squared less the patterns every version has: version 1 gives (16 +
  // 128) × 1 + 64 = 208 modules, which is 26 codewords.
  int r = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const int alineaciones = version / 7 + 2;
    // Alignment patterns come off here: version 2 has 2 per side, so (50 − 10) × 2 − 55 = 25 and
    // 384 − 25 = 359. From version 7 the two 18-module version blocks go too: 1744 − 140 − 36 =
    // 1568.
    r -= (25 * alineaciones - 10) * alineaciones - 55;
    if (version >= 7) r -= 36;
  }
  return r;
}

int palabrasDeDatos(int version) {
  // Whole codewords less all error correction; leftover bits (359 % 8 = 7 at version 2) are never
  // filled. Version 1 gives 26 − 10 = 16 data codewords, version 2 gives 44 − 16 = 28.
  return modulosDeDatos(version) / 8 - kCorreccionPorBloque[version] * kBloques[version];
}

// The centres of the alignment patterns along one side.
std::vector<int> centrosDeAlineacion(int version) {
  if (version == 1) return {};
  const int n = version / 7 + 2;
  // Spacing between centres, always even. Version 7 has n = 3 and paso = 70 / 8 × 2 = 16, so
  // filling back from the far centre at 38 gives 6, 22, 38; version 2 gives 6 and 18.
  const int paso = (version * 8 + n * 3 + 5) / (n * 4 - 4) * 2;
  std::vector<int> r(static_cast<std::size_t>(n));
  r[0] = 6;
  for (int i = n - 1, pos = 17 + 4 * version - 7; i >= 1; i--, pos -= paso)
    r[static_cast<std::size_t>(i)] = pos;
  return r;
}

// GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1: powers of 2 and their logarithms.
struct Campo {
  // Each power is stored twice, at i and i + 255, so a sum of two logarithms, at most 508, indexes
  // exp without a modulo.
  std::array<std::uint8_t, 512> exp{};
  std::array<int, 256> log{};
  constexpr Campo() {
    unsigned x = 1;
    for (int i = 0; i < 255; i++) {
      exp[static_cast<std::size_t>(i)] = exp[static_cast<std::size_t>(i + 255)] =
          static_cast<std::uint8_t>(x);
      // log[0] is never set; multiplicar returns early on zero so it is never read.
      log[x] = i;
      x <<= 1;
      // Shifting multiplies by 2; when the x^8 bit appears, XOR with the field polynomial brings
      // the value back under 256.
      if (x & 0x100) x ^= 0x11D;
    }
  }
};
constexpr Campo kCampo;

std::uint8_t multiplicar(std::uint8_t x, std::uint8_t y) {
  if (x == 0 || y == 0) return 0;
  return kCampo.exp[static_cast<std::size_t>(kCampo.log[x] + kCampo.log[y])];
}

// The Reed-Solomon generator of `grado`, highest term dropped.
std::vector<std::uint8_t> divisor(int grado) {
  // Coefficients are kept highest first, with the leading 1 left out. Starting from the constant
  // 1, each pass multiplies by (x + 2^i), for i from 0 to grado − 1.
  std::vector<std::uint8_t> r(static_cast<std::size_t>(grado), 0);
  r.back() = 1;
  std::uint8_t raiz = 1;
  for (int i = 0; i < grado; i++) {
    for (std::size_t j = 0; j < r.size(); j++) {
      r[j] = multiplicar(r[j], raiz);
      if (j + 1 < r.size()) r[j] ^= r[j + 1];
    }
    raiz = multiplicar(raiz, 0x02);
  }
  return r;
}

// Polynomial division done as a shift register. Each data byte, added to the register's head,
// gives the factor by which the divisor is subtracted as the register moves one place. What
// remains after the last byte is the correction, div.size() bytes.
std::vector<std::uint8_t> resto(const std::vector<std::uint8_t>& datos,
                                const std::vector<std::uint8_t>& div) {
  std::vector<std::uint8_t> r(div.size(), 0);
  for (std::uint8_t b : datos) {
    const auto factor = static_cast<std::uint8_t>(b ^ r[0]);
    std::copy(r.begin() + 1, r.end(), r.begin());
    r.back() = 0;
    for (std::size_t i = 0; i < r.size(); i++) r[i] ^= multiplicar(div[i], factor);
  }
  return r;
}

// The data codewords with their error correction, blocks interleaved.
std::vector<std::uint8_t> conCorreccion(int version, const std::vector<std::uint8_t>& datos) {
  const int bloques = kBloques[version];
  const int correccion = kCorreccionPorBloque[version];
  const int total = modulosDeDatos(version) / 8;
  // Blocks differ by at most one codeword. Version 8 has 242 codewords in 4 blocks, so cortos = 4
  // − 2 = 2 blocks of 60 (38 data + 22 correction) and 2 of 61 (39 data). When total divides
  // evenly, every block counts as short, and each gets the hole that the interleave then skips.
  const int cortos = bloques - total % bloques;
  const int largoCorto = total / bloques;
  const auto div = divisor(correccion);
  std::vector<std::vector<std::uint8_t>> b;
  std::size_t k = 0;
  for (int i = 0; i < bloques; i++) {
    // k walks through datos, which must hold exactly palabrasDeDatos(version) bytes: 2 × 38 + 2 ×
    // 39 = 154 in version 8.
    const auto n = static_cast<std::size_t>(largoCorto - correccion + (i < cortos ? 0 : 1));
    std::vector<std::uint8_t> bloque(datos.begin() + static_cast<std::ptrdiff_t>(k),
                                     datos.begin() + static_cast<std::ptrdiff_t>(k + n));
    k += n;
    const auto ecc = resto(bloque, div);
    // A short block gets a hole where the long ones have their last data codeword.
    if (i < cortos) bloque.push_back(0);
    bloque.insert(bloque.end(), ecc.begin(), ecc.end());
    b.push_back(std::move(bloque));
  }
  std::vector<std::uint8_t> r;
  r.reserve(static_cast<std::size_t>(total));
  // The hole gives every block the same length. Reading column by column puts the data of all
  // blocks first, then all the correction. The hole at index largoCorto − correccion (38 in
  // version 8) is dropped from short blocks only, leaving exactly total bytes.
  for (std::size_t i = 0; i < b[0].size(); i++) {
    for (std::size_t j = 0; j < b.size(); j++) {
      if (i != static_cast<std::size_t>(largoCorto - correccion) || static_cast<int>(j) >= cortos)
        r.push_back(b[j][i]);
    }
  }
  return r;
}

// Holds the modules in m_ and, in fija_, which of them belong to function patterns or reserved
// areas. poner sets both, so whatever it draws is skipped by codigos and by the masks. The
// constructor therefore draws everything before codigos runs.
class Matriz {
 public:
  explicit Matriz(int version)
      : lado_(17 + 4 * version),
        m_(static_cast<std::size_t>(lado_ * lado_), 0),
        fija_(static_cast<std::size_t>(lado_ * lado_), 0) {
    // The timing lines run across the whole side first; the finders drawn next overwrite their
    // ends.
    for (int i = 0; i < lado_; i++) {
      poner(6, i, i % 2 == 0);
      poner(i, 6, i % 2 == 0);
    }
    buscador(3, 3);
    buscador(lado_ - 4, 3);
    buscador(3, lado_ - 4);
    const auto c = centrosDeAlineacion(version);
    const auto n = c.size();
    for (std::size_t i = 0; i < n; i++) {
      for (std::size_t j = 0; j < n; j++) {
        // Not over the three finders.
        if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0)) continue;
        alineacion(c[i], c[j]);
      }
    }
    formato(0);  // its place, kept from the codewords; written for real once the mask is chosen
    if (version >= 7) {
      int resto = version;
      // Remainder of the version shifted up 12 places, divided bit by bit by a fixed polynomial.
      // Six version bits and twelve remainder bits make the 18 drawn.
      for (int i = 0; i < 12; i++) resto = (resto << 1) ^ ((resto >> 11) * 0x1F25);
      const long bits = static_cast<long>(version) << 12 | resto;
      for (int i = 0; i < 18; i++) {
        const bool b = ((bits >> i) & 1) != 0;
        // Two 6 × 3 blocks mirrored about the diagonal: bit i goes to line i / 3 and to position
        // lado − 11 + i % 3 across it.
        const int a = lado_ - 11 + i % 3;
        poner(a, i / 3, b);
        poner(i / 3, a, b);
      }
    }
  }

  [[nodiscard]] int lado() const { return lado_; }
  [[nodiscard]] bool oscuro(int x, int y) const { return m_[i(x, y)] != 0; }

  // The codewords' bits, two columns at a time from the right, up then down.
  void codigos(const std::vector<std::uint8_t>& palabras) {
    // Once every codeword bit is placed, the remaining free modules (the leftover bits) stay light
    // until masking.
    std::size_t bit = 0;
    for (int derecha = lado_ - 1; derecha >= 1; derecha -= 2) {
      if (derecha == 6) derecha = 5;  // the vertical timing line
      // The direction alternates per column pair. With side 21 it goes up at 20, down at 18, and
      // so on up at 8; after the jump to 5 it goes down, then up at 3 and down at 1.
      const bool sube = ((derecha + 1) & 2) == 0;
      for (int v = 0; v < lado_; v++) {
        const int y = sube ? lado_ - 1 - v : v;
        for (int j = 0; j < 2; j++) {
          const int x = derecha - j;
          if (fija_[i(x, y)] || bit >= palabras.size() * 8) continue;
          m_[i(x, y)] = (palabras[bit >> 3] >> (7 - (bit & 7))) & 1;
          bit++;
        }
      }
    }
  }

  // Masks pattern `k` over what is not a function pattern (twice undoes it).
  void enmascarar(int k) {
    // Any k outside 0 to 6 gets mask 7.
    switch (k) {
      case 0:
        return enmascarar<0>();
      case 1:
        return enmascarar<1>();
      case 2:
        return enmascarar<2>();
      case 3:
        return enmascarar<3>();
      case 4:
        return enmascarar<4>();
      case 5:
        return enmascarar<5>();
      case 6:
        return enmascarar<6>();
      default:
        return enmascarar<7>();
    }
  }

  // The two copies of the format information: level M and mask `k`.
  void formato(int k) {
    // Five data bits, level then mask, followed by their ten-bit polynomial remainder; the 15 bits
    // are then XORed with a fixed pattern.
    const int datos = kNivelM << 3 | k;
    int resto = datos;
    for (int j = 0; j < 10; j++) resto = (resto << 1) ^ ((resto >> 9) * 0x537);
    const int bits = (datos << 10 | resto) ^ 0x5412;
    auto b = [&](int j) { return ((bits >> j) & 1) != 0; };
    // The first copy wraps the top-left finder and steps over the timing line at 6. The second
    // copy is split between the bottom-left and top-right finders.
    for (int j = 0; j <= 5; j++) poner(8, j, b(j));
    poner(8, 7, b(6));
    poner(8, 8, b(7));
    poner(7, 8, b(8));
    for (int j = 9; j < 15; j++) poner(14 - j, 8, b(j));
    for (int j = 0; j < 8; j++) poner(lado_ - 1 - j, 8, b(j));
    for (int j = 8; j < 15; j++) poner(8, lado_ - 15 + j, b(j));
    poner(8, lado_ - 8, true);  // always dark
  }

  // The standard's penalty for the symbol as it stands; the lowest wins.
  [[nodiscard]] long penalizacion() const {
    long p = 0;
    // Runs of five or more of a colour, and the finder's 1:1:3:1:1 with four
    // light modules on either side (outside the symbol counts as light), in
    // rows and in columns. The last eleven modules seen, as bits, find it.
    constexpr unsigned kVentana = 0x7FF;
    constexpr unsigned kLuzAntes = 0b00001011101;
    constexpr unsigned kLuzDespues = 0b10111010000;
    for (int enFilas = 0; enFilas < 2; enFilas++) {
      // enFilas 1 walks row a with step 1 from a × lado_; enFilas 0 walks column a with step
      // lado_.
      const int paso = enFilas ? 1 : lado_;
      for (int a = 0; a < lado_; a++) {
        const std::uint8_t* linea = m_.data() + (enFilas ? a * lado_ : a);
        unsigned ventana = 0;
        int racha = 0;
        // 2 matches no module, so the first one always starts a run of 1.
        std::uint8_t anterior = 2;
        for (int b = 0; b < lado_; b++) {
          const std::uint8_t c = linea[b * paso];
          if (c == anterior) {
            racha++;
          } else {
            // A run of 5 costs 3 and each further module 1, so a run of 7 costs 5.
            if (racha >= 5) p += 3 + (racha - 5);
            racha = 1;
            anterior = c;
          }
          ventana = ((ventana << 1) | c) & kVentana;
          // The window starts at zero, so a pattern at a line's start already has its four light
          // modules before it.
          if (ventana == kLuzAntes || ventana == kLuzDespues) p += 40;
        }
        if (racha >= 5) p += 3 + (racha - 5);
        // Four light modules shifted in past the end let a pattern that ends at the edge match
        // kLuzDespues.
        for (int b = 0; b < 4; b++) {
          ventana = (ventana << 1) & kVentana;
          if (ventana == kLuzDespues) p += 40;
        }
      }
    }
    // 2×2 blocks of one colour.
    for (int y = 0; y + 1 < lado_; y++) {
      const std::uint8_t* f = m_.data() + y * lado_;
      const std::uint8_t* g = f + lado_;
      for (int x = 0; x + 1 < lado_; x++) {
        // Overlapping blocks each count, so a 3 × 3 one-colour square scores 4 × 3 = 12.
        if (f[x] == f[x + 1] && f[x] == g[x] && f[x] == g[x + 1]) p += 3;
      }
    }
    // How far the dark share is from half, by steps of 5 %.
    long oscuros = 0;
    for (auto v : m_) oscuros += v;
    const long total = static_cast<long>(lado_) * lado_;
    // Rounds |dark % − 50| / 5 up and takes one off. Side 21 has 441 modules; 250 dark gives |5000
    // − 4410| = 590 and (590 + 440) / 441 = 2, so k = 1, worth 10. The side is odd, so the total
    // is odd, dark is never exactly half, and k is never negative.
    const long k = (std::labs(oscuros * 20 - total * 10) + total - 1) / total - 1;
    p += k * 10;
    return p;
  }

  [[nodiscard]] std::vector<std::uint8_t> modulos() const { return m_; }

 private:
  [[nodiscard]] std::size_t i(int x, int y) const {
    // Row-major; x and y must lie inside the side, and buscador clips its own.
    return static_cast<std::size_t>(y * lado_ + x);
  }

  void poner(int x, int y, bool oscuro) {
    m_[i(x, y)] = oscuro ? 1 : 0;
    fija_[i(x, y)] = 1;
  }

  void buscador(int cx, int cy) {
    for (int dy = -4; dy <= 4; dy++) {
      for (int dx = -4; dx <= 4; dx++) {
        const int x = cx + dx;
        const int y = cy + dy;
        if (x < 0 || x >= lado_ || y < 0 || y >= lado_) continue;
        const int d = std::max(std::abs(dx), std::abs(dy));
        // Chebyshev distance from the centre: dark at 0, 1 and 3, light at 2, and a light
        // separator ring at 4. Parts beyond the edge are clipped.
        poner(x, y, d != 2 && d != 4);
      }
    }
  }

  // A 5 × 5 pattern: dark centre and outer ring, with a light ring between them.
  void alineacion(int cx, int cy) {
    for (int dy = -2; dy <= 2; dy++) {
      for (int dx = -2; dx <= 2; dx++)
        poner(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }
  }

  template <int K>
  static bool invierte(int x, int y) {
    // Whether mask K flips the module in column x, row y.
    if constexpr (K == 0) return (x + y) % 2 == 0;
    if constexpr (K == 1) return y % 2 == 0;
    if constexpr (K == 2) return x % 3 == 0;
    if constexpr (K == 3) return (x + y) % 3 == 0;
    if constexpr (K == 4) return (x / 3 + y / 2) % 2 == 0;
    if constexpr (K == 5) return x * y % 2 + x * y % 3 == 0;
    if constexpr (K == 6) return (x * y % 2 + x * y % 3) % 2 == 0;
    if constexpr (K == 7) return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }

  template <int K>
  void enmascarar() {
    for (int y = 0; y < lado_; y++) {
      std::uint8_t* fila = m_.data() + y * lado_;
      const std::uint8_t* fija = fija_.data() + y * lado_;
      for (int x = 0; x < lado_; x++)
        fila[x] ^= static_cast<std::uint8_t>(invierte<K>(x, y) && !fija[x]);
    }
  }

  int lado_;
  // 1 for dark, row by row, lado_ × lado_.
  std::vector<std::uint8_t> m_;
  // 1 where a function pattern or reserved area was drawn.
  std::vector<std::uint8_t> fija_;
};

}  // namespace

std::optional<SimboloQr> codificarQr(std::string_view bytes) {
  const auto n = static_cast<long>(bytes.size());
  int version = 1;
  // Mode (4 bits), count (8 bits up to version 9, then 16) and the bytes.
  auto bitsPara = [&](int v) { return 4 + (v <= 9 ? 8 : 16) + 8 * n; };
  while (version <= 40 && bitsPara(version) > 8L * palabrasDeDatos(version)) version++;
  if (version > 40) return std::nullopt;

  const auto capacidad = static_cast<std::size_t>(palabrasDeDatos(version));
  std::vector<std::uint8_t> datos;
  datos.reserve(capacidad);
  unsigned acumulado = 0;
  int enCurso = 0;
  // Appends the low `bits` of valor, highest first, through an 8-bit accumulator. Each full byte
  // goes to datos, and enCurso counts the bits of the partial one.
  auto escribir = [&](unsigned valor, int bits) {
    for (int j = bits - 1; j >= 0; j--) {
      acumulado = acumulado << 1 | ((valor >> j) & 1u);
      if (++enCurso == 8) {
        datos.push_back(static_cast<std::uint8_t>(acumulado));
        acumulado = 0;
        enCurso = 0;
      }
    }
  };
  escribir(0b0100, 4);
  escribir(static_cast<unsigned>(n), version <= 9 ? 8 : 16);
  for (char c : bytes) escribir(static_cast<unsigned char>(c), 8);
  // The terminator, up to four zero bits, then zeros to the byte.
  const long libres =
      static_cast<long>(capacidad) * 8 - static_cast<long>(datos.size()) * 8 - enCurso;
  escribir(0, static_cast<int>(std::min(4L, libres)));
  if (enCurso) escribir(0, 8 - enCurso);
  // The pad codewords alternate 0xEC and 0x11, because XORing with their XOR swaps one for the
  // other.
  for (std::uint8_t relleno = 0xEC; datos.size() < capacidad; relleno ^= 0xEC ^ 0x11)
    datos.push_back(relleno);

  Matriz m(version);
  m.codigos(conCorreccion(version, datos));
  int mejor = 0;
  long menor = std::numeric_limits<long>::max();
  // Each mask is applied, scored with its own format bits, then undone by applying it again. The
  // strict < keeps the lowest k on a tie.
  for (int k = 0; k < 8; k++) {
    m.enmascarar(k);
    m.formato(k);
    const long p = m.penalizacion();
    if (p < menor) {
      menor = p;
      mejor = k;
    }
    m.enmascarar(k);
  }
  // The loop leaves the modules unmasked, so the winner is applied once more for good.
  m.enmascarar(mejor);
  m.formato(mejor);
  return SimboloQr{version, m.lado(), mejor, m.modulos()};
}

// Each horizontal run of dark modules becomes a rectangle one module high. Row 5 with columns 0
// and 2 dark gives "M0 5h1v1h-1zM2 5h1v1h-1z".
std::string trazoSvg(const SimboloQr& s) {
  std::string r;
  for (int y = 0; y < s.lado; y++) {
    for (int x = 0; x < s.lado;) {
      if (!s.oscuro(x, y)) {
        x++;
        continue;
      }
      const int desde = x;
      while (x < s.lado && s.oscuro(x, y)) x++;
      const auto ancho = std::to_string(x - desde);
      r += 'M' + std::to_string(desde) + ' ' + std::to_string(y) + 'h' + ancho + "v1h-" + ancho +
           'z';
    }
  }
  return r;
}

}  // namespace quimbo
