#pragma once
// The till's clock. Time is injected so that the rules that depend on "now"
// and on the local zone (today, the year of a document number, the date of a
// backup file) can be fixed in tests. The interface's module reads the web
// view's clock and zone; native tests use RelojFijo.

#include <functional>

namespace quimbo {

class Reloj {
 public:
  virtual ~Reloj() = default;
  // Returns now, in milliseconds since 1970-01-01 UTC.
  [[nodiscard]] virtual double ahoraMs() const = 0;
  // Returns local time minus UTC, in minutes, in force at the instant utcMs
  // (+60 for Madrid in winter, +120 in summer).
  [[nodiscard]] virtual int desfaseMinutos(double utcMs) const = 0;
};

// A clock that stands still at a given instant, with a local-offset rule.
class RelojFijo final : public Reloj {
 public:
  using Regla = std::function<int(double utcMs)>;
  explicit RelojFijo(double ahora, int desfaseFijo = 0)
      : ahora_(ahora), regla_([desfaseFijo](double) { return desfaseFijo; }) {}
  RelojFijo(double ahora, Regla regla) : ahora_(ahora), regla_(std::move(regla)) {}

  double ahoraMs() const override { return ahora_; }
  int desfaseMinutos(double utcMs) const override { return regla_(utcMs); }
  void fijar(double ahora) { ahora_ = ahora; }
  void avanzar(double ms) { ahora_ += ms; }

 private:
  double ahora_;
  Regla regla_;
};

// The rule of mainland Spain (CET/CEST): +60, and +120 from the last Sunday
// of March 01:00 UTC to the last Sunday of October 01:00 UTC.
int desfaseMadrid(double utcMs);

}  // namespace quimbo
