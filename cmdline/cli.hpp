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

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// An app named `program`, with -h/--help and --version set, and
// `description` at the head of its help.
void set_conventions(CLI::App& app, const char* program, const std::string& description);

// Parses the words after the program name.  Returns -1 when the program is
// to run; otherwise the status to end with, having written the help, the
// version or the usage error.
int parse(CLI::App& app, int argc, const char* const* argv);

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
