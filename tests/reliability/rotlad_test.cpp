// rotlad run as a real process on hostile constants files and answers.  An
// earlier output file of the same name must always survive a run that does
// not complete.  (Write failures and interrupts at the prompts:
// dialogue_test.cpp, for linepop and rotlad alike.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue_programs.hpp"
#include "support/child_process.hpp"
#include "support/process.hpp"

using testsupport::Ended;
using testsupport::entries;
using testsupport::read_file;
using testsupport::write_file;

namespace {

const reliability::DialogueProgram& program = reliability::rotlad_program();
const std::string& rotlad = program.path;
const std::string all_prompts = program.all_prompts();
const std::string& constants = program.input;
const std::string answers = program.all_answers();
const std::string& earlier = program.earlier;
constexpr std::size_t big = 32 << 20;  // 32 MiB

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A run over the constants beside an earlier output file, in a fresh folder.
struct Folder : reliability::Folder {
  Folder() : reliability::Folder(program) {}
};

}  // namespace

// Hostile constants files and answers, each either read as the free-form
// rules say (the file written is then exactly that of the clean
// constants) or rejected with one line, the earlier file kept: status 1
// for a constants file refused for what it holds, 2 for an answer that
// cannot be used.  Sizes are tens of megabytes; CTest bounds the time.
TEST(RotladHostileInput, AcceptedOrRejectedAsTheRulesSay) {
  std::string reference;
  {
    Folder s;
    const Ended r = testsupport::run(rotlad, {.dir = s.dir.path()}, answers);
    ASSERT_EQ(r.status, 0) << r.err;
    reference = read_file(s.dir / "out.dat");
  }
  const std::string junk = std::string("\0\xff\xfe\x01\x80 x", 7);
  std::string junk_record;
  junk_record.reserve(big + junk.size());
  while (junk_record.size() < big) junk_record += junk;

  std::string shown_80;  // the first 60 bytes of a value of 0x80 bytes, as a message shows them
  for (int i = 0; i < 60; ++i) shown_80 += "\\x80";

  struct Case {
    const char* what;
    std::string constants;
    std::string input = answers;
    std::string err = "";  // empty: accepted
    int status = 1;        // when rejected: 1 for content refused, 2 for an answer that fails
  };
  const Case cases[] = {
      // Accepted.
      {"CRLF line ends", replaced(constants, "\n", "\r\n")},
      {"a million empty records between two values",
       replaced(constants, "c1, MHz\n", "c1, MHz\n" + std::string(1000000, '\n'))},
      {"32 MiB of blanks before a value",
       replaced(constants, "0.11011 ", std::string(big, ' ') + "0.11011 ")},
      {"32 MiB of NUL bytes and bytes that are not text after a value",
       replaced(constants, "c1, MHz\n", junk_record + "\n")},
      {"ends in the middle of its last record, after the last value",
       replaced(constants, "1.0E-5       c5, MHz\n", "1.0E-5")},
      // Rejected.
      {"an answer of 80 characters and then 32 MiB: a name cut short is not used", constants,
       "mol.const\nout.dat" + std::string(73, ' ') + junk_record + "\n",
       "rotlad: standard input:2: a file name may have at most 80 characters; this one has " +
           std::to_string(80 + junk_record.find_last_not_of(' ') + 1) + "\n", 2},
      {"a UTF-8 byte order mark before the first value", "\xef\xbb\xbf" + constants, answers,
       "rotlad: mol.const:1: cannot read \"\\xEF\\xBB\\xBF3\" as an integer\n"},
      {"a NUL byte inside a value",
       replaced(constants, "0.1835 ", std::string("0.18\0" "35 ", 8)), answers,
       "rotlad: mol.const:4: cannot read \"0.18\\x0035\" as a real number\n"},
      {"a first value of 100 bytes that are not text, shown cut in the message",
       std::string(100, '\x80') + constants.substr(1), answers,
       "rotlad: mol.const:1: cannot read \"" + shown_80 + "...\" as an integer\n"},
      {"a first value of 32 MiB of digits", std::string(big, '3') + constants.substr(1), answers,
       "rotlad: mol.const:1: a value of more than 4096 characters cannot be read\n"},
      {"old Mac line ends (a carriage return alone): one long record",
       replaced(constants, "\n", "\r"), answers,
       "rotlad: mol.const: unexpected end of file after record 1\n"},
      {"ends before its seventh value", replaced(constants, "1.0E-5       c5, MHz\n", ""),
       answers, "rotlad: mol.const: unexpected end of file after record 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder s;
    write_file(s.dir / "mol.const", c.constants);
    const Ended r = testsupport::run(rotlad, {.dir = s.dir.path()}, c.input, 3600);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, all_prompts);
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(read_file(s.dir / "out.dat") == reference)
          << "the file written differs from that of the clean constants";
    } else {
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(read_file(s.dir / "out.dat"), earlier);
    }
    EXPECT_EQ(entries(s.dir.path()), (std::vector<std::string>{"mol.const", "out.dat"}));
  }
}
