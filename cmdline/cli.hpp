// The command line of the line-modelling programs (ltemodel, ltespec,
// rotdiag): CLI11 with the house conventions.
//
//   -h, --help   the help on standard output, status 0
//   --version    "PROG (rotlines) VERSION", status 0
//   a usage error: one line on standard error,
//                "PROG: what. Try 'PROG --help'.", status 2
//
// Numbers are read with number.hpp's one grammar: "20K", "0x10", "inf"
// and blanks are refused.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// CLI11 is a large header: only the files that build a command line
// include it; the others see the two names this one needs.
namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cmdline {

// An app named `program`, with -h/--help and --version set, and
// `description` at the head of its help.
void set_conventions(CLI::App& app, const char* program, const std::string& description);

// What the command line asks for.
struct Parsed {
  enum class Kind { run, help, version, usage_error };
  Kind kind = Kind::run;
  std::string text;  // the help, the version line, or the usage error's sentence
};

// Parses the words after the program name.  --help and --version win
// over everything else.  Writes nothing.
Parsed parse(CLI::App& app, std::span<const char* const> args);

// Writes what `parsed` asks to stop with (help or version on standard
// output, a usage error as usage_error does) and returns the status: 0,
// or 2 for a usage error or an output that cannot be written.  Not to be
// called for Kind::run.
int answer(const char* program, const Parsed& parsed);

// What a number option accepts.
enum class Range { any, non_negative, positive };

// An option taking one number into `target`.
CLI::Option* add_number(CLI::App& app, const std::string& names, double& target,
                        const std::string& description, Range range);

// An option taking a list of numbers into `target`, appended to at each
// use: items separated by commas, each a number or a range START:END:STEP
// (linear) or START:END:xFACTOR (a factor per step); see value_list.hpp.
CLI::Option* add_number_list(CLI::App& app, const std::string& names, std::vector<double>& target,
                             const std::string& description, Range range);

// A usage error raised from a program's own checks after parsing (two
// options that exclude each other, say): "PROG: what. Try 'PROG --help'."
// on standard error; returns 2.
int usage_error(const char* program, std::string_view what);

}  // namespace cmdline
