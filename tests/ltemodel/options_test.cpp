// The command line: temperature lists and ranges, option values, usage
// errors.
#include "ltemodel/options.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ltemodel/temperature_list.hpp"

namespace {

using ltemodel::add_temperatures;
using ltemodel::Options;
using ltemodel::parse_options;
using ltemodel::Request;

std::vector<double> temps(const std::string& list) {
  std::vector<double> out;
  std::string error;
  EXPECT_TRUE(add_temperatures(list, out, error)) << list << ": " << error;
  return out;
}

TEST(TemperatureList, ListsAndRanges) {
  const struct {
    const char* list;
    std::vector<double> expected;
  } cases[] = {
      {"20", {20}},
      {"10,20,50", {10, 20, 50}},
      {"10:50:10", {10, 20, 30, 40, 50}},
      {"10:45:10", {10, 20, 30, 40}},  // the end is not reached
      {"0.1:0.3:0.1", {0.1, 0.2, 0.3}},  // each the double nearest the decimal
      {"0.7:1:0.1", {0.7, 0.8, 0.9, 1.0}},
      {"1e1:3e1:1e1", {10, 20, 30}},
      {"5:5:1", {5}},
      {"2.725,10:30:10,+100", {2.725, 10, 20, 30, 100}},
      // Too many digits for whole decimal units: stepped in double, an
      // end within 1e-9 of a step counted as reached.
      {"1:2:0.3333333333333333", {1, 1 + 0.3333333333333333, 1 + 2 * 0.3333333333333333, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(temps(c.list), c.expected) << c.list;
}

TEST(TemperatureList, TheBenchmarkGrid) {
  const std::vector<double> t = temps("2:500:0.5");
  ASSERT_EQ(t.size(), 997u);
  EXPECT_EQ(t.front(), 2.0);
  EXPECT_EQ(t[1], 2.5);
  EXPECT_EQ(t.back(), 500.0);
}

TEST(TemperatureList, Refused) {
  const struct {
    const char* list;
    const char* error;
  } cases[] = {
      {"", "\"\" is not a temperature"},
      {"abc", "\"abc\" is not a temperature"},
      {"20,", "\"\" is not a temperature"},
      {"inf", "\"inf\" is not a temperature"},
      {"nan", "\"nan\" is not a temperature"},
      {"0x10", "\"0x10\" is not a temperature"},
      {"20K", "\"20K\" is not a temperature"},
      {"0", "temperatures must be above 0 K"},
      {"-5:10:5", "temperatures must be above 0 K"},
      {"10:300", "\"10:300\" is not a range START:END:STEP"},
      {"10:300:10:2", "\"10:300:10:2\" is not a range START:END:STEP"},
      {"300:10:10", "a range must not end below its start"},
      {"10:300:0", "the step of a range must be above 0"},
      {"10:300:-10", "the step of a range must be above 0"},
      {"1:1e9:0.001", "too many temperatures (at most 1000000)"},
      {"1:2:1e-300", "too many temperatures (at most 1000000)"},
  };
  for (const auto& c : cases) {
    std::vector<double> out;
    std::string error;
    EXPECT_FALSE(add_temperatures(c.list, out, error)) << c.list;
    EXPECT_EQ(error, c.error) << c.list;
  }
}

Request parse(std::vector<const char*> args, Options& o) { return parse_options(args, o); }

TEST(Options, ValuesInEveryForm) {
  Options o;
  const Request r = parse({"-T20", "--tex", "30,40", "--tex=50", "-N", "1e16", "--width=2.5",
                           "--tbg", "0", "--csv", "-o", "out.csv", "--format", "lamda", "co.dat"},
                          o);
  ASSERT_EQ(r.kind, Request::Kind::run) << r.error;
  EXPECT_EQ(o.temperatures, (std::vector<double>{20, 30, 40, 50}));
  EXPECT_EQ(o.column, 1e16);
  EXPECT_EQ(o.width_kms, 2.5);
  EXPECT_EQ(o.background_k, 0.0);
  EXPECT_TRUE(o.csv);
  EXPECT_FALSE(o.partition_only);
  EXPECT_EQ(o.output, "out.csv");
  EXPECT_EQ(o.format, ltemodel::InputFormat::lamda);
  EXPECT_EQ(o.input, "co.dat");
}

TEST(Options, Defaults) {
  Options o;
  ASSERT_EQ(parse({"co.dat", "-T", "20", "--partition"}, o).kind, Request::Kind::run);
  EXPECT_FALSE(o.column.has_value());
  EXPECT_EQ(o.width_kms, 1.0);
  EXPECT_EQ(o.background_k, 2.725);
  EXPECT_TRUE(o.partition_only);
  EXPECT_FALSE(o.output.has_value());
  EXPECT_EQ(o.format, ltemodel::InputFormat::detect);
}

TEST(Options, AFileNamedLikeAnOptionAfterTwoDashes) {
  Options o;
  ASSERT_EQ(parse({"-T", "20", "--", "-N"}, o).kind, Request::Kind::run);
  EXPECT_EQ(o.input, "-N");
}

TEST(Options, HelpAndVersionWin) {
  Options o;
  EXPECT_EQ(parse({"--bogus", "--help"}, o).kind, Request::Kind::help);
  EXPECT_EQ(parse({"-h"}, o).kind, Request::Kind::help);
  EXPECT_EQ(parse({"--version", "x", "y"}, o).kind, Request::Kind::version);
}

TEST(Options, UsageErrors) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"co.dat"}, "no excitation temperature given (-T)"},
      {{"-T", "20"}, "no FILE given"},
      {{"-T", "20", "a.dat", "b.dat"}, "only one FILE may be given (\"b.dat\" is a second)"},
      {{"-T", "20", "-x", "a.dat"}, "unknown option \"-x\""},
      {{"-T", "20", "--columns=3", "a.dat"}, "unknown option \"--columns\""},
      {{"a.dat", "-T"}, "option -T needs a value"},
      {{"-T", "20", "--csv=yes", "a.dat"}, "option --csv takes no value"},
      {{"-T", "abc", "a.dat"}, "-T: \"abc\" is not a temperature"},
      {{"-T", "20", "-N", "-1", "a.dat"}, "-N: the column density must be a number, 0 or above (\"-1\")"},
      {{"-T", "20", "-w", "0", "a.dat"}, "-w: the line width must be a number above 0 (\"0\")"},
      {{"-T", "20", "--tbg", "-1", "a.dat"}, "--tbg: the background temperature must be a number, 0 or above (\"-1\")"},
      {{"-T", "20", "--format", "xml", "a.dat"}, "--format: the format is data or lamda, not \"xml\""},
      {{"-T", "20", "-o", "out ", "a.dat"}, "-o: an output file name must not end in a blank"},
  };
  for (const auto& c : cases) {
    Options o;
    const Request r = parse(c.args, o);
    EXPECT_EQ(r.kind, Request::Kind::usage_error) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
