// rotlad run as a real process when things go wrong: an output file that
// cannot be written, an interrupt at a prompt, and hostile constants files
// and answers.  An earlier output file of the same name must always
// survive a run that does not complete.
#include <gtest/gtest.h>

#include <signal.h>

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

const std::string rotlad = ROTLAD_PATH;

const std::string prompts[] = {"  Molecular constants file ? \n", "  Output file ? \n"};
const std::string all_prompts = prompts[0] + prompts[1];

// Seven values, one a record, each followed by a comment that is not read.
const std::string constants =
    "3            highest J computed\n"    // 1
    "0.11011      dipole moment, debye\n"  // 2
    "57635.9      c1, MHz\n"               // 3
    "0.1835       c2, MHz\n"               // 4
    "0.0125       c3, MHz\n"               // 5
    "0.0011       c4, MHz\n"               // 6
    "1.0E-5       c5, MHz\n";              // 7

const std::string answers = "mol.const\nout.dat\n";
const std::string earlier = "an earlier transition data file\n";
constexpr std::size_t big = 32 << 20;  // 32 MiB

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A run over the constants beside an earlier output file, in a fresh folder.
struct Folder {
  Folder() {
    fs::permissions(dir.path(), fs::perms(0755));  // for an unprivileged run
    write_file(dir / "mol.const", constants);
    write_file(dir / "out.dat", earlier);
  }
  TempDir dir;
};

std::string signal_name(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

}  // namespace

// An output file that cannot be written, at its creation or part of the
// way through: one line naming it, status 2, and the folder as it was.
TEST(RotladWriteFailures, OneLineAndTheEarlierFileKept) {
  struct Case {
    const char* what;
    std::string output;  // the second answer
    Launch launch;
    std::string err;
    std::string out = all_prompts;
  };
  const Case cases[] = {
      {"a full disk", "out.dat", {.max_file_size = 100},
       "rotlad: cannot write \"out.dat\": File too large\n"},
      {"a full device", "/dev/full", {},
       "rotlad: cannot write \"/dev/full\": No space left on device\n"},
      {"a missing folder", "missing/out.dat", {},
       "rotlad: cannot create \"missing/out.dat\": No such file or directory\n"},
      {"standard output closed", "out.dat", {.out = StdoutKind::closed},
       "rotlad: cannot write standard output: Bad file descriptor\n", ""},
      {"standard output a pipe nobody reads", "out.dat", {.out = StdoutKind::broken},
       "rotlad: cannot write standard output: Broken pipe\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder s;
    const auto before = snapshot(s.dir.path());
    Launch launch = c.launch;
    launch.dir = s.dir.path();
    const Ended r = testsupport::run(rotlad, launch, "mol.const\n" + c.output + "\n");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

// An output file in a folder that may not be written is neither created
// nor replaced.  Run as an unprivileged user, since permission bits do
// not stop root.
TEST(RotladWriteFailures, ReadOnlyFolder) {
  Folder s;
  fs::create_directory(s.dir / "ro");
  write_file(s.dir / "ro" / "out.dat", earlier);
  fs::permissions(s.dir / "ro", fs::perms(0555));
  if (const std::string why = testsupport::why_permissions_cannot_be_tested(s.dir / "ro"); !why.empty())
    GTEST_SKIP() << why;
  const Ended r = testsupport::run(rotlad, {.dir = s.dir.path(), .unprivileged = true},
                                   "mol.const\nro/out.dat\n");
  EXPECT_EQ(r.err, "rotlad: cannot create \"ro/out.dat\": Permission denied\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(s.dir / "ro" / "out.dat"), earlier);
  EXPECT_EQ(entries(s.dir / "ro"), std::vector<std::string>{"out.dat"});
}

// An interrupt while rotlad waits at either prompt ends the run with 128 +
// the signal and a message, and creates or changes nothing.
TEST(RotladInterrupts, AtEachPromptNothingIsCreated) {
  struct Case {
    int answered;  // prompts answered before the interrupt
    int sig;
  };
  for (const Case c : {Case{0, SIGTERM}, Case{1, SIGINT}}) {
    SCOPED_TRACE(signal_name(c.sig));
    Folder s;
    const auto before = snapshot(s.dir.path());
    Child child(rotlad, {.dir = s.dir.path()});
    if (c.answered == 1) {
      ASSERT_TRUE(child.wait_for_output(prompts[0]));
      child.send("mol.const\n");
    }
    ASSERT_TRUE(child.wait_for_output(prompts[c.answered]));
    child.signal(c.sig);
    const Ended r = child.finish();
    EXPECT_EQ(r.err, "rotlad: interrupted (" + signal_name(c.sig) + ")\n");
    EXPECT_EQ(r.status, 128 + c.sig);
    EXPECT_EQ(snapshot(s.dir.path()), before);
  }
}

// Hostile constants files and answers, each either read as the free-form
// rules say (the file written is then exactly that of the clean
// constants) or rejected with one line and status 2, the earlier file
// kept.  Sizes are tens of megabytes; CTest bounds the time.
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
           std::to_string(80 + junk_record.find_last_not_of(' ') + 1) + "\n"},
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
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(read_file(s.dir / "out.dat"), earlier);
    }
    EXPECT_EQ(entries(s.dir.path()), (std::vector<std::string>{"mol.const", "out.dat"}));
  }
}
