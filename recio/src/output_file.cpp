#include "recio/output_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/signals.hpp"
#include "recio/temp_files.hpp"

namespace recio {

namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether `folder`, its links followed, is /proc or lies in it.  A link
// there (/proc/self/fd/1, reached from /dev/stdout or /dev/fd/1) names an
// open descriptor, not a file to be replaced.
bool in_proc(const std::string& folder) {
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) == nullptr) return false;
  return std::strcmp(real, "/proc") == 0 || std::strncmp(real, "/proc/", 6) == 0;
}

// Whether this user may follow the symbolic link `link` (whose own status
// is `st`).  In a folder that everyone may write but where only an entry's
// owner may remove it (sticky and world-writable, as /tmp), a link is
// followed only when it belongs to the user or to the folder's owner, as
// the kernel's protected-symlinks rule has it: anyone else's link there
// may have been planted to redirect the output.
bool may_follow(const std::string& link, const struct stat& st) {
  struct stat folder {};
  if (stat(folder_of(link).c_str(), &folder) != 0) return false;
  constexpr mode_t shared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & shared) != shared) return true;
  return st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

enum class Resolved { path, as_given, refused };

// The most links followed for one name, as the kernel allows (ELOOP).
constexpr int max_links = 40;

// The parts of `path` between its slashes, empty ones and "." left out,
// pushed on `parts` so that the first comes off its back first.
void push_parts(const std::string& path, std::vector<std::string>& parts) {
  std::vector<std::string> in_order;
  std::size_t i = 0;
  while (i <= path.size()) {
    const std::size_t slash = std::min(path.find('/', i), path.size());
    std::string part = path.substr(i, slash - i);
    if (!part.empty() && part != ".") in_order.push_back(std::move(part));
    i = slash + 1;
  }
  parts.insert(parts.end(), in_order.rbegin(), in_order.rend());
}

// Appends the part `part` to the path `path`.
void append_part(std::string& path, std::string_view part) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += part;
}

// Follows the symbolic links met anywhere in `path`, part by part as the
// kernel does, to the path they finally name, which need not exist.  A
// link that may not be followed is refused (errno EACCES), as is a name
// that takes too many links (ELOOP).  A link in /proc names an open
// descriptor: the name is then opened as given.  Where a part does not
// exist, cannot be looked at, or is no folder though more follows, the
// rest is left as written, for the open to meet what the kernel says of
// it.  Followed links and ".." leave a path without links before its
// last part.
Resolved resolve_links(std::string& path) {
  std::vector<std::string> parts;
  push_parts(path, parts);
  std::string done = path.front() == '/' ? "/" : "";
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == "..") {
      // `done` holds no link, so that its last part is a folder of its
      // own, whose parent is the path before it.
      if (done.empty() || done == ".." || done.ends_with("/..")) {
        append_part(done, part);
      } else if (done != "/") {
        const std::size_t slash = done.rfind('/');
        done.resize(slash == std::string::npos ? 0 : std::max<std::size_t>(slash, 1));
      }
      continue;
    }
    std::string next = done;
    append_part(next, part);
    struct stat st {};
    if (lstat(next.c_str(), &st) != 0 ||
        (!S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode) && !parts.empty())) {
      done = std::move(next);
      for (; !parts.empty(); parts.pop_back()) append_part(done, parts.back());
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = std::move(next);
      continue;
    }
    if (!may_follow(next, st)) {
      errno = EACCES;
      return Resolved::refused;
    }
    if (in_proc(done.empty() ? "." : done)) return Resolved::as_given;
    if (++links > max_links) {
      errno = ELOOP;
      return Resolved::refused;
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(next.c_str(), target, sizeof target - 1);
    if (n <= 0) {
      done = std::move(next);
      continue;
    }
    const std::string to(target, static_cast<std::size_t>(n));
    if (to.front() == '/') done.assign(1, '/');
    push_parts(to, parts);
  }
  path = done.empty() ? "." : done;
  return Resolved::path;
}

void (*commit_observer)(CommitPoint) = nullptr;

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

int open_direct(const std::string& name) {
  // Opening a FIFO waits for its reader, for as long as it takes; an
  // interrupt must still end the run then.  Nothing is created here that
  // would have to be removed.
  InterruptWindow interruptible;
  int fd;
  do fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int open_output(const std::string& name, OutputFile& out) {
  out = {};
  // No temporary file exists untracked, even for a moment.
  InterruptGuard hold;
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  // A name ending in a slash names a folder, which is never written.
  if (name.back() == '/') {
    errno = EISDIR;
    return -1;
  }
  std::string path = name;
  switch (resolve_links(path)) {
    case Resolved::path: break;
    case Resolved::as_given: return open_direct(name);
    case Resolved::refused: return -1;
  }

  struct stat st {};
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    if (!S_ISREG(st.st_mode)) return open_direct(path);
    // Replacing must not get round a file that may not be written.
    if (access(path.c_str(), W_OK) != 0) return -1;
    // The permissions are kept; the set-user-ID, set-group-ID and sticky
    // bits never pass to the new file.
    mode = st.st_mode & 0777;
  } else if (errno == ENOENT) {
    mode = new_file_mode();
  } else {
    return -1;
  }

  std::string temp = folder_of(path) + "/." + base_of(path).substr(0, 64) + ".tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    // Report the folder's problem against the name the user gave.
    return -1;
  }
  (void)fchmod(fd, mode);
  out.final_path = path;
  out.temp_slot = track_temp_file(temp.c_str());
  if (out.temp_slot < 0) {
    close(fd);
    unlink(temp.c_str());
    errno = EMFILE;
    return -1;
  }
  return fd;
}

bool output_identity(const std::string& name, OutputIdentity& id) {
  id = {};
  if (name.empty() || name.back() == '/') return false;
  std::string path = name;
  switch (resolve_links(path)) {
    case Resolved::path: break;
    case Resolved::as_given:
    case Resolved::refused: return false;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
    return true;
  }
  if (errno != ENOENT || stat(folder_of(path).c_str(), &st) != 0) return false;
  id.device = static_cast<unsigned long long>(st.st_dev);
  id.inode = static_cast<unsigned long long>(st.st_ino);
  id.entry = base_of(path);
  return true;
}

bool commit_output(OutputFile& out) {
  if (!out.through_temp_file()) return true;
  if (commit_observer != nullptr) commit_observer(CommitPoint::before_rename);
  take_waiting_interrupt();
  if (rename(temp_file_path(out.temp_slot), out.final_path.c_str()) != 0) return false;
  if (commit_observer != nullptr) commit_observer(CommitPoint::after_rename);
  untrack_temp_file(out.temp_slot);
  out.temp_slot = -1;
  return true;
}

void observe_commits(void (*observer)(CommitPoint)) noexcept { commit_observer = observer; }

void abandon_output(OutputFile& out) noexcept {
  if (!out.through_temp_file()) return;
  unlink(temp_file_path(out.temp_slot));
  untrack_temp_file(out.temp_slot);
  out.temp_slot = -1;
}

}  // namespace recio
