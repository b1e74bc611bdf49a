// linepop and rotlad as the reliability tests see them: programs that ask
// their questions on the terminal, read one file and write one.  Each
// comes with its prompts, the file it reads, the answers of a good run,
// and an earlier output file that no run may harm.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace reliability {

struct DialogueProgram {
  std::string name;
  std::string path;                  // the built program
  std::vector<std::string> prompts;  // as standard output shows them, in order
  std::string input_name;            // the file it reads
  std::string input;                 // that file's content
  // The answers, one a prompt; the last names the output file.
  std::vector<std::string> answers;
  std::string earlier;  // what the output file held before the run

  std::string all_prompts() const {
    std::string s;
    for (const std::string& p : prompts) s += p;
    return s;
  }
  const std::string& output_name() const { return answers.back(); }
  // Every answer, each on its line, with `output` as the last.
  std::string answers_with_output(const std::string& output) const {
    std::string s;
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) s += answers[i] + "\n";
    return s + output + "\n";
  }
  std::string all_answers() const { return answers_with_output(output_name()); }
};

#ifdef LINEPOP_PATH
inline const DialogueProgram& linepop_program() {
  static const DialogueProgram p{
      "linepop",
      LINEPOP_PATH,
      {"  Molecular transition data file ? \n", "  Excitation temperature ?\n",
       "  Output file ? \n"},
      "data.dat",
      // A four-level rotor; the comments give the record numbers.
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
      " 4   3   2.4985E-06 345.79599\n",           // 16
      {"data.dat", "20", "report.txt"},
      "an earlier report\n"};
  return p;
}
#endif

#ifdef ROTLAD_PATH
inline const DialogueProgram& rotlad_program() {
  static const DialogueProgram p{
      "rotlad",
      ROTLAD_PATH,
      {"  Molecular constants file ? \n", "  Output file ? \n"},
      "mol.const",
      // Seven values, one a record, each followed by a comment that is
      // not read.
      "3            highest J computed\n"    // 1
      "0.11011      dipole moment, debye\n"  // 2
      "57635.9      c1, MHz\n"               // 3
      "0.1835       c2, MHz\n"               // 4
      "0.0125       c3, MHz\n"               // 5
      "0.0011       c4, MHz\n"               // 6
      "1.0E-5       c5, MHz\n",              // 7
      {"mol.const", "out.dat"},
      "an earlier transition data file\n"};
  return p;
}
#endif

// A fresh folder holding the program's input file and the earlier output
// file, open to an unprivileged run.
struct Folder {
  explicit Folder(const DialogueProgram& p) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    testsupport::write_file(dir / p.input_name, p.input);
    testsupport::write_file(dir / p.output_name(), p.earlier);
  }
  testsupport::TempDir dir;
};

}  // namespace reliability
