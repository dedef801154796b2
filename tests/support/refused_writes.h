#pragma once
// While a RefusedWrites lives, no file the process writes can grow: every
// write of a byte to a regular file fails (EFBIG), as on a full disk. It
// works for any user, the superuser included, whom permissions do not stop.

#include <sys/resource.h>

#include <csignal>

namespace sylvane::testing {

class RefusedWrites {
 public:
  RefusedWrites() {
    // Past the limit the system sends SIGXFSZ, which would end the test.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit none = previous_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~RefusedWrites() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace sylvane::testing
