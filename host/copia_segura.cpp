#include "host/copia_segura.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <system_error>
#include <vector>

#include "core/linea_diario.hpp"

namespace quimbo::host {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstantanea = "instantanea-";
constexpr std::string_view kDiario = "diario-";

std::string nombreInstantanea(std::uint64_t n) {
  return std::string(kInstantanea) + std::to_string(n) + ".json";
}
std::string nombreDiario(std::uint64_t n) {
  return std::string(kDiario) + std::to_string(n) + ".jsonl";
}
// A full copy is written under this name and renamed when whole.
std::string nombreTemporal(std::uint64_t n) { return nombreInstantanea(n) + ".tmp"; }

// What errno says, after "no se ha podido <que> «camino»".
Fallo fallo(std::string_view que, const fs::path& camino, int error = errno) {
  return Fallo{"no se ha podido " + std::string(que) + " «" + camino.string() +
               "»: " + std::generic_category().message(error)};
}

// The files of one generation found in the folder.
struct Generacion {
  bool entera = false;  // its full copy is whole, under its own name
  bool diario = false;
  std::vector<std::string> ficheros;  // all of them, a half-written copy too
};

// Returns the number that follows `prefijo` at the start of a file name.
std::optional<std::uint64_t> numeroTras(std::string_view nombre, std::string_view prefijo) {
  if (!nombre.starts_with(prefijo)) return std::nullopt;
  nombre.remove_prefix(prefijo.size());
  std::uint64_t n = 0;
  const auto [fin, error] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), n);
  if (error != std::errc()) return std::nullopt;
  return n;
}

// Returns the generations in the folder by number; none when it does not
// exist. Files of other names are no one's.
Resultado<std::map<std::uint64_t, Generacion>> generaciones(const fs::path& carpeta) {
  std::map<std::uint64_t, Generacion> g;
  std::error_code error;
  fs::directory_iterator it(carpeta, error);
  if (error == std::errc::no_such_file_or_directory) return g;
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string nombre = it->path().filename().string();
    if (auto n = numeroTras(nombre, kInstantanea)) {
      if (nombre == nombreInstantanea(*n)) {
        g[*n].entera = true;
        g[*n].ficheros.push_back(nombre);
      } else if (nombre == nombreTemporal(*n)) {
        g[*n].ficheros.push_back(nombre);
      }
    } else if (auto m = numeroTras(nombre, kDiario); m && nombre == nombreDiario(*m)) {
      g[*m].diario = true;
      g[*m].ficheros.push_back(nombre);
    }
  }
  if (error) return fallo("leer la carpeta", carpeta, error.value());
  return g;
}

// Returns the numbers of the generations whose full copy is whole, newest first.
std::vector<std::uint64_t> enteras(const std::map<std::uint64_t, Generacion>& g) {
  std::vector<std::uint64_t> n;
  for (auto it = g.rbegin(); it != g.rend(); ++it) {
    if (it->second.entera) n.push_back(it->first);
  }
  return n;
}

// Reads a whole file; `modificado` gets when it was last written, in ms.
Resultado<std::string> leerFichero(const fs::path& camino, double* modificado = nullptr) {
  Descriptor f(::open(camino.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat datos;
  if (!f.abierto() || ::fstat(f.get(), &datos) != 0) return fallo("abrir", camino);
  if (modificado) {
    *modificado = static_cast<double>(datos.st_mtim.tv_sec) * 1000 +
                  static_cast<double>(datos.st_mtim.tv_nsec / 1'000'000);
  }
  // Sized once from the file; grown only if it grows while being read.
  std::string texto(static_cast<std::size_t>(datos.st_size) + 1, '\0');
  std::size_t leidos = 0;
  for (;;) {
    if (leidos == texto.size()) texto.resize(texto.size() * 2);
    const ssize_t n = ::read(f.get(), texto.data() + leidos, texto.size() - leidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fallo("leer", camino);
    if (n == 0) break;
    leidos += static_cast<std::size_t>(n);
  }
  texto.resize(leidos);
  return texto;
}

// Writes a few pieces, one after another, however the system splits the
// writes.
bool escribirTodo(int fd, const std::vector<std::string_view>& trozos) {
  std::vector<iovec> v;
  for (auto t : trozos) {
    if (!t.empty()) v.push_back({const_cast<char*>(t.data()), t.size()});
  }
  std::size_t i = 0;
  while (i < v.size()) {
    const auto cuantos = static_cast<int>(std::min<std::size_t>(v.size() - i, IOV_MAX));
    const ssize_t n = ::writev(fd, v.data() + i, cuantos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    auto hecho = static_cast<std::size_t>(n);
    for (; i < v.size() && hecho >= v[i].iov_len; ++i) hecho -= v[i].iov_len;
    if (hecho > 0) {
      v[i].iov_base = static_cast<char*>(v[i].iov_base) + hecho;
      v[i].iov_len -= hecho;
    }
  }
  return true;
}

bool aDisco(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A folder's entries (a name made, renamed or removed) reach the disk with
// an fsync of the folder itself.
Resultado<void> carpetaADisco(const fs::path& carpeta) {
  Descriptor d(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!d.abierto() || !aDisco(d.get())) return fallo("guardar en el disco la carpeta", carpeta);
  return {};
}

// Returns whether the file open as `fd` holds a backup file's text, read in
// place: a big shop's is hundreds of megabytes, and it is on the disk already.
Resultado<bool> esTextoDeCopia(int fd, const fs::path& camino) {
  struct stat datos;
  if (::fstat(fd, &datos) != 0) return fallo("leer", camino);
  const auto largo = static_cast<std::size_t>(datos.st_size);
  if (largo == 0) return false;
  void* bytes = ::mmap(nullptr, largo, PROT_READ, MAP_SHARED, fd, 0);
  if (bytes == MAP_FAILED) return fallo("leer", camino);
  const bool es = quimbo::esTextoDeCopia(std::string_view(static_cast<const char*>(bytes), largo));
  ::munmap(bytes, largo);
  return es;
}

Resultado<void> hacerCarpeta(const fs::path& carpeta) {
  std::error_code error;
  fs::create_directories(carpeta.parent_path(), error);
  if (error) return fallo("crear la carpeta", carpeta.parent_path(), error.value());
  // Only the user reads the shop's data.
  if (::mkdir(carpeta.c_str(), 0700) == 0) return carpetaADisco(carpeta.parent_path());
  if (errno != EEXIST) return fallo("crear la carpeta", carpeta);
  return {};
}

// Drops what follows the journal's last "\n": a line cut short. Reads back
// from the end a block at a time, since one line may be long.
Resultado<void> quitarLineaCortada(int fd, const fs::path& camino) {
  struct stat datos;
  if (::fstat(fd, &datos) != 0) return fallo("leer", camino);
  const auto tamano = static_cast<std::uint64_t>(datos.st_size);
  std::uint64_t queda = tamano;  // bytes before the cut line
  char bloque[64 * 1024];
  for (bool hallado = false; queda > 0 && !hallado;) {
    const std::uint64_t inicio = queda > sizeof bloque ? queda - sizeof bloque : 0;
    const auto largo = static_cast<std::size_t>(queda - inicio);
    const ssize_t n = ::pread(fd, bloque, largo, static_cast<off_t>(inicio));
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(largo)) return fallo("leer", camino);
    for (std::size_t i = largo; i > 0 && !hallado; --i) {
      if (bloque[i - 1] == '\n') {
        hallado = true;
        queda = inicio + i;
      }
    }
    if (!hallado) queda = inicio;
  }
  if (queda == tamano) return {};
  if (::ftruncate(fd, static_cast<off_t>(queda)) != 0 || !aDisco(fd)) {
    return fallo("recortar", camino);
  }
  return {};
}

}  // namespace

CopiaSegura::CopiaSegura(std::filesystem::path carpeta) : carpeta_(std::move(carpeta)) {}

Resultado<std::optional<ContenidoCopia>> CopiaSegura::leer(bool anterior) const {
  auto g = generaciones(carpeta_);
  if (!g.ok()) return Fallo{g.mensaje()};
  const auto numeros = enteras(g.valor());
  const std::size_t cual = anterior ? 1 : 0;
  if (numeros.size() <= cual) return std::optional<ContenidoCopia>();
  const std::uint64_t n = numeros[cual];
  ContenidoCopia c;
  auto instantanea = leerFichero(carpeta_ / nombreInstantanea(n), &c.fecha);
  if (!instantanea.ok()) return Fallo{instantanea.mensaje()};
  c.instantanea = std::move(instantanea).valor();
  if (g.valor().at(n).diario) {
    auto diario = leerFichero(carpeta_ / nombreDiario(n));
    if (!diario.ok()) return Fallo{diario.mensaje()};
    c.diario = std::move(diario).valor();
  }
  c.hayAnterior = numeros.size() > cual + 1;
  return std::optional<ContenidoCopia>(std::move(c));
}

Resultado<void> CopiaSegura::empezar(std::string_view instantanea) {
  return empezar(std::vector<std::string_view>{instantanea});
}

Resultado<void> CopiaSegura::empezar(const std::vector<std::string_view>& partes) {
  diario_.cerrar();
  rota_ = kSinEmpezar;
  if (auto c = hacerCarpeta(carpeta_); !c.ok()) return c;
  auto antes = generaciones(carpeta_);
  if (!antes.ok()) return Fallo{antes.mensaje()};
  // Past every number in use, a half-written generation's too: its files go
  // with the older ones below.
  const std::uint64_t n = (antes.valor().empty() ? 0 : antes.valor().rbegin()->first) + 1;

  // Written under another name and renamed when whole, so that the name of
  // a full copy always holds a full copy.
  const fs::path final = carpeta_ / nombreInstantanea(n);
  const fs::path temporal = carpeta_ / nombreTemporal(n);
  {
    Descriptor f(::open(temporal.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!f.abierto()) return fallo("crear", temporal);
    if (!escribirTodo(f.get(), partes)) {
      const int error = errno;
      ::unlink(temporal.c_str());
      return fallo("escribir", temporal, error);
    }
    // Checked once whole, as it will be read back.
    auto es = esTextoDeCopia(f.get(), temporal);
    if (!es.ok() || !es.valor()) {
      ::unlink(temporal.c_str());
      if (!es.ok()) return Fallo{es.mensaje()};
      return Fallo{"la copia segura no admite eso como copia de la tienda: no es su texto JSON"};
    }
    if (!aDisco(f.get())) {
      const int error = errno;
      ::unlink(temporal.c_str());
      return fallo("escribir", temporal, error);
    }
  }
  if (::rename(temporal.c_str(), final.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporal.c_str());
    return fallo("guardar", final, error);
  }
  const fs::path camino = carpeta_ / nombreDiario(n);
  Descriptor diario(
      ::open(camino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600));
  if (!diario.abierto() || !aDisco(diario.get())) return fallo("crear", camino);
  // Both names on the disk: only now is generation n complete.
  if (auto c = carpetaADisco(carpeta_); !c.ok()) return c;

  // The whole generation before this one stays. One left behind besides is
  // harmless (the newest two are the copy), so failing to delete it fails
  // nothing.
  const auto previas = enteras(antes.valor());
  for (const auto& [viejo, g] : antes.valor()) {
    if (!previas.empty() && viejo == previas.front()) continue;
    for (const auto& f : g.ficheros) ::unlink((carpeta_ / f).c_str());
  }
  diario_ = std::move(diario);
  rota_.clear();
  return {};
}

Resultado<void> CopiaSegura::seguirLaUltima() {
  auto g = generaciones(carpeta_);
  if (!g.ok()) return Fallo{g.mensaje()};
  const auto numeros = enteras(g.valor());
  if (numeros.empty()) return Fallo{"no hay ninguna copia segura en la que anotar"};
  // Lines after a lost journal would not follow their full copy.
  if (!g.valor().at(numeros.front()).diario) {
    return Fallo{"la copia segura ha perdido su diario; no se puede anotar en ella"};
  }
  const fs::path camino = carpeta_ / nombreDiario(numeros.front());
  Descriptor diario(::open(camino.c_str(), O_RDWR | O_APPEND | O_CLOEXEC));
  if (!diario.abierto()) return fallo("abrir", camino);
  if (auto r = quitarLineaCortada(diario.get(), camino); !r.ok()) return r;
  diario_ = std::move(diario);
  return {};
}

Resultado<void> CopiaSegura::anotar(std::string_view linea) {
  auto r = anotarSinMas(linea);
  // The page sends each operation's line without waiting for the one before:
  // after a line that did not get in, the next ones would leave a hole in
  // the journal, and replaying it would bring back a shop that never was.
  if (!r.ok() && rota_.empty()) rota_ = kSinLinea;
  return r;
}

Resultado<void> CopiaSegura::anotarSinMas(std::string_view linea) {
  if (linea.size() > kTamañoMaximoLinea) {
    return Fallo{"la anotación ocupa " + std::to_string(linea.size()) + " bytes, más de los " +
                 std::to_string(kTamañoMaximoLinea) + " que admite la copia segura"};
  }
  if (linea.find('\n') != std::string_view::npos) {
    return Fallo{"una anotación de la copia segura no puede tener saltos de línea"};
  }
  const LineaLeida leida = leerLinea(linea, /*terminada=*/true);
  if (leida.estado != LineaLeida::Estado::kEnmarcada) {
    return Fallo{"la anotación no lleva bien su marco"};
  }
  if (!esListaDeEscrituras(leida.json)) {
    return Fallo{"la anotación no es una lista de cambios que guardar"};
  }
  if (!rota_.empty()) return Fallo{rota_};
  if (!diario_.abierto()) {
    if (auto r = seguirLaUltima(); !r.ok()) return r;
  }
  if (!escribirTodo(diario_.get(), {linea, "\n"}) || !aDisco(diario_.get())) {
    const int error = errno;
    // Whatever part of the line got written is dropped if a later run
    // carries this journal on.
    diario_.cerrar();
    return Fallo{"no se ha podido anotar en la copia segura: " +
                 std::generic_category().message(error)};
  }
  return {};
}

}  // namespace quimbo::host
