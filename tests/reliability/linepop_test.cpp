// linepop run as a real process when things go wrong: a report that cannot
// be written, an interrupt at a prompt, and hostile data files and
// answers.  An earlier report of the same name must always survive a run
// that does not complete.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/build_config.hpp"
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

const std::string linepop = LINEPOP_PATH;

const std::string prompts[] = {
    "  Molecular transition data file ? \n",
    "  Excitation temperature ?\n",
    "  Output file ? \n",
};
const std::string all_prompts = prompts[0] + prompts[1] + prompts[2];

// A four-level rotor; the comments give the record numbers.
const std::string rotor =
    " Number of levels: \n"                      // 1
    " 4\n"                                       // 2
    " Level labels: \n"                          // 3
    "  J = 0\n"                                  // 4
    "  J = 1\n"                                  // 5
    "  J = 2\n"                                  // 6
    "  J = 3\n"                                  // 7
    " J+1  Level energy (K)   degeneracy : \n"   // 8
    " 1   0.00     1\n"                          // 9
    " 2  5.5321773  3\n"                         // 10
    " 3  16.59651  5\n"                          // 11
    " 4  33.19286  7\n"                          // 12
    " Ji+1   Jf+1   A(Ji-Jf) (s-1) \n"           // 13
    " 2   1   7.2031E-08 115.27120\n"            // 14
    " 3   2   6.9105E-07 230.53800\n"            // 15
    " 4   3   2.4985E-06 345.79599\n";           // 16

const std::string answers = "data.dat\n20\nreport.txt\n";
const std::string earlier = "an earlier report\n";
constexpr std::size_t big = 32 << 20;  // 32 MiB

// `text` with `from` replaced by `to` everywhere.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// `text` up to (not including) the first `mark`, and then `tail`.
std::string cut(const std::string& text, const std::string& mark, const std::string& tail = "") {
  const std::size_t at = text.find(mark);
  EXPECT_NE(at, std::string::npos) << mark;
  return text.substr(0, at) + tail;
}

// A run over the rotor beside an earlier report, in a fresh folder.
struct Folder {
  Folder() {
    fs::permissions(dir.path(), fs::perms(0755));  // for an unprivileged run
    write_file(dir / "data.dat", rotor);
    write_file(dir / "report.txt", earlier);
  }
  TempDir dir;
};

std::string signal_name(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

}  // namespace

// A report that cannot be written, at its creation or part of the way
// through: one line naming it, status 2, and the folder as it was.
TEST(LinepopWriteFailures, OneLineAndTheEarlierReportKept) {
  struct Case {
    const char* what;
    std::string report;  // the third answer
    Launch launch;
    std::string err;
    std::string out = all_prompts;
  };
  const Case cases[] = {
      {"a full disk", "report.txt", {.max_file_size = 100},
       "linepop: cannot write \"report.txt\": File too large\n"},
      {"a full device", "/dev/full", {},
       "linepop: cannot write \"/dev/full\": No space left on device\n"},
      {"a missing folder", "missing/report.txt", {},
       "linepop: cannot create \"missing/report.txt\": No such file or directory\n"},
      {"standard output closed", "report.txt", {.out = StdoutKind::closed},
       "linepop: cannot write standard output: Bad file descriptor\n", ""},
      {"standard output a pipe nobody reads", "report.txt", {.out = StdoutKind::broken},
       "linepop: cannot write standard output: Broken pipe\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder s;
    const auto before = snapshot(s.dir.path());
    Launch launch = c.launch;
    launch.dir = s.dir.path();
    const Ended r = testsupport::run(linepop, launch, "data.dat\n20\n" + c.report + "\n");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

namespace {

// A data file that fills the transition table: linepop warns on standard
// output after the last answer, so the warning is still to be written
// when the report is complete.
std::string full_table() {
  const int nlev = LINEPOP_MAXLEV;
  std::ostringstream s;
  s << " Number of levels: \n " << nlev << "\n Level labels: \n";
  for (int i = 1; i <= nlev; ++i) s << " L" << i << "\n";
  s << " J+1  Level energy (K)   degeneracy : \n";
  for (int i = 1; i <= nlev; ++i) s << " " << i << "  " << i << ".0  1\n";
  s << " Ji+1   Jf+1   A(Ji-Jf) (s-1) \n";
  for (int u = 2; u <= nlev; ++u)
    for (int l = 1; l < u; ++l) s << " " << u << "   " << l << "   1.0E-06\n";
  return s.str();
}

}  // namespace

// Standard output that fails once the report is complete (its reader goes
// after the last prompt, before the warning is written) fails the run, and
// the earlier report stays: standard output is written out before the
// report takes its name.
TEST(LinepopWriteFailures, StandardOutputFailingAtTheEndKeepsTheEarlierReport) {
  Folder s;
  write_file(s.dir / "full.dat", full_table());
  Child child(linepop, {.dir = s.dir.path()});
  child.send("full.dat\n20\n");
  ASSERT_TRUE(child.wait_for_output(all_prompts));
  child.close_output();
  child.send("report.txt\n");
  const Ended r = child.finish();
  EXPECT_EQ(r.err, "linepop: cannot write standard output: Broken pipe\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(s.dir / "report.txt"), earlier);
  EXPECT_EQ(entries(s.dir.path()), (std::vector<std::string>{"data.dat", "full.dat", "report.txt"}));
}

// A report in a folder that may not be written is neither created nor
// replaced.  Run as an unprivileged user, since permission bits do not
// stop root.
TEST(LinepopWriteFailures, ReadOnlyFolder) {
  Folder s;
  fs::create_directory(s.dir / "ro");
  write_file(s.dir / "ro" / "report.txt", earlier);
  fs::permissions(s.dir / "ro", fs::perms(0555));
  if (const std::string why = testsupport::why_permissions_cannot_be_tested(s.dir / "ro"); !why.empty())
    GTEST_SKIP() << why;
  const Ended r = testsupport::run(linepop, {.dir = s.dir.path(), .unprivileged = true},
                                   "data.dat\n20\nro/report.txt\n");
  EXPECT_EQ(r.err, "linepop: cannot create \"ro/report.txt\": Permission denied\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(s.dir / "ro" / "report.txt"), earlier);
  EXPECT_EQ(entries(s.dir / "ro"), std::vector<std::string>{"report.txt"});
}

// An interrupt while linepop waits at any of its prompts ends the run with
// 128 + the signal and a message, and creates or changes nothing: the
// report is only created once all three answers are in.
TEST(LinepopInterrupts, AtEachPromptNothingIsCreated) {
  struct Case {
    int answered;  // prompts answered before the interrupt
    int sig;
  };
  const std::string answer[] = {"data.dat\n", "20\n"};
  for (const Case c : {Case{0, SIGINT}, Case{1, SIGTERM}, Case{2, SIGHUP}}) {
    SCOPED_TRACE(signal_name(c.sig));
    Folder s;
    const auto before = snapshot(s.dir.path());
    Child child(linepop, {.dir = s.dir.path()});
    for (int i = 0; i < c.answered; ++i) {
      ASSERT_TRUE(child.wait_for_output(prompts[i]));
      child.send(answer[i]);
    }
    ASSERT_TRUE(child.wait_for_output(prompts[c.answered]));
    child.signal(c.sig);
    const Ended r = child.finish();
    EXPECT_EQ(r.err, "linepop: interrupted (" + signal_name(c.sig) + ")\n");
    EXPECT_EQ(r.status, 128 + c.sig);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

// Hostile data files and answers, each either read as the free-form rules
// say (the report is then exactly that of the clean rotor, or differs only
// where the input did) or rejected with one line and status 2, the earlier
// report kept.  Sizes are tens of megabytes; CTest bounds the time.
TEST(LinepopHostileInput, AcceptedOrRejectedAsTheRulesSay) {
  // The report of the clean rotor, to compare with.
  std::string reference;
  {
    Folder s;
    const Ended r = testsupport::run(linepop, {.dir = s.dir.path()}, answers);
    ASSERT_EQ(r.status, 0) << r.err;
    reference = read_file(s.dir / "report.txt");
    ASSERT_NE(reference.find("  J = 1 -  J = 0 "), std::string::npos) << reference;
  }
  const std::string junk = std::string("\0\xff\xfe\x01\x80 x", 7);
  auto repeated = [](const std::string& piece, std::size_t size) {
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    return s;
  };

  std::string shown_ff;  // the first 60 bytes of a value of 0xFF bytes, as a message shows them
  for (int i = 0; i < 60; ++i) shown_ff += "\\xFF";

  struct Case {
    const char* what;
    std::string data;
    std::string input = answers;
    std::string err = "";  // empty: accepted
    std::function<std::string(const std::string&)> report = [](const std::string& r) { return r; };
  };
  const Case cases[] = {
      // Accepted.
      {"CRLF line ends", replaced(rotor, "\n", "\r\n")},
      {"a title of 32 MiB holding NUL bytes and bytes that are not text",
       repeated(junk, big) + "\n" + rotor.substr(rotor.find('\n') + 1)},
      {"a million empty records before the level count",
       replaced(rotor, " Number of levels: \n", " Number of levels: \n" + std::string(1000000, '\n'))},
      {"32 MiB after the values of a level record",
       replaced(rotor, " 2  5.5321773  3\n", " 2  5.5321773  3 " + repeated(junk, big) + "\n")},
      {"ends in the middle of its last record, after the A coefficient",
       cut(rotor, " 345.79599\n")},
      {"a label of NUL and bytes that are not text: control characters show as blanks",
       replaced(rotor, "  J = 1\n", std::string("\0\xff\xfe\x01\x80\n", 6)), answers, "",
       [](const std::string& r) { return replaced(r, "  J = 1 ", " \xff\xfe \x80   "); }},
      {"an answer of 32 MiB: the name, then blanks", rotor,
       "data.dat" + std::string(big, ' ') + "\n20\nreport.txt\n"},
      {"a million empty records before the temperature", rotor,
       "data.dat\n" + std::string(1000000, '\n') + "20\nreport.txt\n"},
      // Rejected.
      {"a NUL byte inside a number",
       replaced(rotor, " 2  5.5321773  3\n", std::string(" 2  5.5\0" "321773  3\n", 18)), answers,
       "linepop: data.dat:10: cannot read \"5.5\\x00321773\" as a real number\n"},
      {"a number of 100 bytes that are not text, shown cut in the message",
       replaced(rotor, " 2  5.5321773  3\n", " 2  " + std::string(100, '\xff') + "  3\n"), answers,
       "linepop: data.dat:10: cannot read \"" + shown_ff + "...\" as a real number\n"},
      {"a NUL byte in the data file's name", rotor, std::string("data\0.dat\n20\nreport.txt\n", 24),
       "linepop: cannot open \"data\\x00.dat\": the name holds a NUL byte\n"},
      {"a level count of 32 MiB of digits",
       replaced(rotor, "\n 4\n", "\n " + std::string(big, '4') + "\n"), answers,
       "linepop: data.dat:2: a value of more than 4096 characters cannot be read\n"},
      {"a carriage return inside a record",
       replaced(rotor, " 2  5.5321773  3\n", " 2  5.5321773\r  3\n"), answers,
       "linepop: data.dat:10: cannot read \"5.5321773\\x0D\" as a real number\n"},
      {"old Mac line ends (a carriage return alone): one long record",
       replaced(rotor, "\n", "\r"), answers,
       "linepop: data.dat: unexpected end of file after record 1\n"},
      {"ends in the middle of a label", cut(rotor, " 1\n  J = 2\n"), answers,
       "linepop: data.dat: unexpected end of file after record 5\n"},
      {"ends in the middle of a level record", cut(rotor, "651  5\n"), answers,
       "linepop: data.dat:11: the record holds 2 of the 3 values to be read\n"},
      {"ends in the middle of a transition record", cut(rotor, "   2.4985E-06"), answers,
       "linepop: data.dat:16: the record holds 2 of the 3 values to be read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder s;
    write_file(s.dir / "data.dat", c.data);
    const Ended r = testsupport::run(linepop, {.dir = s.dir.path()}, c.input, 3600);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, all_prompts);
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(read_file(s.dir / "report.txt") == c.report(reference))
          << "the report differs from the expected one";
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(read_file(s.dir / "report.txt"), earlier);
    }
    EXPECT_EQ(entries(s.dir.path()), (std::vector<std::string>{"data.dat", "report.txt"}));
  }
}
