// Number options through CLI11 with the house conventions
// (cmdline::add_number, add_number_list, parse): values in every form,
// one grammar, -0 taken as 0, and a usage error that names the option and
// the value.
#include "cmdline/cli.hpp"

#include <CLI/CLI.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cmdline/number.hpp"

namespace {

// The options registered in the constructor write into list and one of the same object during
// parse, so each test builds its own App and reads those members afterwards.
struct App {
  CLI::App app;
  std::vector<double> list;
  // Starts away from 0, so the 0.0 expected after "-w -0" can only come from the parse.
  double one = 1.0;
  App() {
    cmdline::set_conventions(app, "prog", "A test.");
    cmdline::add_number_list(app, "-T,--tex", list, "a list", cmdline::Range::positive);
    cmdline::add_number(app, "-w,--width", one, "one", cmdline::Range::non_negative);
  }
  cmdline::Parsed parse(std::vector<const char*> args) { return cmdline::parse(app, args); }
};

TEST(NumberOptions, ValuesInEveryForm) {
  App a;
  // Repeated -T and --tex append in command-line order: 20, then 30 and 40, then 1:3:1 as 1, 2, 3,
  // then 1e2:1e3:x10 as 100, 1000.
  const cmdline::Parsed p = a.parse({"-T20", "--tex", "30,40", "--tex=1:3:1", "-T", "1e2:1e3:x10",
                                     "--width=2.5"});
  ASSERT_EQ(p.kind, cmdline::Parsed::Kind::run) << p.text;
  EXPECT_EQ(a.list, (std::vector<double>{20, 30, 40, 1, 2, 3, 100, 1000}));
  EXPECT_EQ(a.one, 2.5);
}

TEST(NumberOptions, MinusZeroIsZero) {
  App a;
  ASSERT_EQ(a.parse({"-w", "-0"}).kind, cmdline::Parsed::Kind::run);
  EXPECT_EQ(a.one, 0.0);
  // -0.0 == 0.0 holds, so only the sign bit shows that the minus was dropped.
  EXPECT_FALSE(std::signbit(a.one));
  // The -T of App refuses 0, so the list case needs an option that admits it.
  CLI::App app;
  std::vector<double> n;
  cmdline::set_conventions(app, "prog", "A test.");
  cmdline::add_number_list(app, "-N", n, "a list", cmdline::Range::non_negative);
  ASSERT_EQ(cmdline::parse(app, std::vector<const char*>{"-N", "-0,-0.0,0"}).kind,
            cmdline::Parsed::Kind::run);
  // An empty list would pass the loop below without checking anything.
  ASSERT_EQ(n.size(), 3u);
  for (const double v : n) EXPECT_FALSE(std::signbit(v));
}

// A usage error is one sentence naming what was wrong; CLI11's own words
// may change, so only that is checked.
TEST(NumberOptions, UsageErrorsNameTheOptionAndTheValue) {
  // The options are given by their short names, yet the message must carry the long one.
  // 1:1e9:0.001 would give about 1e12 values, far over the limit.
  const struct {
    std::vector<const char*> args;
    std::vector<const char*> named;
  } cases[] = {
      {{"-T", "abc"}, {"--tex", "\"abc\" is not a number"}},
      {{"-T", "20K"}, {"--tex", "\"20K\" is not a number"}},
      {{"-T", "0"}, {"--tex", "every value must be above 0"}},
      {{"-T", "1:1e9:0.001"}, {"--tex", "too many values (at most 1000000)"}},
      {{"-w", "-1"}, {"--width", "-1"}},
      {{"-w", "inf"}, {"--width", "inf"}},
      {{"-T"}, {"--tex"}},
      {{"-x"}, {"-x"}},
      {{"stray"}, {"stray"}},
  };
  for (const auto& c : cases) {
    App a;
    const cmdline::Parsed p = a.parse(c.args);
    EXPECT_EQ(p.kind, cmdline::Parsed::Kind::usage_error) << c.args.front();
    // Not even a trailing newline is allowed in the text.
    EXPECT_EQ(p.text.find('\n'), std::string::npos) << p.text;
    for (const char* word : c.named) EXPECT_NE(p.text.find(word), std::string::npos) << p.text;
  }
}

TEST(NumberOptions, HelpAndVersionWin) {
  App a;
  EXPECT_EQ(a.parse({"--bogus", "--help"}).kind, cmdline::Parsed::Kind::help);
  App b;
  EXPECT_EQ(b.parse({"-h"}).kind, cmdline::Parsed::Kind::help);
  App c;
  const cmdline::Parsed v = c.parse({"--version", "x", "-T", "abc"});
  EXPECT_EQ(v.kind, cmdline::Parsed::Kind::version);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // version itself open.
  EXPECT_EQ(v.text.rfind("prog (rotlines) ", 0), 0u);
  // After "--" they are operands.
  App d;
  // The parser takes no operands, so --help is refused here just as "stray" is above.
  EXPECT_EQ(d.parse({"--", "--help"}).kind, cmdline::Parsed::Kind::usage_error);
}

// One grammar for every number on the command line: recio's, that of the
// files' readers too.
TEST(NumberOptions, TheNumberGrammar) {
  // 1e309 lies above the largest double and 1e-400 below the smallest; both are refused instead of
  // becoming infinity or 0. The value in a refused row is a filler.
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"20", true, 20},     {"+2.5", true, 2.5}, {"-3", true, -3},     {".5", true, 0.5},
      {"5.", true, 5},      {"1e3", true, 1e3},  {"1E-3", true, 1e-3}, {"1e+3", true, 1e3},
      {"", false, 0},       {".", false, 0},     {"e3", false, 0},     {"1e", false, 0},
      {"20K", false, 0},    {"0x10", false, 0},  {"inf", false, 0},    {"nan", false, 0},
      {" 1", false, 0},     {"1 ", false, 0},    {"1e309", false, 0},  {"1d3", true, 1e3},
      {"1e-400", false, 0}, {"1,5", false, 0},   {"--1", false, 0},
  };
  for (const auto& c : cases) {
    double v = 0.0;
    EXPECT_EQ(cmdline::parse_number(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
