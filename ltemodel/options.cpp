/*
 * Turns the command line into an Options value in two stages. The options are first declared on a
 * CLI11 app, bound to fields of the caller's Options or to callbacks that write them, and nothing
 * is stored until the parse runs. Rules that involve several options are checked after it, when
 * all of them are known. A failed check comes back as a usage error, while a harmless but useless
 * combination only adds a note.
 */
#include "ltemodel/options.hpp"

#include <CLI/CLI.hpp>

#include <string_view>

#include "cmdline/number.hpp"

namespace ltemodel {

namespace {

constexpr const char* description =
    "Optical depth, brightness against the background, integrated intensity and\n"
    "flux of every line of a molecule in LTE, for excitation temperatures and\n"
    "total column densities.  FILE is a transition data file (as rotlad writes\n"
    "it), a LAMDA molecular data file, or a JPL/CDMS catalogue file (with\n"
    "--partition-table); the kind is told from the content.  - reads standard\n"
    "input.";

constexpr const char* footer =
    "Lists (-T, -N): 20 or 10,20,50; a range START:END:STEP (10:300:10\n"
    "includes 300) or START:END:xFACTOR (1e12:1e18:x10).\n"
    "CSV columns: tex, then n_cm2 when more than one -N is given, then\n"
    "upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w and with -N also\n"
    "tau,tr_k,w_kkms,flux_cgs (flux per steradian); with --partition: tex,q.\n"
    "Exit status: 0 done, 1 FILE refused for what it holds, 2 usage error or\n"
    "failure, 128+N interrupted by signal N.";

}  // namespace

cmdline::Parsed parse_options(std::span<const char* const> args, Options& options) {
  CLI::App app;
  cmdline::set_conventions(app, "ltemodel", description);
  app.footer(footer);
  using cmdline::Range;
  cmdline::add_number_list(app, "-T,--tex", options.temperatures,
                           "excitation temperatures, K (a list); required", Range::positive);
  // What counts later is whether this list is empty, not its values: -N 0 is accepted and still
  // brings the columns for tau, W and flux.
  cmdline::add_number_list(app, "-N,--column", options.columns,
                           "total column densities, cm-2 (a list); without it only the "
                           "thin-limit quantities are given",
                           Range::non_negative);
  // The width has a default, so its value cannot show whether -w was given (-w 1 looks the same as
  // none); the --partition note therefore asks the app for the count.
  cmdline::add_number(app, "-w,--width", options.width_kms,
                      "FWHM of the Gaussian line, km/s (default 1)", Range::positive);
  cmdline::add_number(app, "--tbg", options.background_k,
                      "background radiation temperature, K (default 2.725, the cosmic "
                      "microwave background; 0 for none)",
                      Range::non_negative);
  app.add_flag("--partition", options.partition_only,
               "the partition function only, one row per temperature");
  app.add_flag("--csv", options.csv, "comma-separated values with one header row");
  app.add_option("-o,--output", options.output,
                 "write to OUT (replaced only when complete); default standard output, also "
                 "with -")
      ->type_name("OUT")
      ->check([](const std::string& name) -> std::string {
        // The emptiness test must come first, because back() on an empty string is undefined.
        if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
          return "an output file name must not end in a blank";
        return {};
      });
  app.add_option_function<std::string>(
         "--format",
         [&options](const std::string& kind) {
           // The words must match exactly, in lower case. A ValidationError thrown in a callback
           // surfaces during the parse, so a wrong word stops the run before the checks at the
           // end.
           if (kind == "data")
             options.format = molfile::Format::data;
           else if (kind == "lamda")
             options.format = molfile::Format::lamda;
           else if (kind == "cat")
             options.format = molfile::Format::catalogue;
           else
             throw CLI::ValidationError("--format: the format is data, lamda or cat, not \"" + kind + "\"");
         },
         "read FILE as KIND: data, lamda or cat")
      ->type_name("KIND");
  app.add_option("--partition-table", options.partition_table,
                 "partition function of a catalogue file: the JPL catdir.cat, the CDMS "
                 "partition-function table, or a two-column table T Q")
      ->type_name("TABLE");
  // A vector option in CLI11 would otherwise go on taking the words after it: in --line "2 - 1"
  // co.dat the file name would become a second selection and FILE would be missing. With one value
  // per --line, several lines need the option repeated.
  app.add_option("--line", options.lines,
                 "only this line: its label as printed (\"2 - 1\") or UPPER-LOWER level "
                 "numbers; may be repeated")
      ->type_name("SELECT")
      ->allow_extra_args(false);
  app.add_option_function<std::string>(
         "--fmin",
         [&options](const std::string& text) {
           double v = 0.0;
           // Written as a negated comparison so that a NaN would be refused too, as it fails every
           // comparison.
           if (!cmdline::parse_number(text, v) || !(v >= 0.0))
             throw CLI::ValidationError("--fmin: the value must be a number, 0 or above (\"" +
                                        text + "\")");
           // Adding 0.0 turns -0 into 0: "-0" passes the test above, since -0.0 >= 0.0 holds.
           options.fmin_ghz = v + 0.0;
         },
         "only lines at this frequency or above, GHz")
      ->type_name("GHZ");
  app.add_option_function<std::string>(
         "--fmax",
         [&options](const std::string& text) {
           double v = 0.0;
           if (!cmdline::parse_number(text, v) || !(v >= 0.0))
             throw CLI::ValidationError("--fmax: the value must be a number, 0 or above (\"" +
                                        text + "\")");
           options.fmax_ghz = v + 0.0;
         },
         "only lines at this frequency or below, GHz")
      ->type_name("GHZ");
  app.add_option_function<std::string>(
         "--sort",
         [&options](const std::string& key) {
           // No word selects SortKey::file, so another value after the parse shows that --sort was
           // given; the --partition check relies on this.
           if (key == "w")
             options.sort = SortKey::w;
           else if (key == "tau")
             options.sort = SortKey::tau;
           else if (key == "freq")
             options.sort = SortKey::freq;
           else
             throw CLI::ValidationError("--sort: the key is w, tau or freq, not \"" + key + "\"");
         },
         "order the lines by w or tau (descending) or freq (ascending); default: as in the "
         "file")
      ->type_name("KEY");
  app.add_option("FILE", options.input, "the molecule's file (- for standard input)")
      ->required();

  // The callbacks hold references to the caller's options, which are filled during this call.
  // Help, version and parse errors return at once, so asking for help is not refused for want of
  // -T.
  cmdline::Parsed parsed = cmdline::parse(app, args);
  if (parsed.kind != cmdline::Parsed::Kind::run) return parsed;
  // The text is shown after "ltemodel: " and followed by a full stop and a hint to try --help, so
  // a reason carries no full stop of its own.
  const auto usage = [](std::string what) {
    return cmdline::Parsed{cmdline::Parsed::Kind::usage_error, std::move(what)};
  };
  if (options.temperatures.empty()) return usage("no excitation temperature given (-T)");
  // The limits are compared only when both are given. Equal ones pass, while --fmin 230 --fmax 115
  // is refused.
  if (options.fmin_ghz && options.fmax_ghz && *options.fmax_ghz < *options.fmin_ghz)
    return usage("--fmax lies below --fmin");
  if (options.partition_only && (!options.lines.empty() || options.fmin_ghz || options.fmax_ghz ||
                                 options.sort != SortKey::file))
    return usage("--partition takes no choice of lines (--line, --fmin, --fmax, --sort)");
  // Without a column density write_model sets tau and W to 0 in every row, which leaves nothing to
  // order by. Sorting by frequency needs no -N.
  if ((options.sort == SortKey::w || options.sort == SortKey::tau) && options.columns.empty())
    return usage("--sort w and --sort tau need a column density (-N)");
  // Q depends on the temperature alone: a column density or a width given
  // with --partition changes nothing, and the run says so.
  if (options.partition_only && (!options.columns.empty() || app.count("--width") > 0))
    options.notes.emplace_back("--partition gives the partition function alone; -N and -w change nothing");
  // The kind is still run here, since a note does not stop anything: ltemodel_main prints the
  // notes before it loads the molecule.
  return parsed;
}

}  // namespace ltemodel
