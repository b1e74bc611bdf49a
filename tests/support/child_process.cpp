/*
 * Starts a program as a child process with chosen arguments, environment, streams, limits and
 * user, and collects what it writes and how it ends. The Child constructor forks and keeps the
 * parent's pipe ends; the waiting and sending methods then work on the running child, and finish()
 * gives the last input, reads both outputs to their end and reaps it. Output gathers in the same
 * two strings throughout, so finish() also returns what an earlier wait has read. The destructor
 * kills a child that was never reaped. Two probes use short-lived forks to tell whether tests with
 * an unprivileged user can run here.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/process.hpp"

extern char** environ;

namespace testsupport {

namespace {

// How long a child may stay silent before the test gives up on it.  Only
// a guard against leaving a stuck process behind; CTest bounds the test.
constexpr int silence_limit_seconds = 30;

// The monotonic clock keeps the deadlines right when the system time is changed during a test.
double now_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void make_pipe(int fds[2]) {
  // Close-on-exec drops both ends in the started program; the copies that dup2 places on
  // descriptors 0 to 2 lack the flag and stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// Gives up root for the unprivileged user.  Runs in the child.
bool drop_privileges() {
  if (geteuid() != 0) return true;
  // The order matters: clearing the groups and changing the group id need root, which setuid gives
  // up for good.
  return setgroups(0, nullptr) == 0 && setgid(nobody_id) == 0 && setuid(nobody_id) == 0;
}

// Runs `check` in a child process that has given up root, and returns its
// status: 2 when root could not be given up.
template <typename Check>
int in_unprivileged_child(Check check) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // _exit skips the exit handlers and buffered output that the fork copied from the test runner.
  if (pid == 0) _exit(drop_privileges() ? check() : 2);
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 3;
}

// What a status of in_unprivileged_child other than 0 says about `dir`.
std::string unprivileged_failure(int status, const std::filesystem::path& dir) {
  switch (status) {
    case 4:
      return "user nobody cannot enter " + dir.string() +
             " (the temporary folder lies in a folder closed to other users: set TMPDIR to one"
             " that is open)";
    case 1: return "permission bits do not stop this user, and it cannot run as another";
    case 2: return "root could not become user nobody";
    default: return "user nobody could not be tried in " + dir.string();
  }
}

// A copy of `program` that user "nobody" may run, in a folder that every
// user may enter, made once per program and removed when the tests end.
std::string reachable_copy(const std::string& program) {
  static testsupport::TempDir folder;
  static std::map<std::string, std::string> copies;
  // The new entry is already counted in copies.size() below, so the first program goes into folder
  // "1" and the second into "2"; programs with equal file names stay apart.
  auto [at, made] = copies.try_emplace(program);
  if (made) {
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path copy = folder / std::to_string(copies.size()) / fs::path(program).filename();
    fs::create_directory(copy.parent_path());
    fs::permissions(copy.parent_path(), fs::perms(0755));
    fs::copy_file(program, copy);
    fs::permissions(copy, fs::perms(0755));
    at->second = copy.string();
  }
  return at->second;
}

// Reads what is available on `fd` into `sink`; false at the end.
bool drain(int fd, std::string& sink) {
  char buf[65536];
  for (;;) {
    // One successful read ends the call, because a second could block once the data that poll
    // reported is taken. Only an interrupted read is repeated; end of file and other errors both
    // return false, and the callers then close the descriptor.
    const ssize_t r = read(fd, buf, sizeof buf);
    if (r > 0) {
      sink.append(buf, static_cast<std::size_t>(r));
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

std::string why_no_unprivileged_run(const std::filesystem::path& dir) {
  if (geteuid() != 0) return "the tests do not run as root, so they cannot run as another user";
  const std::string path = dir.string();
  // For a directory, X_OK is the right to enter it. access() judges by the real user id, which
  // setuid changes along with the effective one when called by root.
  const int status = in_unprivileged_child([&] { return access(path.c_str(), X_OK) == 0 ? 0 : 4; });
  return status == 0 ? "" : unprivileged_failure(status, dir);
}

std::string why_permissions_cannot_be_tested(const std::filesystem::path& read_only_dir) {
  const std::string folder = read_only_dir.string();
  const std::string probe = (read_only_dir / "probe").string();
  const int status = in_unprivileged_child([&] {
    if (access(folder.c_str(), X_OK) != 0) return 4;
    // O_EXCL makes sure that success means a new file was created, which shows that the folder's
    // permission bits do not hold this user back. The probe is then removed and the status is 1.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      unlink(probe.c_str());
      return 1;
    }
    // Only EACCES shows the permission bits at work; another error leaves the question open.
    return errno == EACCES ? 0 : 3;
  });
  return status == 0 ? "" : unprivileged_failure(status, read_only_dir);
}

Child::Child(const std::string& program, const Launch& launch) {
  // Everything the child needs is prepared before the fork.
  const std::string executable =
      launch.unprivileged && geteuid() == 0 ? reachable_copy(program) : program;
  // The program sees its original path as argument 0 even when the reachable copy is what gets
  // executed.
  std::vector<std::string> arg_strings{program};
  arg_strings.insert(arg_strings.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  // These pointers lead into arg_strings, which must not change before execve.
  for (std::string& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    // A variable that the launch sets anew is left out here.
    const std::string entry = *e;
    const std::size_t eq = entry.find('=');
    const auto same_name = [&](const std::string& x) {
      // The comparison includes the '=', so a new "A=1" displaces "A=2" but leaves "AB=2" alone.
      return x.compare(0, eq + 1, entry, 0, eq + 1) == 0;
    };
    if (eq == std::string::npos ||
        std::none_of(launch.extra_env.begin(), launch.extra_env.end(), same_name))
      env_strings.push_back(entry);
  }
  env_strings.insert(env_strings.end(), launch.extra_env.begin(), launch.extra_env.end());
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dir = launch.dir.string();

  // A descriptor of -1 marks a pipe that was not made; the closing code and the reading loops skip
  // it.
  int in[2], out[2] = {-1, -1}, err[2] = {-1, -1};
  make_pipe(in);
  if (!launch.merged_output) make_pipe(err);
  if (launch.out == StdoutKind::pipe || launch.out == StdoutKind::broken) make_pipe(out);
  if (launch.out == StdoutKind::broken) {
    // No process may hold the reading end, not even for a moment.
    close(out[0]);
    out[0] = -1;
  }

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ > 0 && launch.process_group) setpgid(pid_, pid_);  // as the child does, whoever is first
  if (pid_ == 0) {
    if (launch.process_group) setpgid(0, 0);
    dup2(in[0], 0);
    if (launch.out == StdoutKind::closed) {
      close(1);
    } else if (launch.out == StdoutKind::full) {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0) _exit(123);
      dup2(full, 1);
    } else {
      dup2(out[1], 1);
    }
    // Standard output must be in place by now, since merged output copies descriptor 1.
    dup2(launch.merged_output ? 1 : err[1], 2);
    // Start from the default handling of every signal concerned, whatever
    // the test runner had, then ignore those the launch names.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGSEGV})
      ::signal(sig, SIG_DFL);
    // Ignored signals stay ignored across execve, so the program starts with them that way.
    for (int sig : launch.ignored_signals) ::signal(sig, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    // The blocked-signal mask is also inherited through fork and execve; a signal blocked in the
    // test runner would otherwise never be delivered.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (launch.max_file_size >= 0) {
      // Writing past this limit raises SIGXFSZ, or fails with EFBIG if that signal is ignored.
      const rlimit fsize{static_cast<rlim_t>(launch.max_file_size),
                         static_cast<rlim_t>(launch.max_file_size)};
      if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) _exit(124);
    }
    // Root is given up before chdir, so entering the folder is subject to the unprivileged user's
    // rights.
    if (launch.unprivileged && !drop_privileges()) _exit(125);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(executable.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent must close the child's ends: while it held a writing end itself, its reads would
  // never see end of file.
  close(in[0]);
  if (err[1] >= 0) close(err[1]);
  if (out[1] >= 0) close(out[1]);
  // A negative number makes kill() reach the whole process group, including processes the child
  // has started. signal() still goes to the child alone.
  kill_target_ = launch.process_group ? -pid_ : pid_;
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  ::signal(SIGPIPE, SIG_IGN);  // a child that ends early must not end the test
}

Child::~Child() {
  for (int fd : {in_, out_, err_})
    if (fd >= 0) close(fd);
  // A reaped process number may be reused by the system, so it must not be signalled again.
  if (!reaped_ && pid_ > 0) {
    kill(kill_target_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Child::send(const std::string& input) {
  std::size_t done = 0;
  while (done < input.size() && in_ >= 0) {
    const ssize_t w = write(in_, input.data() + done, input.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;  // the child no longer reads
    done += static_cast<std::size_t>(w);
  }
}

bool Child::wait_for_output(const std::string& text) {
  // Each arrival on standard output renews the deadline, so the limit is on silence and not on the
  // total time. Standard error does not renew it, but is read as well so that the child cannot
  // stall on a full pipe.
  double deadline = now_seconds() + silence_limit_seconds;
  while (out_text_.find(text) == std::string::npos) {
    if (out_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const int nfds = err_ >= 0 ? 2 : 1;
    const double left = deadline - now_seconds();
    if (left <= 0) return false;
    // The cast cuts off fractions, so one millisecond is added: 0.4 ms left waits 1 ms instead of
    // polling with no wait.
    if (poll(fds, static_cast<nfds_t>(nfds), static_cast<int>(left * 1000) + 1) < 0 && errno != EINTR) return false;
    if (fds[0].revents != 0) {
      if (!drain(out_, out_text_)) {
        close(out_);
        out_ = -1;
      }
      deadline = now_seconds() + silence_limit_seconds;
    }
    if (nfds == 2 && fds[1].revents != 0 && !drain(err_, err_text_)) {
      close(err_);
      err_ = -1;
    }
  }
  return true;
}

bool Child::wait_until_blocked_in(long nr, int sig) {
  const std::string proc = "/proc/" + std::to_string(pid_);
  const double deadline = now_seconds() + silence_limit_seconds;
  while (now_seconds() < deadline) {
    std::ifstream status(proc + "/status");
    std::ifstream syscall(proc + "/syscall");
    if (!status || !syscall) return false;
    unsigned long long caught = 0;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigCgt:")) caught = std::stoull(line.substr(7), nullptr, 16);
    std::string current;
    syscall >> current;
    // Signal number n is bit n - 1 of the mask, so SIGINT (2) is tested as 0x2. Both conditions
    // are needed: the handler is installed and the process is waiting in system call nr.
    if ((caught >> (sig - 1) & 1) != 0 && current == std::to_string(nr)) return true;
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

void Child::signal(int sig) { kill(pid_, sig); }

void Child::close_output() {
  if (out_ >= 0) close(out_);
  out_ = -1;
}

Ended Child::finish(int limit_seconds, std::string_view input) {
  // The input goes in as the child takes it, while its output is read, so
  // that neither side waits on the other whatever their sizes.
  if (in_ >= 0 && input.empty()) {
    close(in_);
    in_ = -1;
  }
  // A blocking write of more than the pipe holds would stop the reading of output, and both sides
  // could then wait forever.
  if (in_ >= 0) fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
  Ended result;
  const double deadline = now_seconds() + limit_seconds;
  // The loop runs until both outputs end, so a process that inherited one can prolong it after the
  // child itself has exited.
  while (out_ >= 0 || err_ >= 0) {
    pollfd fds[3];
    int* owners[3];
    int n = 0;
    for (int* fd : {&out_, &err_, &in_}) {
      if (*fd < 0) continue;
      // Closed descriptors are left out of the poll, so owners records which member each slot
      // belongs to and lets it be set to -1 on closing.
      owners[n] = fd;
      fds[n++] = {*fd, static_cast<short>(fd == &in_ ? POLLOUT : POLLIN), 0};
    }
    const double left = deadline - now_seconds();
    if (left <= 0) {
      // The output read so far is kept, and the waitpid below collects the killed child.
      kill(kill_target_, SIGKILL);
      result.hung = true;
      break;
    }
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left * 1000) + 1) < 0 && errno != EINTR)
      break;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (owners[i] == &in_) {
        const ssize_t w = write(in_, input.data(), input.size());
        if (w > 0) input.remove_prefix(static_cast<std::size_t>(w));
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) {
          close(in_);  // all given, or the child no longer reads
          in_ = -1;
        }
      } else if (!drain(*owners[i], owners[i] == &out_ ? out_text_ : err_text_)) {
        close(*owners[i]);
        *owners[i] = -1;
      }
    }
  }
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  int st = 0;
  waitpid(pid_, &st, 0);
  reaped_ = true;
  if (WIFEXITED(st)) {
    result.status = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    result.signal = WTERMSIG(st);
    // This follows the shell's convention: a child ended by SIGKILL (9) gets status 137.
    result.status = 128 + result.signal;
  }
  result.out = out_text_;
  result.err = err_text_;
  return result;
}

Ended run(const std::string& program, const Launch& launch, const std::string& input,
          int limit_seconds) {
  Child child(program, launch);
  return child.finish(limit_seconds, input);
}

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string& content = files[e.path().filename().string()];
    // Links are tested first because is_regular_file follows them. Subfolders are not entered and
    // appear with empty content.
    if (e.is_symlink()) {
      content = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

}  // namespace testsupport
