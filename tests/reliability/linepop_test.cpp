// linepop run as a real process when things go wrong: standard output
// failing once the report is complete, and hostile data files and
// answers.  An earlier report of the same name must always survive a run
// that does not complete.  (Write failures and interrupts at the prompts:
// dialogue_test.cpp, for linepop and rotlad alike.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "dialogue_programs.hpp"
#include "support/child_process.hpp"
#include "support/process.hpp"

using testsupport::Child;
using testsupport::Ended;
using testsupport::entries;
using testsupport::read_file;
using testsupport::write_file;

namespace {

const reliability::DialogueProgram& program = reliability::linepop_program();
const std::string& linepop = program.path;
const std::string all_prompts = program.all_prompts();
const std::string& rotor = program.input;
const std::string answers = program.all_answers();
const std::string& earlier = program.earlier;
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
struct Folder : reliability::Folder {
  Folder() : reliability::Folder(program) {}
};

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

// Hostile data files and answers, each either read as the free-form rules
// say (the report is then exactly that of the clean rotor, or differs only
// where the input did) or rejected with one line, the earlier report kept:
// status 1 for a data file refused for what it holds, 2 for an answer
// that names no file that can be opened.  Sizes are tens of megabytes;
// CTest bounds the time.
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
    int status = 1;  // when rejected: 1 for content refused, 2 for an answer that fails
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
       "linepop: cannot open \"data\\x00.dat\": the name holds a NUL byte\n",
       [](const std::string& r) { return r; }, 2},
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
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(read_file(s.dir / "report.txt"), earlier);
    }
    EXPECT_EQ(entries(s.dir.path()), (std::vector<std::string>{"data.dat", "report.txt"}));
  }
}
