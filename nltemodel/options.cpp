/*
 * Declares the command line and turns it into an Options. Checks that concern one option run in
 * its callback while cmdline::parse works through the arguments, and they throw
 * CLI::ValidationError. Rules that join several options are tested afterwards, when all values are
 * in place, and come back as a usage error in the returned Parsed. Code that runs later relies on
 * both: the plot needs a grid with one varying density, and the levels file needs a named output.
 */
#include "nltemodel/options.hpp"

#include <CLI/CLI.hpp>

#include <string_view>

#include "cmdline/number.hpp"
#include "cmdline/value_list.hpp"
#include "nltemodel/density_plot.hpp"
#include "recio/record_io.hpp"

namespace nltemodel {

namespace {

constexpr const char* description =
    "Lines of a molecule out of LTE: the populations of its levels in statistical\n"
    "equilibrium between collisions (the rates of a LAMDA file) and radiation (an\n"
    "escape probability), then the excitation temperature, optical depth,\n"
    "brightness, integrated intensity and flux of every line, for every\n"
    "combination of kinetic temperature, partner densities and column density.\n"
    "FILE is a LAMDA molecular data file with its collision rates; - reads\n"
    "standard input.";

constexpr const char* footer =
    "Partners: H2, pH2 (p-H2, para-H2), oH2 (o-H2, ortho-H2), e (e-), H, He, H+.\n"
    "Lists (-T, -n, -N): 20 or 10,20,50; a range START:END:STEP (10:300:10\n"
    "includes 300) or START:END:xFACTOR (1e2:1e6:x10).  Models run with T\n"
    "outermost, then each partner's densities in the order given, N innermost.\n"
    "CSV columns: tkin, n_<partner> for each partner given (n_h2, n_ph2, n_oh2,\n"
    "n_e, n_h, n_he, n_hplus), n_cm2, upper,lower,label,freq_ghz,eu_k,gu,aul,\n"
    "tex,tau,tr_k,pop_u,pop_l,w_kkms,flux_cgs,iterations,converged; with\n"
    "--levels the file OUT.levels.csv holds tkin, the densities, n_cm2,\n"
    "level,label,energy_k,g,pop.\n"
    "Exit status: 0 done, 1 FILE refused for what it holds, 2 usage error or\n"
    "failure, 3 a model did not converge (its rows say converged=false),\n"
    "128+N interrupted by signal N.";

// Several spellings share one id, and it is the id that later code works with; the spelling typed
// is kept only for messages.
constexpr struct {
  std::string_view name;
  int id;
} partner_names[] = {
    {"H2", 1},       {"pH2", 2}, {"p-H2", 2}, {"para-H2", 2}, {"oH2", 3}, {"o-H2", 3},
    {"ortho-H2", 3}, {"e", 4},   {"e-", 4},   {"H", 5},       {"He", 6},  {"H+", 7},
};

}  // namespace

// The match is exact, including case: "h2" is not found. 0 stands for an unknown name and is not
// used as an id in the table.
int partner_id(std::string_view name) {
  for (const auto& p : partner_names)
    if (p.name == name) return p.id;
  return 0;
}

// Expects options to hold no densities yet, since they are appended to the list and compared with
// those already there. The callbacks write straight into options, so after a usage error it may be
// partly filled.
cmdline::Parsed parse_options(std::span<const char* const> args, Options& options) {
  CLI::App app;
  cmdline::set_conventions(app, "nltemodel", description);
  app.footer(footer);
  using cmdline::Range;
  cmdline::add_number_list(app, "-T,--tkin", options.temperatures,
                           "kinetic temperatures, K (a list); required", Range::positive);
  // The callback for the whole list is empty because the work is done in each(), which gets one
  // PARTNER=LIST at a time. Taking one argument per -n keeps a following FILE from being read as a
  // second density: in "-n H2=1e4 co.dat" the last word is left for FILE.
  app.add_option_function<std::vector<std::string>>(
         "-n,--density", [](const std::vector<std::string>&) {},
         "a collision partner's densities, cm-3 (PARTNER=LIST); may be repeated")
      ->type_name("PARTNER=LIST")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->expected(1)
      ->allow_extra_args(false)
      ->each([&options](const std::string& text) {
        // Split at the first '=': "H2=1e4,1e5" gives the name H2 and the list 1e4,1e5.
        const std::size_t eq = text.find('=');
        if (eq == std::string::npos)
          throw CLI::ValidationError("write PARTNER=LIST (H2=1e4), not \"" + text +
                                     "\"");
        const std::string name = text.substr(0, eq);
        DensityOption d;
        d.id = partner_id(name);
        d.given = name;
        if (d.id == 0)
          throw CLI::ValidationError("\"" + name +
                                     "\" is not a partner (H2, pH2, oH2, e, H, He, H+)");
        // Compared by id, so that pH2 followed by para-H2 is found to be the same partner. The
        // message quotes the earlier spelling, which may differ from this one.
        for (const DensityOption& before : options.densities)
          if (before.id == d.id)
            throw CLI::ValidationError(name + " is given twice (as " +
                                       before.given + " before)");
        std::string error;
        if (!cmdline::add_values(text.substr(eq + 1), d.values, error, false))
          throw CLI::ValidationError(name + ": " + error);
        // NaN fails the comparison and is refused with the negative values, while 0 is allowed.
        // Since -0 passes as well, adding 0.0 makes it plain 0, so that no sign reaches the
        // output.
        for (double& v : d.values) {
          if (!(v >= 0.0))
            throw CLI::ValidationError(name +
                                       ": every value must be a number, 0 or above");
          v += 0.0;
        }
        options.densities.push_back(std::move(d));
      });
  cmdline::add_number_list(app, "-N,--column", options.columns,
                           "column densities of the molecule, cm-2 (a list); required",
                           Range::non_negative);
  cmdline::add_number(app, "-w,--width", options.width_kms,
                      "FWHM of the Gaussian line, km/s (default 1)", Range::positive);
  app.add_option_function<std::string>(
         "--geometry",
         [&options](const std::string& g) {
           // The default geometry stays in options when --geometry is absent, as this callback
           // runs only for a given option.
           if (g == "sphere")
             options.geometry = nlte::Geometry::sphere;
           else if (g == "lvg")
             options.geometry = nlte::Geometry::lvg;
           else if (g == "slab")
             options.geometry = nlte::Geometry::slab;
           else
             throw CLI::ValidationError("--geometry: sphere, lvg or slab, not \"" + g + "\"");
         },
         "escape probability of a uniform sphere (default), an expanding sphere (lvg) or a "
         "slab")
      ->type_name("KIND");
  cmdline::add_number(app, "--tbg", options.background_k,
                      "background radiation temperature, K (default 2.725; 0 for none)",
                      Range::non_negative);
  app.add_option_function<std::string>(
         "--opr",
         [&options](const std::string& text) {
           double v = 0.0;
           // Refuses text that is not a number, negative values and NaN. With the option absent,
           // ortho_para stays empty, which note_split reports as the thermal ratio.
           if (!cmdline::parse_number(text, v) || !(v >= 0.0))
             throw CLI::ValidationError("--opr: the ratio must be a number, 0 or above (\"" +
                                        text + "\")");
           options.ortho_para = v + 0.0;
         },
         "ortho/para ratio that splits H2 for a file with para- and ortho-H2 rates only "
         "(default: thermal, min(3, 9 exp(-170.6/T)))")
      ->type_name("R");
  // One selector per --line, so that the word after it can still be FILE.
  app.add_option("--line", options.lines,
                 "only this line: its label as printed (\"2 - 1\") or UPPER-LOWER level "
                 "numbers; may be repeated")
      ->type_name("SELECT")
      ->allow_extra_args(false);
  // Makes the callback for --fmin or --fmax. The callback keeps a reference to target, which is a
  // member of options and outlives the parsing; the optional stays empty when no limit is given.
  const auto frequency = [](std::optional<double>& target, const char* name) {
    return [&target, name](const std::string& text) {
      double v = 0.0;
      if (!cmdline::parse_number(text, v) || !(v >= 0.0))
        throw CLI::ValidationError(std::string(name) +
                                   ": the value must be a number, 0 or above (\"" + text + "\")");
      target = v + 0.0;
    };
  };
  app.add_option_function<std::string>("--fmin", frequency(options.fmin_ghz, "--fmin"),
                                       "only lines at this frequency or above, GHz")
      ->type_name("GHZ");
  app.add_option_function<std::string>("--fmax", frequency(options.fmax_ghz, "--fmax"),
                                       "only lines at this frequency or below, GHz")
      ->type_name("GHZ");
  app.add_option_function<std::string>(
         "--sort",
         [&options](const std::string& key) {
           if (key == "w")
             options.sort = SortKey::w;
           else if (key == "tau")
             options.sort = SortKey::tau;
           else if (key == "freq")
             options.sort = SortKey::freq;
           else
             throw CLI::ValidationError("--sort: the key is w, tau or freq, not \"" + key + "\"");
         },
         "order the lines of each model by w or tau (descending) or freq (ascending)")
      ->type_name("KEY");
  app.add_flag("--csv", options.csv, "comma-separated values with one header row");
  app.add_flag("--levels", options.levels,
               "the population of every level too: a second table after each model's, or "
               "with --csv the file OUT.levels.csv (needs -o)");
  app.add_option("-o,--output", options.output,
                 "write to OUT (replaced only when complete); default standard output, also "
                 "with -")
      ->type_name("OUT")
      ->check([](const std::string& name) -> std::string {
        if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
          return "an output file name must not end in a blank";
        return {};
      });
  app.add_option("--plot", options.plot,
                 "draw T_ex of the lines against the one partner's density that varies (one "
                 "-T, one -N) into PLOT: .png, .pdf or .svg")
      ->type_name("PLOT");
  app.add_option_function<std::string>(
         "-j,--jobs",
         [&options](const std::string& text) {
           int v = 0;
           double d = 0.0;
           // The range is tested before the cast, because converting a double that does not fit
           // into an int is undefined; the || stops at the first failure. The cast drops a
           // fraction, so 2.5 becomes 2, differs from d and is refused. v is assigned inside the
           // condition and used only after it has passed.
           if (!cmdline::parse_number(text, d) || !(d >= 1.0) || !(d <= 1024.0) ||
               d != static_cast<double>(v = static_cast<int>(d)))
             throw CLI::ValidationError("-j: the number of jobs is a whole number from 1 to "
                                        "1024 (\"" + text + "\")");
           options.jobs = static_cast<unsigned>(v);
         },
         "models solved at once (default: the machine's cores); the output is the same")
      ->type_name("N");
  // For the tests: a budget of iterations so small that a model cannot
  // converge in it.
  app.add_option_function<std::string>(
         "--max-iterations",
         [&options](const std::string& text) {
           double d = 0.0;
           // Same order of tests as for -j: the limit of 1e6 keeps the cast in range.
           if (!cmdline::parse_number(text, d) || !(d >= 1.0) || !(d <= 1e6) ||
               d != static_cast<double>(static_cast<int>(d)))
             throw CLI::ValidationError("--max-iterations: a whole number from 1 to 1000000");
           options.iteration_budget = static_cast<int>(d);
         },
         "")
      ->group("");
  app.add_option("FILE", options.input, "the molecule's LAMDA file (- for standard input)")
      ->required();

  // The callbacks above run inside this call. Help, version and errors found there return at once,
  // so that a request for help is not answered with a complaint about a missing -T.
  cmdline::Parsed parsed = cmdline::parse(app, args);
  if (parsed.kind != cmdline::Parsed::Kind::run) return parsed;
  const auto usage = [](std::string what) {
    return cmdline::Parsed{cmdline::Parsed::Kind::usage_error, std::move(what)};
  };
  // The three lists are tested here, so that the message can name the option to give. The plot
  // check further down can then count on at least one value of each kind.
  if (options.temperatures.empty()) return usage("no kinetic temperature given (-T)");
  if (options.densities.empty())
    return usage("no collision partner's density given (-n PARTNER=LIST)");
  if (options.columns.empty()) return usage("no column density given (-N)");
  // Equal limits are allowed and select a single frequency.
  if (options.fmin_ghz && options.fmax_ghz && *options.fmax_ghz < *options.fmin_ghz)
    return usage("--fmax lies below --fmin");
  // Both an absent -o and "-" mean standard output, which gives no name to build OUT.levels.csv
  // from.
  if (options.levels && options.csv && (!options.output || *options.output == "-"))
    return usage("--levels with --csv writes OUT.levels.csv beside the output: give -o OUT");
  if (options.plot) {
    // Also stores the format found from the ending in plot_format, which the rendering uses later.
    if (!plot::format_from_name(*options.plot, options.plot_format))
      return usage("--plot: the file name must end in .png, .pdf or .svg (\"" + *options.plot +
                   "\")");
    // Refused here, before the molecule is read and the grid solved, since DensityPlot itself does
    // not test the grid again.
    if (const std::string why = density_plot_refusal(options); !why.empty()) return usage(why);
    // By the file, however named (./d.png, a link): the second would
    // replace the first.  (OUT.levels.csv never ends as a figure does.)
    if (options.output && *options.output != "-" &&
        recio::same_output_file(*options.output, *options.plot))
      return usage("--plot names a file that -o writes (\"" + *options.plot + "\")");
  }
  return parsed;
}

}  // namespace nltemodel
