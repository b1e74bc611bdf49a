// The one way the tests run a built program: as a child process, in a
// folder of the test's, with its input given and its output, error output
// and status collected (run, or run_process in support/process.hpp), or
// talked to while it runs: answers sent one at a time, its output
// watched, signals delivered at a chosen moment (Child).  Conditions can
// be set up before it starts: a closed, broken or full standard output, a
// file-size limit, an unprivileged user, signals ignored from the start,
// variables added to the environment.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

enum class StdoutKind {
  pipe,    // read by the test
  closed,  // the descriptor is closed when the program starts
  broken,  // a pipe whose reading end is already closed
  full,    // /dev/full: every write fails as on a full disk
};

struct Launch {
  std::vector<std::string> args{};
  std::filesystem::path dir{};  // the working folder
  StdoutKind out = StdoutKind::pipe;
  long max_file_size = -1;          // RLIMIT_FSIZE in bytes; -1 leaves it
  bool unprivileged = false;        // when started as root, run as "nobody"
  std::vector<int> ignored_signals{};  // ignored from the start (as nohup does)
  std::vector<std::string> extra_env{};  // NAME=value added to the environment
  bool merged_output = false;  // standard error into the pipe of standard output, in order
  bool process_group = false;  // the child leads a group of its own, killed with it
};

struct Ended {
  std::string out;  // standard output (and error, when merged)
  std::string err;
  int status = -1;       // exit status, or 128 + signal when killed by one
  int signal = 0;        // the signal that killed it, 0 if it exited
  bool hung = false;     // it did not end and had to be killed
};

// The user id that an unprivileged run takes when the tests run as root.
inline constexpr uid_t nobody_id = 65534;

// A child started with `unprivileged` by root runs a copy of its program
// kept in a folder that every user may enter, since the build folder may
// lie in one that only root may enter.

// Why a child started with `unprivileged` cannot run in `dir`: the tests
// do not run as root, or "nobody" cannot enter the folder (the temporary
// folder lies in one closed to other users).  Empty when it can.
std::string why_no_unprivileged_run(const std::filesystem::path& dir);

// Why a child started with `unprivileged` cannot show that it is refused
// the creation of a file in `read_only_dir` (a folder without write
// permission): permission bits do not bind a privileged user that cannot
// give up its privileges, and "nobody" may be unable to reach the folder.
// Empty when it can.
std::string why_permissions_cannot_be_tested(const std::filesystem::path& read_only_dir);

class Child {
 public:
  Child(const std::string& program, const Launch& launch);
  ~Child();  // a child still running is killed and reaped
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void send(const std::string& input);

  // Reads standard output until everything read so far holds `text`.
  // False when the output ends, or nothing comes for a long time.
  bool wait_for_output(const std::string& text);

  // Waits until the child has its own handler for `sig` and is blocked in
  // the system call numbered `nr` (as /proc shows them).  False when that
  // cannot be seen.
  bool wait_until_blocked_in(long nr, int sig);

  void signal(int sig);

  // Stops reading standard output: the child's next write to it fails as
  // on a pipe whose reader has gone.
  void close_output();

  // Gives the child `input` and closes its standard input, collects the
  // rest of the output, and reaps the child.  A child that does not end
  // within `limit_seconds` is killed.
  Ended finish(int limit_seconds = 30, std::string_view input = {});

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  pid_t kill_target_ = -1;  // the child, or its process group
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_text_;
  std::string err_text_;
  bool reaped_ = false;
};

// Starts `program`, gives it all of `input`, and waits for it to end; a
// run that does not end within `limit_seconds` is killed.
Ended run(const std::string& program, const Launch& launch, const std::string& input,
          int limit_seconds = 30);

// The names in a folder, sorted (hidden ones included).
std::vector<std::string> entries(const std::filesystem::path& dir);

// The names in a folder with the content of each file ("->" and the
// target for a link), to see that a run left everything as it was.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

}  // namespace testsupport
