// Output files, write failures and interrupts of the record I/O library,
// seen from outside through the probe program:
//
//   recio_probe write FILE N   N records to FILE
//   recio_probe wait FILE      one record to FILE, "  waiting" on standard
//                              output, then a line read from standard input
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/process.hpp"

namespace fs = std::filesystem;
using testsupport::Child;
using testsupport::Ended;
using testsupport::entries;
using testsupport::Launch;
using testsupport::StdoutKind;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

namespace {

const std::string probe = RECIO_PROBE;
const std::string earlier = "an earlier report\n";
const std::string three_records = "  line 1\n  line 2\n  line 3\n";

using Names = std::vector<std::string>;

Ended run_probe(Launch launch) { return Child(probe, launch).finish(); }
Ended run_probe_as(const std::string& program, Launch launch) {
  return Child(program, launch).finish();
}

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

mode_t current_umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return std::to_string(sig);
  }
}

}  // namespace

// Every kind of name the records may go to.  A regular file or a new name
// is replaced or created whole, keeping an existing file's permissions
// (never its set-user-ID, set-group-ID or sticky bit); a
// symbolic link keeps pointing where it did and the file it names is
// replaced, with no temporary file left beside either; devices and the
// process's own standard output are written directly.
TEST(RecioOutputFiles, EveryKindOfNameGetsTheRecords) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setup;
    const char* name;  // given to the probe
    std::string out;   // expected on standard output
    std::function<void(const fs::path&)> check;
    Names left;  // the folder's entries afterwards
  };
  const mode_t new_mode = 0666 & ~current_umask();
  const Case cases[] = {
      {"a new name", [](const fs::path&) {}, "out.txt", "",
       [&](const fs::path& d) {
         EXPECT_EQ(read_file(d / "out.txt"), three_records);
         EXPECT_EQ(mode_of(d / "out.txt"), new_mode);
       },
       {"out.txt"}},
      {"a regular file, longer than what replaces it",
       [](const fs::path& d) {
         write_file(d / "out.txt", std::string(10000, 'x') + "\n");
         fs::permissions(d / "out.txt", fs::perms(0640));
       },
       "out.txt", "",
       [](const fs::path& d) {
         EXPECT_EQ(read_file(d / "out.txt"), three_records);
         EXPECT_EQ(mode_of(d / "out.txt"), 0640u);
       },
       {"out.txt"}},
      {"a file with the set-user-ID, set-group-ID and sticky bits (another user's, as root)",
       [](const fs::path& d) {
         write_file(d / "out.txt", earlier);
         if (geteuid() == 0) {
           ASSERT_EQ(chown((d / "out.txt").c_str(), testsupport::nobody_id, testsupport::nobody_id), 0);
         }
         fs::permissions(d / "out.txt", fs::perms(07777));
       },
       "out.txt", "",
       [](const fs::path& d) {
         EXPECT_EQ(read_file(d / "out.txt"), three_records);
         EXPECT_EQ(mode_of(d / "out.txt"), 0777u);
       },
       {"out.txt"}},
      {"a symbolic link into another folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         write_file(d / "sub" / "target.txt", earlier);
         fs::permissions(d / "sub" / "target.txt", fs::perms(0600));
         fs::create_symlink("sub/target.txt", d / "link.txt");
       },
       "link.txt", "",
       [](const fs::path& d) {
         EXPECT_EQ(fs::read_symlink(d / "link.txt"), "sub/target.txt");
         EXPECT_EQ(read_file(d / "sub" / "target.txt"), three_records);
         EXPECT_EQ(mode_of(d / "sub" / "target.txt"), 0600u);
         EXPECT_EQ(entries(d / "sub"), Names{"target.txt"});
       },
       {"link.txt", "sub"}},
      {"a chain of two links, the last one dangling",
       [](const fs::path& d) {
         fs::create_symlink("second", d / "first");
         fs::create_symlink("made.txt", d / "second");
       },
       "first", "",
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "first")));
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "second")));
         EXPECT_EQ(read_file(d / "made.txt"), three_records);
       },
       {"first", "made.txt", "second"}},
      {"a link to a folder before the last part, then \"..\" (the link's target's parent)",
       [](const fs::path& d) {
         fs::create_directories(d / "sub" / "inner");
         fs::create_symlink("sub/inner", d / "dirlink");
       },
       "dirlink/../out.txt", "",
       [](const fs::path& d) {
         EXPECT_EQ(read_file(d / "sub" / "out.txt"), three_records);
         EXPECT_EQ(entries(d / "sub"), (Names{"inner", "out.txt"}));
       },
       {"dirlink", "sub"}},
      {"/dev/null", [](const fs::path&) {}, "/dev/null", "", [](const fs::path&) {}, {}},
      {"/dev/stdout", [](const fs::path&) {}, "/dev/stdout", three_records,
       [](const fs::path&) {}, {}},
      {"/dev/fd/1", [](const fs::path&) {}, "/dev/fd/1", three_records, [](const fs::path&) {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setup(dir.path());
    const Ended r = run_probe({.args = {"write", c.name, "3"}, .dir = dir.path()});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    c.check(dir.path());
    EXPECT_EQ(entries(dir.path()), c.left);
  }
}

// A symbolic link in a folder that anyone may write but where only an
// entry's owner may remove it (sticky, as /tmp) is followed only when it
// belongs to the user or to the folder's owner: another user's link there
// is refused, whatever it names, as the kernel's protected-symlinks rule
// refuses it.  Links in other folders are followed.  The rule holds for
// every link met on the way, the last part of the name (shared/report, a
// link to a file) or one before it (shared/dir/target.txt, dir a link to
// a folder).  Run as root and as "nobody", since links and folders of
// other owners need root to be made.
TEST(RecioOutputFiles, ALinkInASharedFolderIsFollowedOnlyWhenTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "links and folders of other owners can only be made by root";
  constexpr uid_t root = 0, nobody = testsupport::nobody_id, other = 54321;
  struct Case {
    const char* what;
    bool as_nobody;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  };
  const Case cases[] = {
      {"root; nobody's link in root's sticky world-writable folder", false, 01777, root, nobody, false},
      {"root; its own link there", false, 01777, root, root, true},
      {"root; nobody's link in nobody's sticky world-writable folder", false, 01777, nobody, nobody,
       true},
      {"root; nobody's link in a world-writable folder, not sticky", false, 0777, root, nobody, true},
      {"root; nobody's link in a sticky folder only root may write", false, 01755, root, nobody, true},
      {"nobody; another user's link in root's sticky world-writable folder", true, 01777, root, other,
       false},
      {"nobody; root's link there, the folder's owner's", true, 01777, root, root, true},
      {"nobody; its own link there", true, 01777, root, nobody, true},
  };
  struct Way {
    const char* what;
    const char* link_target;  // the link shared/<link_name>
    const char* link_name;
    const char* output;       // the name given to the probe
  };
  const Way ways[] = {
      {"the last part of the name", "../private/target.txt", "report", "shared/report"},
      {"a folder before the last part", "../private", "dir", "shared/dir/target.txt"},
  };
  std::string no_nobody;
  for (const Case& c : cases) {
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(c.what) + "; " + w.what);
      TempDir dir;
      fs::permissions(dir.path(), fs::perms(0755));
      if (c.as_nobody) {
        no_nobody = testsupport::why_no_unprivileged_run(dir.path());
        if (!no_nobody.empty()) continue;
      }
      // The link leads to a file that the user may replace.
      fs::create_directory(dir / "private");
      fs::permissions(dir / "private", fs::perms(0777));
      write_file(dir / "private" / "target.txt", earlier);
      fs::permissions(dir / "private" / "target.txt", fs::perms(0666));
      fs::create_directory(dir / "shared");
      fs::create_symlink(w.link_target, dir / "shared" / w.link_name);
      ASSERT_EQ(lchown((dir / "shared" / w.link_name).c_str(), c.link_owner, c.link_owner), 0);
      ASSERT_EQ(chown((dir / "shared").c_str(), c.folder_owner, c.folder_owner), 0);
      fs::permissions(dir / "shared", fs::perms(c.folder_mode));

      const Ended r = run_probe(
          {.args = {"write", w.output, "3"}, .dir = dir.path(), .unprivileged = c.as_nobody});
      if (c.followed) {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(dir / "private" / "target.txt"), three_records);
      } else {
        EXPECT_EQ(r.err, "recio_probe: cannot create \"" + std::string(w.output) +
                             "\": Permission denied\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(read_file(dir / "private" / "target.txt"), earlier);
      }
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "shared" / w.link_name)));
      EXPECT_EQ(entries(dir / "shared"), Names{w.link_name});
      EXPECT_EQ(entries(dir / "private"), Names{"target.txt"});
    }
  }
  if (!no_nobody.empty()) GTEST_SKIP() << "the cases as nobody were not run: " << no_nobody;
}

// A FIFO is opened as it stands: the records go through it to its reader
// and nothing is created beside it.
TEST(RecioOutputFiles, AFifoIsWrittenDirectly) {
  TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened before the probe starts, so that its opening does not wait.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const Ended r = run_probe({.args = {"write", "fifo", "3"}, .dir = dir.path()});
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  close(reader);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(got, three_records);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(dir.path()), Names{"fifo"});
}

// A write that fails, wherever it fails, gives one line naming what could
// not be written, exit status 2, and leaves the earlier file as it was
// with no temporary file beside it.
TEST(RecioWriteFailures, OneLineAndTheEarlierFileKept) {
  struct Case {
    const char* what;
    Launch launch;
    std::string err;
  };
  const Case cases[] = {
      {"a full device", {.args = {"write", "/dev/full", "3"}},
       "recio_probe: cannot write \"/dev/full\": No space left on device\n"},
      // A file-size limit fails a write as a full disk does, once part of
      // the records has reached the temporary file.
      {"a full disk, after 4 KiB", {.args = {"write", "out.txt", "20000"}, .max_file_size = 4096},
       "recio_probe: cannot write \"out.txt\": File too large\n"},
      {"a link that leads to itself", {.args = {"write", "loop.txt/out.txt", "3"}},
       "recio_probe: cannot create \"loop.txt/out.txt\": Too many levels of symbolic links\n"},
      {"a name ending in a slash", {.args = {"write", "out.txt/", "3"}},
       "recio_probe: cannot create \"out.txt/\": Is a directory\n"},
      {"standard output closed", {.args = {"wait", "out.txt"}, .out = StdoutKind::closed},
       "recio_probe: cannot write standard output: Bad file descriptor\n"},
      {"standard output a pipe nobody reads", {.args = {"wait", "out.txt"}, .out = StdoutKind::broken},
       "recio_probe: cannot write standard output: Broken pipe\n"},
      // Standard output still holds a line when the file is complete: it
      // is written before the file takes its name, so that its failure
      // leaves the earlier file.
      {"standard output a full device, written at the close",
       {.args = {"tell", "out.txt", "3"}, .out = StdoutKind::full},
       "recio_probe: cannot write standard output: No space left on device\n"},
      {"standard output closed, written at the close",
       {.args = {"tell", "out.txt", "3"}, .out = StdoutKind::closed},
       "recio_probe: cannot write standard output: Bad file descriptor\n"},
      {"standard output a pipe nobody reads, written at the close",
       {.args = {"tell", "out.txt", "3"}, .out = StdoutKind::broken},
       "recio_probe: cannot write standard output: Broken pipe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "out.txt", earlier);
    fs::create_symlink("loop.txt", dir / "loop.txt");
    Launch launch = c.launch;
    launch.dir = dir.path();
    const Ended r = run_probe(launch);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "out.txt"), earlier);
    EXPECT_EQ(entries(dir.path()), (Names{"loop.txt", "out.txt"}));
  }
}

// A filter that asked for it ends quietly when standard output's reader
// has gone (prog ... | head): no line on standard error, status 128 +
// SIGPIPE, as a filter ended by the signal, and an output file not yet
// complete removed.  Other write failures keep their line and status 2.
TEST(RecioWriteFailures, ABrokenPipeEndsQuietlyWhenAsked) {
  struct Case {
    const char* what;
    Launch launch;
    std::string err;
    int status;
  };
  const Case cases[] = {
      {"at the first write", {.args = {"quiet", "wait", "out.txt"}, .out = StdoutKind::broken},
       "", 128 + SIGPIPE},
      {"at the close", {.args = {"quiet", "tell", "out.txt", "3"}, .out = StdoutKind::broken},
       "", 128 + SIGPIPE},
      {"a full device is still a failure",
       {.args = {"quiet", "tell", "out.txt", "3"}, .out = StdoutKind::full},
       "recio_probe: cannot write standard output: No space left on device\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "out.txt", earlier);
    Launch launch = c.launch;
    launch.dir = dir.path();
    const Ended r = run_probe(launch);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(read_file(dir / "out.txt"), earlier);
    EXPECT_EQ(entries(dir.path()), (Names{"out.txt"}));
  }
}

// A folder that may not be written, and a file that may not be written
// in a folder that may: the file is neither created nor replaced.  Run as
// an unprivileged user, since permission bits do not stop root.
TEST(RecioWriteFailures, PermissionsAreRespected) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  fs::create_directory(dir / "ro");
  write_file(dir / "ro" / "out.txt", earlier);
  fs::permissions(dir / "ro" / "out.txt", fs::perms(0666));
  fs::permissions(dir / "ro", fs::perms(0555));
  fs::create_directory(dir / "open");
  fs::permissions(dir / "open", fs::perms(0777));
  write_file(dir / "open" / "locked.txt", earlier);
  fs::permissions(dir / "open" / "locked.txt", fs::perms(0444));
  if (const std::string why = testsupport::why_permissions_cannot_be_tested(dir / "ro"); !why.empty())
    GTEST_SKIP() << why;

  struct Case {
    const char* name;
    std::string err;
  };
  const Case cases[] = {
      {"ro/out.txt", "recio_probe: cannot create \"ro/out.txt\": Permission denied\n"},
      {"ro/new.txt", "recio_probe: cannot create \"ro/new.txt\": Permission denied\n"},
      {"open/locked.txt", "recio_probe: cannot create \"open/locked.txt\": Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ended r =
        run_probe({.args = {"write", c.name, "3"}, .dir = dir.path(), .unprivileged = true});
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 2);
  }
  EXPECT_EQ(read_file(dir / "ro" / "out.txt"), earlier);
  EXPECT_EQ(read_file(dir / "open" / "locked.txt"), earlier);
  EXPECT_EQ(entries(dir / "ro"), Names{"out.txt"});
  EXPECT_EQ(entries(dir / "open"), Names{"locked.txt"});
}

// An interrupt while a temporary file is open removes it, says so, and
// ends with 128 + the signal; an earlier file, also one reached through a
// link, is left as it was.
TEST(RecioInterrupts, RemoveTheTemporaryFileAndLeaveTheEarlierOne) {
  struct Case {
    int sig;
    const char* name;
    std::function<void(const fs::path&)> setup;
  };
  const Case cases[] = {
      {SIGINT, "out.txt", [](const fs::path& d) { write_file(d / "out.txt", earlier); }},
      {SIGTERM, "new.txt", [](const fs::path&) {}},
      {SIGHUP, "link.txt",
       [](const fs::path& d) {
         write_file(d / "out.txt", earlier);
         fs::create_symlink("out.txt", d / "link.txt");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(signal_name(c.sig));
    TempDir dir;
    c.setup(dir.path());
    const Names before = entries(dir.path());
    Child child(probe, {.args = {"wait", c.name}, .dir = dir.path()});
    ASSERT_TRUE(child.wait_for_output("  waiting\n"));
    // The temporary file is there while the probe waits.
    EXPECT_EQ(entries(dir.path()).size(), before.size() + 1);
    child.signal(c.sig);
    const Ended r = child.finish();
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.err, "recio_probe: interrupted (" + signal_name(c.sig) + ")\n");
    EXPECT_EQ(r.status, 128 + c.sig);
    EXPECT_EQ(entries(dir.path()), before);
    if (fs::exists(dir / "out.txt")) {
      EXPECT_EQ(read_file(dir / "out.txt"), earlier);
    }
  }
}

// An interrupt and the commit of an output file never contradict each
// other.  One that comes before the rename ends the run with the earlier
// file as it was.  One that comes during or after the rename is too late
// for that file, now complete: a run that then ends does so with status 0;
// a run that goes on is ended by the interrupt at its next step (the next
// file is not created).
TEST(RecioInterrupts, AtTheCommitTheStatusAgreesWithTheFile) {
  struct Case {
    const char* when;
    std::vector<std::string> then;  // a file opened after the commit
    int status;
    std::string err;
    std::string file;
  };
  const std::string interrupted = "recio_probe: interrupted (SIGTERM)\n";
  const Case cases[] = {
      {"before", {}, 143, interrupted, earlier},
      {"after", {}, 0, "", "  committed\n"},
      {"after", {"next.txt"}, 143, interrupted, "  committed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + (c.then.empty() ? "" : ", then " + c.then[0]));
    TempDir dir;
    write_file(dir / "out.txt", earlier);
    Launch launch{.args = {"commit", "out.txt", c.when}, .dir = dir.path()};
    launch.args.insert(launch.args.end(), c.then.begin(), c.then.end());
    const Ended r = run_probe(launch);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(read_file(dir / "out.txt"), c.file);
    EXPECT_EQ(entries(dir.path()), Names{"out.txt"});
  }
}

// Opening a FIFO waits for a reader; an interrupt still ends that wait.
TEST(RecioInterrupts, EndAWaitForAFifoReader) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  Child child(probe, {.args = {"write", "fifo", "3"}, .dir = dir.path()});
  if (!child.wait_until_blocked_in(SYS_openat, SIGINT))
    GTEST_SKIP() << "cannot see where the probe waits (/proc/PID/syscall)";
  child.signal(SIGINT);
  const Ended r = child.finish(10);
  EXPECT_FALSE(r.hung) << "the interrupt was held off while the FIFO was being opened";
  EXPECT_EQ(r.err, "recio_probe: interrupted (SIGINT)\n");
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(entries(dir.path()), Names{"fifo"});
}

// A signal ignored when the program starts (nohup ignores SIGHUP) stays
// ignored: the run goes on and completes.
TEST(RecioInterrupts, ASignalIgnoredFromTheStartStaysIgnored) {
  TempDir dir;
  Child child(probe, {.args = {"wait", "out.txt"}, .dir = dir.path(), .ignored_signals = {SIGHUP}});
  ASSERT_TRUE(child.wait_for_output("  waiting\n"));
  child.signal(SIGHUP);
  child.send("go on\n");
  const Ended r = child.finish();
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir / "out.txt"), "  started\n");
  EXPECT_EQ(entries(dir.path()), Names{"out.txt"});
}

// A fault is not an interrupt: the process is killed by it as usual (no
// clean-up, no message), and the earlier file, never replaced, is intact.
TEST(RecioInterrupts, FaultsKeepTheirDefaultAction) {
  TempDir dir;
  write_file(dir / "out.txt", earlier);
  // Under the address sanitizer a fault is otherwise reported by it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options =
      "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":handle_segv=0";
  Child child(probe,
              {.args = {"wait", "out.txt"}, .dir = dir.path(), .extra_env = {asan_options}});
  ASSERT_TRUE(child.wait_for_output("  waiting\n"));
  child.signal(SIGSEGV);
  const Ended r = child.finish();
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_EQ(r.err.find("interrupted"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir / "out.txt"), earlier);
}

namespace {

// The probe's "bytes" content: 0, 1, ... 255, 0, 1, ... with no newline.
std::string byte_pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xff);
  return s;
}

// Runs `command` through the shell in `dir`, for the redirections of
// standard input and output to files; PROBE in it is the probe.
Ended run_shell(const fs::path& dir, std::string command) {
  for (std::size_t at; (at = command.find("PROBE")) != std::string::npos;)
    command.replace(at, 5, "'" + probe + "'");
  return run_probe_as("/bin/sh", {.args = {"-c", command}, .dir = dir});
}

}  // namespace

// A whole file made in memory (write_file) is written as a unit's file
// is: byte for byte, through a temporary file that takes the name when
// complete, keeping an existing file's permissions, through a link to the
// file it names, through standard output when the name is its file; "-"
// is a name like any other.  A failure is one line, status 2, and leaves
// the earlier file as it was with nothing beside it.
TEST(RecioWholeFiles, WrittenAsAUnitsFileIs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setup;
    Launch launch;
    std::string err;
    std::function<void(const fs::path&, const Ended&)> check;
    Names left;
  };
  const mode_t new_mode = 0666 & ~current_umask();
  const std::string big = byte_pattern(70000);  // beyond one write buffer
  const Case cases[] = {
      {"a new name", [](const fs::path&) {}, {.args = {"bytes", "out.bin", "70000"}}, "",
       [&](const fs::path& d, const Ended&) {
         EXPECT_EQ(read_file(d / "out.bin"), big);
         EXPECT_EQ(mode_of(d / "out.bin"), new_mode);
       },
       {"out.bin"}},
      {"a regular file, its permissions kept",
       [](const fs::path& d) {
         write_file(d / "out.bin", std::string(100000, 'x'));
         fs::permissions(d / "out.bin", fs::perms(0640));
       },
       {.args = {"bytes", "out.bin", "300"}}, "",
       [](const fs::path& d, const Ended&) {
         EXPECT_EQ(read_file(d / "out.bin"), byte_pattern(300));
         EXPECT_EQ(mode_of(d / "out.bin"), 0640u);
       },
       {"out.bin"}},
      {"\"-\" names a file", [](const fs::path&) {}, {.args = {"bytes", "-", "3"}}, "",
       [](const fs::path& d, const Ended& r) {
         EXPECT_EQ(read_file(d / "-"), byte_pattern(3));
         EXPECT_EQ(r.out, "");
       },
       {"-"}},
      {"a symbolic link",
       [](const fs::path& d) {
         write_file(d / "target.bin", earlier);
         fs::create_symlink("target.bin", d / "link.bin");
       },
       {.args = {"bytes", "link.bin", "300"}}, "",
       [](const fs::path& d, const Ended&) {
         EXPECT_EQ(read_file(d / "target.bin"), byte_pattern(300));
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "link.bin")));
       },
       {"link.bin", "target.bin"}},
      {"/dev/stdout", [](const fs::path&) {}, {.args = {"bytes", "/dev/stdout", "300"}}, "",
       [](const fs::path&, const Ended& r) { EXPECT_EQ(r.out, byte_pattern(300)); }, {}},
      {"a full device", [](const fs::path&) {}, {.args = {"bytes", "/dev/full", "3"}},
       "recio_probe: cannot write \"/dev/full\": No space left on device\n",
       [](const fs::path&, const Ended&) {}, {}},
      {"a full disk, after 4 KiB",
       [](const fs::path& d) { write_file(d / "out.bin", earlier); },
       {.args = {"bytes", "out.bin", "70000"}, .max_file_size = 4096},
       "recio_probe: cannot write \"out.bin\": File too large\n",
       [](const fs::path& d, const Ended&) { EXPECT_EQ(read_file(d / "out.bin"), earlier); },
       {"out.bin"}},
      {"a missing folder", [](const fs::path&) {}, {.args = {"bytes", "nowhere/out.bin", "3"}},
       "recio_probe: cannot create \"nowhere/out.bin\": No such file or directory\n",
       [](const fs::path&, const Ended&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setup(dir.path());
    Launch launch = c.launch;
    launch.dir = dir.path();
    const Ended r = run_probe(launch);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 2);
    c.check(dir.path(), r);
    EXPECT_EQ(entries(dir.path()), c.left);
  }
}

// No output lands in a file the run has read, however it is reached: by
// its name or another one, as a whole file or a unit's, through standard
// input or standard output when they are regular files.  The run ends
// with one line and status 2 before anything is written: standard output
// that is a file read ends it as soon as that file is read.  Standard
// input counts only once it is read; a terminal or pipe for both streams
// is normal use (the other tests run so).
TEST(RecioFilesRead, NoOutputLandsInAFileRead) {
  struct Case {
    const char* command;  // run by the shell in the folder, which holds in.txt
    std::string err;
    std::string out_txt = "";  // out.txt afterwards ("" for none)
    std::string in_after = "2.5\n";  // in.txt afterwards
  };
  const std::string in_txt = "2.5\n";
  const Case cases[] = {
      {"PROBE copy in.txt in.txt",
       "recio_probe: cannot create \"in.txt\": it is the file read as \"in.txt\"\n"},
      {"ln -s in.txt link && PROBE copy in.txt link",
       "recio_probe: cannot create \"link\": it is the file read as \"in.txt\"\n"},
      {"PROBE copy - in.txt < in.txt",
       "recio_probe: cannot create \"in.txt\": it is the file read as standard input\n"},
      {"PROBE read in.txt d >> in.txt",
       "recio_probe: cannot write standard output: it is the file read as \"in.txt\"\n"},
      {"PROBE stdin d < in.txt >> in.txt",
       "recio_probe: cannot write standard output: it is the file read as standard input\n"},
      {"PROBE copy in.txt out.txt >> in.txt",
       "recio_probe: cannot write standard output: it is the file read as \"in.txt\"\n"},
      // Other files, and standard input not read, are no matter.
      {"PROBE copy - out.txt < in.txt", "", "2.5"},
      {"PROBE copy in.txt /dev/stdout >> out.txt", "", "2.5"},
      {"PROBE stdin d < in.txt >> out.txt", "", " 2.5\n"},
      {"PROBE write in.txt 1 < in.txt > out.txt", "", "", "  line 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    write_file(dir / "in.txt", in_txt);
    const Ended r = run_shell(dir.path(), c.command);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "in.txt"), c.in_after);
    if (!c.out_txt.empty()) {
      EXPECT_EQ(read_file(dir / "out.txt"), c.out_txt);
    }
  }
}
