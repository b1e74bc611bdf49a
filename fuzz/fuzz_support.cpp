#include "fuzz_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recio/record_io.hpp"

// Under a sanitizer, messages go where its reports go (libFuzzer may have
// sent standard error to /dev/null).
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

namespace fuzz {

namespace {

bool installed = false;
int fd_mark = -1;  // the lowest free descriptor after the last input

int lowest_free_fd() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) fault("cannot open /dev/null");
  ::close(fd);
  return fd;
}

// What descriptor `fd` is open on.
std::string fd_target(int fd) {
  char link[64];
  char target[512];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
}

std::string scratch;  // the folder, once made
std::vector<std::string> scratch_files;

void remove_scratch() {
  for (const std::string& f : scratch_files) ::unlink(f.c_str());
  if (!scratch.empty()) ::rmdir(scratch.c_str());
}

const std::string& scratch_dir() {
  if (scratch.empty()) {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string templ = std::string(base) + "/rotlines-fuzz-XXXXXX";
      if (::mkdtemp(templ.data()) != nullptr) {
        scratch = templ;
        break;
      }
    }
    if (scratch.empty()) fault("cannot make a scratch folder");
    std::atexit(remove_scratch);
  }
  return scratch;
}

}  // namespace

void install_end_handler() {
  if (installed) return;
  installed = true;
  recio::set_end_handler(recio::throw_run_ended);
  fd_mark = lowest_free_fd();
}

void fault(const char* what) {
  std::string msg = "fuzz check failed: ";
  msg += what;
  if (__sanitizer_report_error_summary != nullptr) {
    __sanitizer_report_error_summary(msg.c_str());
  } else {
    std::fprintf(stderr, "%s\n", msg.c_str());
    std::fflush(stderr);
  }
  remove_scratch();  // abort() does not run the exit handlers
  std::abort();
}

std::string write_scratch(const char* name, std::string_view bytes) {
  std::string path = scratch_dir() + "/" + name;
  bool known = false;
  for (const std::string& f : scratch_files) known = known || f == path;
  if (!known) scratch_files.push_back(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fault("cannot create a scratch file");
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) fault("cannot write a scratch file");
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  ::close(fd);
  return path;
}

std::string read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fault("cannot open a scratch file");
  std::string content;
  char buf[4096];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fault("cannot read a scratch file");
    if (r == 0) break;
    content.append(buf, static_cast<std::size_t>(r));
  }
  ::close(fd);
  return content;
}

void check_clean_state() {
  const int status = run_guarded([] {
    recio::open_unit(1, "/dev/null", recio::Status::old);
    recio::close_unit(1);
  });
  if (status != -1) fault("unit 1 was left open");
  // The lowest free descriptor moves when a descriptor is left open; one
  // that the fuzzer itself opened (a pipe to the symbolizer, say) is
  // accepted, one on a file of the scratch folder is a leak.
  const int free_fd = lowest_free_fd();
  for (int fd = fd_mark; fd < free_fd; ++fd) {
    const std::string target = fd_target(fd);
    if (target.rfind(scratch + "/", 0) == 0 || target == "/dev/null")
      fault(("a file descriptor was left open on " + target).c_str());
  }
  fd_mark = free_fd;
}

}  // namespace fuzz
