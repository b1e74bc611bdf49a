// ltemodel's command line (parse_options): every option in its forms, the
// defaults, the checks made after parsing, and usage errors.  CLI11's own
// wording may change: a usage error is checked to be one line naming the
// option or the value, and the project's own sentences exactly.
#include "ltemodel/options.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using cmdline::Parsed;
using ltemodel::Options;
using ltemodel::SortKey;

// Feeds argument lists straight to ltemodel::parse_options, without starting the program, and
// checks the two things that come back: the Parsed result (its kind and text) and the Options
// filled through the reference. Tests of accepted command lines read the fields of Options, while
// tests of refused ones read the text that goes with usage_error. Each parse gets an Options of
// its own, so a value left by one command line cannot make the next one pass. The lists hold only
// the words that follow the program's name.
Parsed parse(std::vector<const char*> args, Options& o) { return ltemodel::parse_options(args, o); }

TEST(Options, ValuesInEveryForm) {
  Options o;
  // Three spellings of one option (-T20, --tex 30,40 and --tex=50) add to a single list instead of
  // replacing one another, and so do the two -N.
  const Parsed r = parse({"-T20", "--tex", "30,40", "--tex=50", "-N", "1e16", "-N", "1e12:1e14:x10",
                          "--width=2.5", "--tbg", "0", "--csv", "-o", "out.csv", "--format", "lamda",
                          "--line", "2 - 1", "--line=3-2", "--fmin", "100", "--fmax=300.5",
                          "--sort", "freq", "co.dat"},
                         o);
  // Stops here if the line was refused, since the fields below would then prove nothing; the
  // parser's text goes into the failure message.
  ASSERT_EQ(r.kind, Parsed::Kind::run) << r.text;
  EXPECT_EQ(o.temperatures, (std::vector<double>{20, 30, 40, 50}));
  // Values stay in the order given, not sorted: 1e16 comes first, then 1e12:1e14:x10 gives 1e12,
  // 1e13 and 1e14, its end included. The comparison is exact, so the range may not drift by a
  // rounding step.
  EXPECT_EQ(o.columns, (std::vector<double>{1e16, 1e12, 1e13, 1e14}));
  EXPECT_EQ(o.width_kms, 2.5);
  // 0 is a legal background, whereas a width of 0 is a usage error further down.
  EXPECT_EQ(o.background_k, 0.0);
  EXPECT_TRUE(o.csv);
  EXPECT_FALSE(o.partition_only);
  EXPECT_EQ(o.output, "out.csv");
  EXPECT_EQ(o.format, molfile::Format::lamda);
  // Labels are kept as typed, blanks included; matching them to lines needs the file and is not
  // done by the parser.
  EXPECT_EQ(o.lines, (std::vector<std::string>{"2 - 1", "3-2"}));
  EXPECT_EQ(o.fmin_ghz, 100.0);
  EXPECT_EQ(o.fmax_ghz, 300.5);
  EXPECT_EQ(o.sort, SortKey::freq);
  EXPECT_EQ(o.input, "co.dat");
}

TEST(Options, Defaults) {
  Options o;
  // The file name may stand before the options, and --partition needs no -N.
  ASSERT_EQ(parse({"co.dat", "-T", "20", "--partition"}, o).kind, Parsed::Kind::run);
  EXPECT_TRUE(o.columns.empty());
  EXPECT_EQ(o.width_kms, 1.0);
  EXPECT_EQ(o.background_k, 2.725);
  EXPECT_TRUE(o.partition_only);
  EXPECT_FALSE(o.output.has_value());
  EXPECT_EQ(o.format, molfile::Format::detect);
  EXPECT_FALSE(o.partition_table.has_value());
  EXPECT_TRUE(o.lines.empty());
  // The band limits are optionals, so that a limit not given differs from a limit of 0.
  EXPECT_FALSE(o.fmin_ghz.has_value());
  EXPECT_FALSE(o.fmax_ghz.has_value());
  EXPECT_EQ(o.sort, SortKey::file);
}

TEST(Options, KindsAndKeys) {
  // Each row sets one of the two options and expects the other to keep its default, so a choice
  // that spills over into the other field is caught.
  const struct {
    const char* option;
    const char* value;
    molfile::Format format;
    SortKey sort;
  } cases[] = {
      {"--format", "data", molfile::Format::data, SortKey::file},
      {"--format", "cat", molfile::Format::catalogue, SortKey::file},
      {"--sort", "w", molfile::Format::detect, SortKey::w},
      {"--sort", "tau", molfile::Format::detect, SortKey::tau},
  };
  for (const auto& c : cases) {
    Options o;
    // -N is present in every row because --sort w and --sort tau are refused without a column
    // density.
    const Parsed r = parse({"-T", "20", "-N", "1e14", c.option, c.value, "x.cat"}, o);
    ASSERT_EQ(r.kind, Parsed::Kind::run) << r.text;
    EXPECT_EQ(o.format, c.format) << c.value;
    EXPECT_EQ(o.sort, c.sort) << c.value;
  }
}

// "-" is standard input, "--" ends the options, -0 is 0.
TEST(Options, OperandsAndZeros) {
  Options o;
  ASSERT_EQ(parse({"-T", "20", "-"}, o).kind, Parsed::Kind::run);
  EXPECT_EQ(o.input, "-");
  Options p;
  // After "--" the word -N is the input's name; before it, -N would be an option waiting for a
  // value.
  ASSERT_EQ(parse({"-T", "20", "--", "-N"}, p).kind, Parsed::Kind::run);
  EXPECT_EQ(p.input, "-N");
  Options z;
  ASSERT_EQ(parse({"-T", "20", "-N", "-0", "--tbg", "-0", "--fmin", "-0", "a.dat"}, z).kind,
            Parsed::Kind::run);
  // signbit is needed because -0.0 == 0.0 holds, so an equality check would pass with the sign
  // still there.
  EXPECT_FALSE(std::signbit(z.columns.at(0)));
  EXPECT_FALSE(std::signbit(z.background_k));
  EXPECT_FALSE(std::signbit(*z.fmin_ghz));
}

TEST(Options, HelpAndVersionWin) {
  Options o;
  // The unknown option comes first, yet help is still the answer: an error met earlier in the line
  // must not hide it.
  EXPECT_EQ(parse({"--bogus", "--help"}, o).kind, Parsed::Kind::help);
  Options p;
  const Parsed h = parse({"-h"}, p);
  EXPECT_EQ(h.kind, Parsed::Kind::help);
  EXPECT_NE(h.text.find("--partition-table"), std::string::npos);
  Options q;
  // Neither the missing -T nor the second operand, each an error in an ordinary run, gets in the
  // way of --version.
  EXPECT_EQ(parse({"--version", "x", "y"}, q).kind, Parsed::Kind::version);
}

// The program's own checks after parsing, word for word.
TEST(Options, ChecksAfterParsing) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"co.dat"}, "no excitation temperature given (-T)"},
      {{"-T", "20", "--fmin", "300", "--fmax", "100", "a.dat"}, "--fmax lies below --fmin"},
      {{"-T", "20", "--partition", "--line", "2-1", "a.dat"},
       "--partition takes no choice of lines (--line, --fmin, --fmax, --sort)"},
      {{"-T", "20", "--partition", "--fmax", "1", "a.dat"},
       "--partition takes no choice of lines (--line, --fmin, --fmax, --sort)"},
      {{"-T", "20", "--sort", "w", "a.dat"}, "--sort w and --sort tau need a column density (-N)"},
      {{"-T", "20", "--sort", "tau", "a.dat"}, "--sort w and --sort tau need a column density (-N)"},
  };
  for (const auto& c : cases) {
    Options o;
    const Parsed r = parse(c.args, o);
    EXPECT_EQ(r.kind, Parsed::Kind::usage_error) << c.error;
    // The whole text is compared, so a prefix or an extra word added by the parser would fail
    // here.
    EXPECT_EQ(r.text, c.error);
  }
}

// Options that --partition makes pointless are said to be so in a note,
// not passed over in silence; without them there is no note.
TEST(Options, NotesOfOptionsThatChangeNothing) {
  const char* const note = "--partition gives the partition function alone; -N and -w change nothing";
  // The fourth row gives both options and still expects one note. Its --width=1 equals the
  // default, so what counts is that the option was given, not that its value differs.
  const struct {
    std::vector<const char*> args;
    std::size_t notes;
  } cases[] = {
      {{"-T", "20", "--partition", "a.dat"}, 0},
      {{"-T", "20", "--partition", "-N", "1e14", "a.dat"}, 1},
      {{"-T", "20", "--partition", "-w", "2", "a.dat"}, 1},
      {{"-T", "20", "--partition", "--width=1", "-N", "1,2", "a.dat"}, 1},
      {{"-T", "20", "-N", "1e14", "-w", "2", "a.dat"}, 0},
  };
  for (const auto& c : cases) {
    Options o;
    ASSERT_EQ(parse(c.args, o).kind, Parsed::Kind::run);
    // The size must be asserted before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(o.notes.size(), c.notes) << c.args.size();
    if (c.notes > 0) {
      EXPECT_EQ(o.notes.front(), note);
    }
  }
}

// Usage errors from CLI11 and the value checks: one line that names the
// option or the value at fault.
TEST(Options, UsageErrorsNameWhatIsWrong) {
  const struct {
    std::vector<const char*> args;
    // Every word listed must occur in the text. Bad values given to -T, -N, -w and -o are reported
    // under the long names --tex, --column, --width and --output. 1:1e9:0.001 would make about
    // 1e12 values, far over the limit of 1000000, and a range with factor x1 would never reach its
    // end.
    std::vector<const char*> named;
  } cases[] = {
      {{"-T", "20"}, {"FILE"}},
      {{"-T", "20", "a.dat", "b.dat"}, {"b.dat"}},
      {{"-T", "20", "-x", "a.dat"}, {"-x"}},
      {{"-T", "20", "--columns=3", "a.dat"}, {"--columns"}},
      {{"a.dat", "-T"}, {"tex"}},
      {{"-T", "20", "--partition=maybe", "a.dat"}, {"maybe"}},
      {{"-T", "abc", "a.dat"}, {"--tex", "\"abc\" is not a number"}},
      {{"-T", "20K", "a.dat"}, {"--tex", "\"20K\" is not a number"}},
      {{"-T", "0", "a.dat"}, {"--tex", "every value must be above 0"}},
      {{"-T", "1:1e9:0.001", "a.dat"}, {"--tex", "too many values (at most 1000000)"}},
      {{"-T", "20", "-N", "-1", "a.dat"}, {"--column", "0 or above"}},
      {{"-T", "20", "-N", "1e12:1e18:x1", "a.dat"}, {"--column", "factor"}},
      {{"-T", "20", "-w", "0", "a.dat"}, {"--width", "\"0\""}},
      {{"-T", "20", "-w", "1e999", "a.dat"}, {"--width", "\"1e999\""}},
      {{"-T", "20", "--tbg", "-1", "a.dat"}, {"--tbg", "\"-1\""}},
      {{"-T", "20", "--format", "xml", "a.dat"}, {"--format", "\"xml\""}},
      {{"-T", "20", "--sort", "flux", "a.dat"}, {"--sort", "\"flux\""}},
      {{"-T", "20", "--fmin", "abc", "a.dat"}, {"--fmin", "\"abc\""}},
      {{"-T", "20", "--fmax", "-1", "a.dat"}, {"--fmax", "\"-1\""}},
      {{"-T", "20", "-o", "out ", "a.dat"}, {"--output", "must not end in a blank"}},
  };
  for (const auto& c : cases) {
    Options o;
    const Parsed r = parse(c.args, o);
    EXPECT_EQ(r.kind, Parsed::Kind::usage_error) << c.args.back();
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
    for (const char* word : c.named) EXPECT_NE(r.text.find(word), std::string::npos) << r.text;
  }
}

}  // namespace
