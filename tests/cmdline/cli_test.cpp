// The shared option layer's own messages: an option of one value given
// twice is said as the programs say their other usage errors, not in the
// parser's words.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cmdline/cli.hpp"

namespace {

TEST(Cli, AnOptionOfOneValueGivenTwiceIsAHouseMessage) {
  CLI::App app;
  cmdline::set_conventions(app, "prog", "a test");
  std::string key;
  double n = 0;
  app.add_option("--sort", key, "a key");
  cmdline::add_number(app, "-N", n, "a number", cmdline::Range::any);
  const struct {
    std::vector<const char*> args;
    std::string text;
  } cases[] = {
      {{"--sort", "w", "--sort", "tau"}, "--sort takes one value, and it is given 2 times"},
      {{"-N", "1", "-N", "2", "-N", "3"}, "-N takes one value, and it is given 3 times"},
  };
  for (const auto& k : cases) {
    const cmdline::Parsed p = cmdline::parse(app, k.args);
    EXPECT_EQ(p.kind, cmdline::Parsed::Kind::usage_error);
    EXPECT_EQ(p.text, k.text);
  }
}

}  // namespace
