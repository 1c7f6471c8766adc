// Owns a POSIX file descriptor: closes it when it goes, unless it was closed or released first.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vornake::support {

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  Descriptor& operator=(Descriptor&&) = delete;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { close(); }

  bool valid() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  // Gives up ownership: the caller closes it.
  int release() { return std::exchange(descriptor_, -1); }

  // Closes it now: 0, or the error number of the failure.
  int close() {
    if (!valid()) return 0;
    return ::close(release()) == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

}  // namespace vornake::support
