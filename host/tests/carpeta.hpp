#pragma once
// The files of a build folder as the table should hold them: absolute paths,
// sorted, hidden files and folders left out (as the generator does).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quimbo::host {

inline std::vector<std::string> rutasDeLaCarpeta(const std::filesystem::path& carpeta) {
  namespace fs = std::filesystem;
  std::vector<std::string> rutas;
  for (auto it = fs::recursive_directory_iterator(carpeta);
       it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename().string().starts_with('.')) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    std::string ruta = "/";
    ruta += it->path().lexically_relative(carpeta).generic_string();
    rutas.push_back(std::move(ruta));
  }
  std::sort(rutas.begin(), rutas.end());
  return rutas;
}

}  // namespace quimbo::host
