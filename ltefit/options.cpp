/*
 * Turns the argument list into a filled Options, or into a verdict that ends the run. Each option
 * is registered with CLI11 first; its value lands straight in a field of the caller's Options or
 * passes through a callback that checks and stores it. A callback refuses a value by throwing
 * CLI::ValidationError, while the rules that tie options to each other are tested after parsing
 * and answer through usage(). Those later tests run only when parsing ended in an ordinary run, so
 * help, version and parse errors return before them.
 */
#include "ltefit/options.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iterator>

#include "cmdline/number.hpp"
#include "recio/record_io.hpp"

namespace ltefit {

namespace {

constexpr const char* description =
    "Fits an LTE model to an observed spectrum: the column densities, excitation\n"
    "temperatures, velocities and line widths that the model file (ltespec's,\n"
    "--model) writes as free values, e.g. tex_k = { start = 20, min = 3, max = 300 },\n"
    "or ties to another component's, tex_k = { same_as = \"warm\" }.  The model is\n"
    "computed as ltespec computes it, on the observed channels; the fit is\n"
    "weighted least squares (Levenberg-Marquardt) from the best points of a\n"
    "coarse grid of T_ex and N.";

constexpr const char* footer =
    "Output: the fitted values with their 1-sigma uncertainties, the correlation\n"
    "matrix, chi2_red, channels, free parameters, iterations and whether the fit\n"
    "converged, on standard output.  A window is FMIN:FMAX in GHz, or V1:V2km/s\n"
    "with --rest.  Without --rms the noise is the rms of the channels where the\n"
    "fitted model stays below 1e-3 of its peak.\n"
    "Exit status: 0 converged, 1 a file refused for what it holds or no answer\n"
    "(the fit stopped at a bound, did not converge, or left a value\n"
    "unconstrained), 2 usage error or failure, 128+N interrupted by signal N.";

// A CLI11 check: an empty return accepts the name, any other text is the error shown. An empty
// name passes here, and back() is not called on it.
std::string no_trailing_blank(const std::string& name) {
  if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
    return "a file name must not end in a blank";
  return {};
}

// A whole number from `least` to `most`.
std::function<void(const std::string&)> whole_number(const char* option, double least,
                                                     double most,
                                                     std::function<void(double)> set) {
  // The callback outlives this call, so it captures by value; `option` is kept as a bare pointer
  // and must point to lasting text, as the string literals passed below do.
  return [option, least, most, set](const std::string& text) {
    double v = 0.0;
    // parse_number comes first because the other tests read v. A fraction such as 2.5 differs from
    // its floor, NaN differs from everything, and an infinity falls to the range test, so the
    // casts in the setters only see whole numbers within range.
    if (!cmdline::parse_number(text, v) || v != std::floor(v) || v < least || v > most) {
      // Limits from 1e15 up are written as 2^53, which is the one such limit used here
      // (9007199254740992 for --seed); smaller ones are written out, as 1000000 for --mc. Another
      // large limit would need its own wording.
      const std::string top =
          most >= 1e15 ? std::string("2^53") : std::to_string(static_cast<long long>(most));
      throw CLI::ValidationError(std::string(option) + ": the value must be a whole number from " +
                                 std::to_string(static_cast<long long>(least)) + " to " + top +
                                 " (\"" + text + "\")");
    }
    set(v);
  };
}

cmdline::Parsed usage(std::string what) {
  return cmdline::Parsed{cmdline::Parsed::Kind::usage_error, std::move(what)};
}

}  // namespace

cmdline::Parsed parse_options(std::span<const char* const> args, Options& options) {
  CLI::App app;
  cmdline::set_conventions(app, "ltefit", description);
  app.footer(footer);
  using cmdline::Range;
  // Plain doubles for CLI11 to fill. They cannot tell "not given" from a value, so the options'
  // counts decide below whether they are copied.
  double rms = 0, rest = 0;

  app.add_option("--model", options.model,
                 "the model (ltespec's TOML model file) with its free values")
      ->type_name("MODEL")
      ->required();
  app.add_option("--observed", options.observed,
                 "the observed spectrum: a CSV file with columns freq_ghz and tb_k, or a "
                 "one-dimensional FITS spectrum (default: the model's [spectrum] observed)")
      ->type_name("FILE")
      ->check(no_trailing_blank);
  // TakeAll keeps the value of each repeated --window rather than one of them, and
  // allow_extra_args(false) makes each --window take a single value, so that the argument after it
  // is not swallowed as another window.
  app.add_option_function<std::vector<std::string>>(
         "--window",
         [&options](const std::vector<std::string>& texts) {
           // Windows are appended in the order given. The first text that does not parse stops the
           // command line, with the reason parse_window wrote.
           for (const std::string& text : texts) {
             Window w;
             std::string error;
             if (!parse_window(text, w, error)) throw CLI::ValidationError("--window: " + error);
             options.windows.push_back(w);
           }
         },
         "fit the channels in FMIN:FMAX (GHz) or V1:V2km/s (with --rest); repeatable "
         "(default: every channel)")
      ->type_name("RANGE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  CLI::Option* rms_option = cmdline::add_number(
      app, "--rms", rms, "the noise of a channel, K (default: estimated from line-free channels)",
      Range::positive);
  CLI::Option* rest_option = cmdline::add_number(
      app, "--rest", rest, "the rest frequency of the velocity windows, GHz", Range::positive);
  app.add_flag("--scale-errors", options.scale_errors,
               "scale the covariance by chi2_red (the scatter of the residuals)");
  // The limits keep the casts in range: 100000000 fits a long, 1000000 an int for --mc, and 2^53 a
  // 64-bit seed. Up to 2^53 a double also holds each whole number exactly, so a seed is not
  // rounded on its way through one.
  app.add_option_function<std::string>(
         "--max-evaluations",
         whole_number("--max-evaluations", 1, 100000000,
                      [&options](double v) { options.max_evaluations = static_cast<long>(v); }),
         "the most model evaluations the fit may make (default 4000)")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--mc",
         whole_number("--mc", 1, 1000000,
                      [&options](double v) { options.mc_draws = static_cast<int>(v); }),
         "also refit N spectra of the fitted model plus noise, for percentiles")
      ->type_name("N");
  // The option is kept because the seed has a default of 1: the value alone cannot show whether
  // --seed was given, and the last check needs to know.
  CLI::Option* seed = app.add_option_function<std::string>(
         "--seed",
         whole_number("--seed", 0, 9007199254740992.0,
                      [&options](double v) { options.seed = static_cast<std::uint64_t>(v); }),
         "seed of the --mc noise (default 1)")
      ->type_name("SEED");
  app.add_option("--json", options.json, "also write the result as JSON to OUT.json")
      ->type_name("OUT.json")
      ->check(no_trailing_blank);
  app.add_option("-o,--output", options.csv,
                 "also write the fitted model spectrum as CSV (ltespec's columns) to OUT")
      ->type_name("OUT")
      ->check(no_trailing_blank);
  app.add_option("--plot", options.plot,
                 "draw the data, the model, each component and species and the residuals: "
                 "OUT.png, OUT.pdf or OUT.svg")
      ->type_name("OUT")
      ->check(no_trailing_blank);

  cmdline::Parsed parsed = cmdline::parse(app, args);
  if (parsed.kind != cmdline::Parsed::Kind::run) return parsed;

  // Copied only when given, so an empty optional goes on meaning that the user set no noise or no
  // rest frequency.
  if (rms_option->count() > 0) options.rms_k = rms;
  if (rest_option->count() > 0) options.rest_ghz = rest;
  if (options.plot && !plot::format_from_name(*options.plot, options.plot_format))
    return usage("--plot: the file name must end in .png, .pdf or .svg (\"" + *options.plot +
                 "\")");
  // `name` points to an optional: *name asks whether the option was given, **name is its text. The
  // order matters, since an empty optional must not be read.
  for (const auto* name : {&options.json, &options.csv, &options.plot})
    if (*name && **name == "-")
      return usage("--json, -o and --plot write files: - is not one (the report is on standard "
                   "output)");
  // Each output with the name its message uses. Pointers are held, so the loop reads the optionals
  // in place; a new output file option belongs in this table and in the "-" test above.
  const struct {
    const char* option;
    const std::optional<std::string>* name;
  } outputs[] = {{"--json", &options.json}, {"-o", &options.csv}, {"--plot", &options.plot}};
  // Starting j at i + 1 compares each pair once and no output with itself: for three outputs,
  // (0,1), (0,2) and (1,2). Two outputs left unset do not clash, as both must be set before the
  // names are compared.
  for (std::size_t i = 0; i < std::size(outputs); ++i)
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const auto& a = *outputs[i].name;
      const auto& b = *outputs[j].name;
      if (a && b && recio::same_output_file(*a, *b))
        return usage(std::string(outputs[i].option) + " and " + outputs[j].option +
                     " name one file (\"" + *b + "\")");
    }
  // mc_draws is 0 only when --mc is absent, because --mc takes no value below 1.
  if (options.mc_draws == 0 && seed->count() > 0)
    return usage("--seed is the seed of --mc: it needs --mc");
  return parsed;
}

}  // namespace ltefit
