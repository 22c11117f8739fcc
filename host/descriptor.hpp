#pragma once
// Owns one open file descriptor and closes it when it goes: the host's files
// are written with POSIX calls (the safety copy needs fsync), and every path
// out of a function must give the descriptor back.

#include <unistd.h>

#include <utility>

namespace quimbo::host {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { cerrar(); }

  Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& otro) noexcept {
    if (this != &otro) {
      cerrar();
      fd_ = std::exchange(otro.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  // Returns whether it holds a descriptor (a failed open() holds none).
  bool abierto() const { return fd_ >= 0; }
  int get() const { return fd_; }

  void cerrar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace quimbo::host
