#pragma once
// The two files the host shares with the browser tests' server, read as they
// are on disk (QUIMBO_POLITICA_FICHERO, QUIMBO_TIPOS_FICHERO), so the tests
// check what each side sends against the files, not against a copy.

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace quimbo::host {

// Returns the policy: the file's one line, without its surrounding spaces.
inline std::string politicaDelFichero() {
  std::ifstream f(QUIMBO_POLITICA_FICHERO);
  std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  const auto inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return "";
  return texto.substr(inicio, texto.find_last_not_of(" \t\r\n") - inicio + 1);
}

// Returns the rows (extension, type) in the file's order, comments left out.
inline std::vector<std::pair<std::string, std::string>> tiposDelFichero() {
  std::ifstream f(QUIMBO_TIPOS_FICHERO);
  std::vector<std::pair<std::string, std::string>> filas;
  for (std::string linea; std::getline(f, linea);) {
    if (linea.empty() || linea.starts_with('#')) continue;
    const auto tab = linea.find('\t');
    filas.emplace_back(linea.substr(0, tab), tab == std::string::npos ? "" : linea.substr(tab + 1));
  }
  return filas;
}

}  // namespace quimbo::host
