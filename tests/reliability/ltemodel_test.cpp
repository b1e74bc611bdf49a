// ltemodel run as a real process when things go wrong: an output that
// cannot be written, and an interrupt.  An earlier output file of the
// same name must survive a run that does not complete.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/process.hpp"

namespace fs = std::filesystem;
using testsupport::Child;
using testsupport::Ended;
using testsupport::entries;
using testsupport::Launch;
using testsupport::snapshot;
using testsupport::StdoutKind;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

namespace {

const std::string ltemodel = LTEMODEL_PATH;

const std::string two_levels =
    "two levels\n 2\n labels\n lower\n upper\n levels\n 1 0.0 1\n 2 10.0 3\n transitions\n"
    " 2 1 1e-5\n";
const std::string earlier = "an earlier output\n";

struct Folder {
  Folder() {
    write_file(dir / "data.dat", two_levels);
    write_file(dir / "out.csv", earlier);
  }
  TempDir dir;
};

}  // namespace

// An output that cannot be written, at its creation or part of the way
// through (a grid of 18,000 rows is well past the size limit and the
// buffers): one line naming it, status 2, and the folder as it was.
TEST(LtemodelWriteFailures, OneLineAndTheEarlierOutputKept) {
  struct Case {
    const char* what;
    std::string out;  // the -o value, or empty for standard output
    Launch launch;
    std::string err;
    int status = 2;
  };
  const Case cases[] = {
      {"a full disk", "out.csv", {.max_file_size = 1000},
       "ltemodel: cannot write \"out.csv\": File too large\n"},
      {"a full device", "/dev/full", {},
       "ltemodel: cannot write \"/dev/full\": No space left on device\n"},
      {"a missing folder", "missing/out.csv", {},
       "ltemodel: cannot create \"missing/out.csv\": No such file or directory\n"},
      {"standard output closed", "", {.out = StdoutKind::closed},
       "ltemodel: cannot write standard output: Bad file descriptor\n"},
      // A filter whose reader has gone ends quietly, as one ended by
      // SIGPIPE does.
      {"standard output a pipe nobody reads", "", {.out = StdoutKind::broken}, "", 128 + SIGPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder s;
    const auto before = snapshot(s.dir.path());
    Launch launch = c.launch;
    launch.dir = s.dir.path();
    // About 18,000 rows at 1 K, where the upper level, 10 K up, holds
    // too few molecules for a note about the partition function.
    launch.args = {"-T", "1", "-N", "1e10:1e20:x1.00125", "--csv", "data.dat"};
    if (!c.out.empty()) launch.args.insert(launch.args.end(), {"-o", c.out});
    const Ended r = testsupport::run(ltemodel, launch, "");
    // The small file's level sum is cut off at the highest temperatures:
    // the warning that says so comes first and is not the point here.
    std::string err = r.err;
    while (err.rfind("ltemodel: warning: ", 0) == 0) err.erase(0, err.find('\n') + 1);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

// Waiting for a FIFO's reader, an interrupt ends the run with 128 + the
// signal and a message, and leaves nothing behind.
TEST(LtemodelInterrupts, WhileWaitingForAReader) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    Folder s;
    ASSERT_EQ(mkfifo((s.dir / "fifo").c_str(), 0600), 0);
    const auto before = snapshot(s.dir.path());
    Child child(ltemodel, {.args = {"-T", "20", "-o", "fifo", "data.dat"}, .dir = s.dir.path()});
    if (!child.wait_until_blocked_in(SYS_openat, sig))
      GTEST_SKIP() << "cannot see where ltemodel waits (/proc/PID/syscall)";
    child.signal(sig);
    const Ended r = child.finish(10);
    EXPECT_FALSE(r.hung);
    const std::string name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
    EXPECT_EQ(r.err, "ltemodel: interrupted (" + name + ")\n");
    EXPECT_EQ(r.status, 128 + sig);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

// Labels that other programs read.  A label that a spreadsheet would run
// as a formula (=, +, -, @ first) is written with a leading ' inside
// quotes, which a CSV reader gives back as ' and the label; a label cut
// at its tenth byte is never cut inside a UTF-8 character.  Python's csv
// module, reading the file as strict UTF-8, is the judge.
TEST(LtemodelHostileInput, CsvLabelsAreTextForEveryReader) {
  const std::vector<std::string> labels = {"=1+1", "+x", "-y", "@SUM(A1)", "plain",
                                           "   J = 0 \xc3\xa4"};
  std::string data = " labels that are not text\n 6\n labels\n";
  for (const std::string& l : labels) {
    data += l;
    data += '\n';
  }
  // Each level above the next, and a line from each to the next.
  data += " levels\n 1 60 1\n 2 50 1\n 3 40 1\n 4 30 1\n 5 20 1\n 6 10 1\n";
  data += " transitions\n 1 2 1e-5\n 2 3 1e-5\n 3 4 1e-5\n 4 5 1e-5\n 5 6 1e-5\n";
  TempDir dir;
  write_file(dir / "labels.dat", data);
  const Ended r = testsupport::run(
      ltemodel, {.args = {"--csv", "-T", "20", "-o", "out.csv", "labels.dat"}, .dir = dir.path()}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  const Ended py = testsupport::run(
      "/usr/bin/env",
      {.args = {"python3", "-c",
                "import csv, sys\n"
                "for row in csv.DictReader(open('out.csv', encoding='utf-8', newline='')):\n"
                "    sys.stdout.write(row['label'] + '\\n')\n"},
       .dir = dir.path()},
      "");
  if (py.status == 127) GTEST_SKIP() << "python3 is not installed";
  ASSERT_EQ(py.status, 0) << py.err;
  EXPECT_EQ(py.out,
            "'=1+1 - +x\n"
            "'+x - -y\n"
            "'-y - @SUM(A1)\n"
            "'@SUM(A1) - plain\n"
            "plain - J = 0\n");
  EXPECT_NE(read_file(dir / "out.csv").find(",\"'=1+1 - +x\","), std::string::npos);
}
