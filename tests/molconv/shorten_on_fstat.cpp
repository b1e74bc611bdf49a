// A library that the tests preload into a program (LD_PRELOAD) to shorten
// a file while the program reads it: the file named by SHORTEN_FILE is
// cut to SHORTEN_TO bytes the first time the program asks for the status
// of a descriptor open on it (as a reader does to learn the size before
// reading or mapping the file).  Nothing else changes.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool done = false;

void shorten_if_target(const struct stat& st) {
  if (done) return;
  const char* path = std::getenv("SHORTEN_FILE");
  const char* to = std::getenv("SHORTEN_TO");
  struct stat target {};
  if (path == nullptr || to == nullptr || ::stat(path, &target) != 0) return;
  if (target.st_dev != st.st_dev || target.st_ino != st.st_ino) return;
  done = true;
  if (::truncate(path, std::atol(to)) != 0) std::abort();
}

template <typename Stat>
int call_then_shorten(const char* name, int fd, Stat* st) {
  using Real = int (*)(int, Stat*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
  const int r = real(fd, st);
  if (r == 0) {
    struct stat plain {};
    plain.st_dev = st->st_dev;
    plain.st_ino = st->st_ino;
    shorten_if_target(plain);
  }
  return r;
}

}  // namespace

extern "C" int fstat(int fd, struct stat* st) { return call_then_shorten("fstat", fd, st); }
extern "C" int fstat64(int fd, struct stat64* st) { return call_then_shorten("fstat64", fd, st); }
