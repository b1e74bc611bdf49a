// Report names that lead back to the run's own files: the data file
// itself, which must not be replaced by the report, and the program's
// standard output, which the report joins in the order written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "linepop/tables.hpp"
#include "linepop_test_support.hpp"
#include "recio/record_io.hpp"

namespace linepop {
namespace {

namespace fs = std::filesystem;
using linepop_test::fixture;
using linepop_test::prompts;
using linepop_test::run_linepop;
using testsupport::read_file;
using testsupport::run_process;
using testsupport::TempDir;
using testsupport::write_file;

std::size_t entries(const TempDir& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), {}));
}

// However it is spelled, a report name that is the data file is refused
// before anything is written: the data file stays as it was.
TEST(ReportName, TheDataFileItselfIsRefused) {
  struct Case {
    const char* report;
    const char* shown;
  };
  const Case cases[] = {
      {"data.dat", "data.dat"},
      {"./data.dat", "./data.dat"},
      {"hard.dat", "hard.dat"},        // a second link to the same file
      {"sym.dat", "sym.dat"},          // a symbolic link to it
      {"sub/../data.dat", "sub/../data.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    TempDir dir;
    const std::string data = fixture("rotor.dat");
    write_file(dir / "data.dat", data);
    fs::create_hard_link(dir / "data.dat", dir / "hard.dat");
    fs::create_symlink("data.dat", dir / "sym.dat");
    fs::create_directory(dir / "sub");
    const auto run = run_linepop(dir, "data.dat", "20", c.report);
    EXPECT_EQ(run.out, prompts);
    EXPECT_EQ(run.err, std::string("linepop: cannot create \"") + c.shown +
                           "\": it is the file read as \"data.dat\"\n");
    EXPECT_EQ(run.status, recio::failure_status);
    EXPECT_EQ(read_file(dir / "data.dat"), data);
    EXPECT_EQ(entries(dir), 4u);  // nothing left beside them
  }
}

// A data file of `nlev` levels and `ntrans` transitions (all pairs in
// turn), and no transitions header when `forgotten`.
std::string data_file(int nlev, int ntrans, bool forgotten = false) {
  std::ostringstream s;
  s << " Number of levels: \n " << nlev << "\n Level labels: \n";
  for (int i = 1; i <= nlev; ++i) s << " L" << i << "\n";
  s << " J+1  Level energy (K)   degeneracy : \n";
  for (int i = 1; i <= nlev; ++i) s << " " << i << "  " << i - 1 << ".0  1\n";
  if (!forgotten) s << " Ji+1   Jf+1   A(Ji-Jf) (s-1) \n";
  int written = 0;
  for (int u = 2; u <= nlev && written < ntrans; ++u)
    for (int l = 1; l < u && written < ntrans; ++l, ++written)
      s << " " << u << "   " << l << "   1.0E-06\n";
  return s.str();
}

// A report named after the program's own standard output (/dev/stdout,
// /dev/fd/1, or the file that standard output is) is written through it:
// nothing there is truncated, and the prompts, the messages on standard
// output, the warnings on standard error (when it goes to the same place)
// and the report's records come in the order written.
TEST(ReportName, StandardOutputIsWrittenThroughInOrder) {
  const std::string capacity = "  Warning: may have too many transitions in file\n"
                               "  Maximum number is  " + std::to_string(MAXTRANS) + "\n";
  const std::string header_warning =
      "linepop: data.dat:" + std::to_string(2 * MAXLEV + 5) +
      ": warning: this line reads as a transition, but the transitions header is expected "
      "here; it is skipped as the header\n";
  struct Case {
    const char* what;
    const char* redirect;  // of the shell that runs linepop
    const char* report;    // the answer
    bool forgotten;        // the transitions header is missing
    std::string before;    // the log before the run
    std::string messages;  // after the prompts, before the report
  };
  const Case cases[] = {
      {"appended to, through /dev/stdout", ">> log", "/dev/stdout", false, "earlier\n", capacity},
      {"created, through /dev/fd/1", "> log", "/dev/fd/1", false, "", capacity},
      {"by the file's own name", "> log", "log", false, "", capacity},
      {"a warning on standard error in its place", "> log 2>&1", "/dev/stdout", true, "",
       header_warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string data = data_file(MAXLEV, MAXTRANS, c.forgotten);
    write_file(dir / "data.dat", data);
    // The report as an ordinary file gets it.
    const auto plain = run_linepop(dir, "data.dat", "20", "plain.txt");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string report = read_file(dir / "plain.txt");
    if (!c.before.empty()) write_file(dir / "log", c.before);

    const std::string command = std::string("exec '") + LINEPOP_PATH + "' " + c.redirect;
    const auto run = run_process("/bin/sh", std::string("data.dat\n20\n") + c.report + "\n",
                                 dir.path(), 20, {"-c", command});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "log"), c.before + prompts + c.messages + report);
  }
}

}  // namespace
}  // namespace linepop
