// linepop and rotlad, the two programs of a dialogue, when their output
// cannot be written or an interrupt comes at a prompt: one table of cases
// run over both programs.  An earlier output file of the same name must
// always survive a run that does not complete.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue_programs.hpp"
#include "support/child_process.hpp"
#include "support/process.hpp"

namespace fs = std::filesystem;
using reliability::DialogueProgram;
using reliability::Folder;
using testsupport::Child;
using testsupport::Ended;
using testsupport::entries;
using testsupport::Launch;
using testsupport::read_file;
using testsupport::snapshot;
using testsupport::StdoutKind;
using testsupport::write_file;

namespace {

const DialogueProgram* const programs[] = {&reliability::linepop_program(),
                                           &reliability::rotlad_program()};

std::string signal_name(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

}  // namespace

// An output file that cannot be written, at its creation or part of the
// way through: one line naming it, status 2, and the folder as it was.
TEST(DialogueWriteFailures, OneLineAndTheEarlierFileKept) {
  struct Case {
    const char* what;
    std::string output;  // the last answer; empty: the program's own output name
    Launch launch;
    std::string err;     // after "<program>: "; <out> stands for the output name
    bool prompts_shown = true;
  };
  const Case cases[] = {
      {"a full disk", "", {.max_file_size = 100}, "cannot write \"<out>\": File too large\n"},
      {"a full device", "/dev/full", {}, "cannot write \"<out>\": No space left on device\n"},
      {"a missing folder", "missing/<out>", {},
       "cannot create \"<out>\": No such file or directory\n"},
      {"standard output closed", "", {.out = StdoutKind::closed},
       "cannot write standard output: Bad file descriptor\n", false},
      {"standard output a pipe nobody reads", "", {.out = StdoutKind::broken},
       "cannot write standard output: Broken pipe\n", false},
  };
  for (const DialogueProgram* p : programs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(p->name + ": " + c.what);
      std::string output = c.output.empty() ? p->output_name() : c.output;
      if (const auto at = output.find("<out>"); at != std::string::npos)
        output.replace(at, 5, p->output_name());
      std::string err = p->name + ": " + c.err;
      if (const auto at = err.find("<out>"); at != std::string::npos) err.replace(at, 5, output);
      Folder s(*p);
      const auto before = snapshot(s.dir.path());
      Launch launch = c.launch;
      launch.dir = s.dir.path();
      const Ended r = testsupport::run(p->path, launch, p->answers_with_output(output));
      EXPECT_EQ(r.err, err);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, c.prompts_shown ? p->all_prompts() : "");
      EXPECT_EQ(snapshot(s.dir.path()), before);
    }
  }
}

// The answers come from a file, or the questions go to one: neither may
// be a file the run reads.  An answers file named as the output is
// refused before it is replaced; questions appended to the file the
// program reads end the run once it opens that file (the questions that
// came before it was named are in it already: the shell opened it for
// them).  One line, status 2, the output file as it was.
TEST(DialogueFilesRead, NoOutputGoesIntoAFileRead) {
  for (const DialogueProgram* p : programs) {
    struct Case {
      const char* what;
      std::string answers;   // the file answers.txt
      std::string command;   // after the program, run by the shell
      std::string err;       // after "<program>: "
      std::string out;       // on standard output
      std::string input;     // the file read, afterwards
      std::string answers_after;
    };
    const std::string named_itself = p->answers_with_output("answers.txt");
    const Case cases[] = {
        {"the answers named as the output", named_itself, " < answers.txt",
         "cannot create \"answers.txt\": it is the file read as standard input\n",
         p->all_prompts(), p->input, named_itself},
        {"the questions appended to the file read", p->all_answers(),
         " < answers.txt >> " + p->input_name,
         "cannot write standard output: it is the file read as \"" + p->input_name + "\"\n", "",
         p->input + p->all_prompts(), p->all_answers()},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(p->name + ": " + c.what);
      Folder s(*p);
      write_file(s.dir / "answers.txt", c.answers);
      const Ended r = testsupport::run(
          "/bin/sh", {.args = {"-c", "exec '" + p->path + "'" + c.command}, .dir = s.dir.path()}, "");
      EXPECT_EQ(r.err, p->name + ": " + c.err);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(read_file(s.dir / p->input_name), c.input);
      EXPECT_EQ(read_file(s.dir / "answers.txt"), c.answers_after);
      EXPECT_EQ(read_file(s.dir / p->output_name()), p->earlier);
    }
  }
}

// An output file in a folder that may not be written is neither created
// nor replaced.  Run as an unprivileged user, since permission bits do
// not stop root.
TEST(DialogueWriteFailures, ReadOnlyFolder) {
  for (const DialogueProgram* p : programs) {
    SCOPED_TRACE(p->name);
    Folder s(*p);
    fs::create_directory(s.dir / "ro");
    write_file(s.dir / "ro" / p->output_name(), p->earlier);
    fs::permissions(s.dir / "ro", fs::perms(0555));
    if (const std::string why = testsupport::why_permissions_cannot_be_tested(s.dir / "ro");
        !why.empty())
      GTEST_SKIP() << why;
    const std::string output = "ro/" + p->output_name();
    const Ended r = testsupport::run(p->path, {.dir = s.dir.path(), .unprivileged = true},
                                     p->answers_with_output(output));
    EXPECT_EQ(r.err, p->name + ": cannot create \"" + output + "\": Permission denied\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(read_file(s.dir / "ro" / p->output_name()), p->earlier);
    EXPECT_EQ(entries(s.dir / "ro"), std::vector<std::string>{p->output_name()});
  }
}

// An interrupt while the program waits at any of its prompts ends the run
// with 128 + the signal and a message, and creates or changes nothing:
// the output file is only created once all the answers are in.
TEST(DialogueInterrupts, AtEachPromptNothingIsCreated) {
  for (const DialogueProgram* p : programs) {
    for (std::size_t answered = 0; answered < p->prompts.size(); ++answered) {
      for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(p->name + ", " + std::to_string(answered) + " answered, " + signal_name(sig));
        Folder s(*p);
        const auto before = snapshot(s.dir.path());
        Child child(p->path, {.dir = s.dir.path()});
        for (std::size_t i = 0; i < answered; ++i) {
          ASSERT_TRUE(child.wait_for_output(p->prompts[i]));
          child.send(p->answers[i] + "\n");
        }
        ASSERT_TRUE(child.wait_for_output(p->prompts[answered]));
        child.signal(sig);
        const Ended r = child.finish();
        EXPECT_EQ(r.err, p->name + ": interrupted (" + signal_name(sig) + ")\n");
        EXPECT_EQ(r.status, 128 + sig);
        EXPECT_EQ(snapshot(s.dir.path()), before);
      }
    }
  }
}
