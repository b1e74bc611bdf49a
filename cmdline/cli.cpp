/*
 * Wraps CLI11 so that the programs share one set of rules for help, version, number options and
 * error messages. set_conventions comes before parse, which takes the program name in its version
 * text from the app. The number options check their values while CLI11 parses and throw its
 * ValidationError, which parse turns, like other parse errors, into a Parsed of kind usage_error.
 * parse prints nothing; answer writes the result and gives the exit status.
 */
#include "cmdline/cli.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cmdline/number.hpp"
#include "cmdline/value_list.hpp"
#include "config/build_config.hpp"

namespace cmdline {

namespace {

// Standard output, all of it; false when it cannot be written.
bool put(const std::string& text) {
  // A full disk may show only when the buffer is flushed, so the flush counts as part of the
  // write.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// "-0" as 0: a negative zero is never shown.
double no_negative_zero(double v) { return v + 0.0; }

bool in_range(double v, Range range) {
  switch (range) {
    case Range::any: return true;
    case Range::non_negative: return v >= 0.0;
    case Range::positive: return v > 0.0;
  }
  return true;
}

const char* range_words(Range range) {
  switch (range) {
    case Range::any: return "a number";
    case Range::non_negative: return "a number, 0 or above";
    case Range::positive: return "a number above 0";
  }
  return "a number";
}

// An option of one value given more than once: the parser says
// "--sort: At Most 1 required but received 2"; this says it as the
// programs' other messages do.  Other mismatches are left as they are.
std::string given_too_often(const std::string& what) {
  // The example above splits into "--sort" and "2" and comes out as "--sort takes one value, and
  // it is given 2 times". This rests on CLI11's exact wording; a text without the marker is passed
  // on unchanged.
  const std::string_view marker = ": At Most 1 required but received ";
  const std::size_t at = what.find(marker);
  if (at == std::string::npos || at == 0) return what;
  const std::string option = what.substr(0, at);
  const std::string times = what.substr(at + marker.size());
  return option + " takes one value, and it is given " + times + " times";
}

}  // namespace

void set_conventions(CLI::App& app, const char* program, const std::string& description) {
  app.name(program);
  app.description(description);
  app.set_help_flag("-h,--help", "show this help and stop");
  app.set_version_flag("--version", std::string(program) + " (rotlines) " ROTLINES_VERSION,
                       "show the version and stop");
  app.allow_extras(false);
  app.positionals_at_end(false);
  app.get_formatter()->column_width(28);
}

Parsed parse(CLI::App& app, std::span<const char* const> args) {
  // --help and --version win, wherever they stand and whatever else is
  // wrong; before "--" only.
  for (const char* arg : args) {
    const std::string_view a = arg;
    if (a == "--") break;
    if (a == "-h" || a == "--help") return {Parsed::Kind::help, app.help()};
  }
  // A second pass, so that help wins over version: "--version --help" shows the help.
  for (const char* arg : args) {
    const std::string_view a = arg;
    if (a == "--") break;
    if (a == "--version")
      return {Parsed::Kind::version, app.get_name() + " (rotlines) " ROTLINES_VERSION "\n"};
  }
  // CLI11 takes the words last first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  // The order of the handlers matters: the help, version and mismatch exceptions all derive from
  // ParseError, whose handler would take them if it stood first.
  try {
    app.parse(words);
  } catch (const CLI::CallForHelp&) {
    return {Parsed::Kind::help, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {Parsed::Kind::version, app.get_name() + " (rotlines) " ROTLINES_VERSION "\n"};
  } catch (const CLI::ArgumentMismatch& e) {
    return {Parsed::Kind::usage_error, given_too_often(e.what())};
  } catch (const CLI::ParseError& e) {
    return {Parsed::Kind::usage_error, e.what()};
  }
  return {};
}

// A Parsed of kind run would print its empty text and return 0, as though the program had
// finished, so the caller tests for run first.
int answer(const char* program, const Parsed& parsed) {
  if (parsed.kind == Parsed::Kind::usage_error) return usage_error(program, parsed.text);
  if (put(parsed.text)) return 0;
  std::fprintf(stderr, "%s: cannot write to standard output\n", program);
  return 2;
}

int usage_error(const char* program, std::string_view what) {
  std::string line = std::string(program) + ": ";
  // A line feed in an echoed argument would break the message in two, hence the '?' for control
  // characters.
  for (const char c : what) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  while (!line.empty() && line.back() == '.') line.pop_back();
  // Full stops at the end of the text are gone by now, so "bad value." and "bad value" give the
  // same line.
  line += ". Try '" + std::string(program) + " --help'.\n";
  std::fputs(line.c_str(), stderr);
  return 2;
}

CLI::Option* add_number(CLI::App& app, const std::string& names, double& target,
                        const std::string& description, Range range) {
  // The callback is empty because the work is done in each() below, which CLI11 runs on the
  // option's value. The lambda there holds target by reference, so target must outlive the parse.
  CLI::Option* option = app.add_option_function<std::string>(
      names, [](const std::string&) {}, description);
  option->type_name("NUMBER");
  option->each([&target, range](const std::string& text) {
    double v = 0.0;
    if (!parse_number(text, v) || !in_range(v, range))
      throw CLI::ValidationError("the value must be " + std::string(range_words(range)) +
                                 " (\"" + text + "\")");
    // "-0" passes Range::non_negative, since -0.0 >= 0.0 holds, and is stored as 0.
    target = no_negative_zero(v);
  });
  return option;
}

CLI::Option* add_number_list(CLI::App& app, const std::string& names, std::vector<double>& target,
                             const std::string& description, Range range) {
  CLI::Option* option = app.add_option_function<std::vector<std::string>>(
      names, [](const std::vector<std::string>&) {}, description);
  option->type_name("LIST");
  // Repeated uses add up, yet each use takes one word: "1,2" and then "3" give 1, 2, 3, and a word
  // after either is left for a positional.
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  option->expected(1);
  option->allow_extra_args(false);
  option->each([&target, range](const std::string& text) {
    std::string error;
    std::vector<double> values;
    // The values go to a local list first, so a text that add_values refuses leaves target as it
    // was.
    if (!add_values(text, values, error, range == Range::positive))
      throw CLI::ValidationError(error);
    for (const double v : values) {
      if (!in_range(v, range))
        throw CLI::ValidationError("every value must be " + std::string(range_words(range)));
      target.push_back(no_negative_zero(v));
    }
  });
  return option;
}

}  // namespace cmdline
