/*
 * Turns the command line into Options in two stages. First the options are declared to CLI11, with
 * converters and checks that judge one value at a time and write straight into Options. After the
 * parse come the rules that join several options: the two output formats, the width a method
 * needs, the one standard input, and the plot's format and file. A parse that does not end in a
 * run, such as one for help, returns before those rules, so Options is complete only when the
 * returned kind is run.
 */
#include "rotdiag/options.hpp"

#include <CLI/CLI.hpp>

#include <cmath>

#include "cmdline/number.hpp"
#include "recio/record_io.hpp"

namespace rotdiag {

namespace {

constexpr const char* description =
    "Excitation temperature and total column density of a molecule from the\n"
    "integrated intensities of its lines: the rotation diagram, the diagram\n"
    "corrected for optical depth, or an exact LTE fit, with uncertainties.\n"
    "MOLFILE is a transition data file, a LAMDA file or a JPL/CDMS catalogue\n"
    "file (with --partition-table); MEASURED a CSV file with a header row naming\n"
    "label (or upper,lower, or freq_ghz), w_kkms (K km/s) and optionally\n"
    "sigma_kkms; or a window holding a group of lines (hyperfine satellites,\n"
    "a blend) by fmin_ghz,fmax_ghz or vmin_kms,vmax_kms (radio convention, about\n"
    "rest_ghz or --rest), its W the integral of the group's brightness over it.\n"
    "- reads standard input (for one of the two).";

constexpr const char* footer =
    "Methods: diagram (thin lines; the background factor iterated in T),\n"
    "opacity (each N_u corrected by tau0/G(tau0), iterated; needs -w), lte (W\n"
    "fitted with the exact line model; needs -w).  A window's W is modelled\n"
    "by the diagram as its lines' thin W summed, one point at their weighted\n"
    "E_u; by opacity and lte with their opacities added and the brightness\n"
    "integrated over the window.\n"
    "CSV columns: label,upper,lower,freq_ghz,eu_k,gu,w_kkms,sigma_kkms,used,\n"
    "nu_gu_cm2,nu_gu_sigma_cm2,model_nu_gu_cm2,residual_sigma,tau,w_model_kkms.\n"
    "Exit status: 0 done, 1 a file refused for what it holds or no fit, 2 usage\n"
    "error or failure, 128+N interrupted by signal N.";

// A whole number from `least` to `most`, for --mc and --seed.
std::function<void(const std::string&)> whole_number(const char* option, double least,
                                                     double most,
                                                     std::function<void(double)> set) {
  // The limits, the option's name and the setter are captured by value, because CLI11 calls this
  // after whole_number has returned. The name is kept as a bare pointer, so it has to outlive the
  // parse, as a string literal does.
  return [option, least, most, set](const std::string& text) {
    double v = 0.0;
    // The comparison with floor refuses 2.5, and NaN as well, since NaN differs from itself. An
    // infinite value passes that test but falls to the limits. The setter therefore sees only
    // whole numbers in range, which its casts rely on.
    if (!cmdline::parse_number(text, v) || v != std::floor(v) || v < least || v > most) {
      std::string range;
      // For --mc the range reads "1 to 10000000". An upper limit of 1e15 or more is always written
      // as 2^53, so another limit of that size would need its own text here.
      range += std::to_string(static_cast<long long>(least)) + " to " +
               (most >= 1e15 ? std::string("2^53") : std::to_string(static_cast<long long>(most)));
      throw CLI::ValidationError(std::string(option) + ": the value must be a whole number from " +
                                 range + " (\"" + text + "\")");
    }
    set(v);
  };
}

// A CLI11 check: an empty string returned means the name is accepted, any other text is the error
// message. "out.csv" passes and "out.csv" followed by a space or tab is refused; an empty name is
// not judged here.
std::string no_trailing_blank(const std::string& name) {
  if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
    return "a file name must not end in a blank";
  return {};
}

}  // namespace

cmdline::Parsed parse_options(std::span<const char* const> args, Options& options) {
  CLI::App app;
  cmdline::set_conventions(app, "rotdiag", description);
  app.footer(footer);
  using cmdline::Range;
  // The word is compared exactly, so "LTE" is refused. Without the option the callback does not
  // run and the default in Options stands.
  app.add_option_function<std::string>(
         "-m,--method",
         [&options](const std::string& m) {
           if (m == "diagram")
             options.method = Method::diagram;
           else if (m == "opacity")
             options.method = Method::opacity;
           else if (m == "lte")
             options.method = Method::lte;
           else
             throw CLI::ValidationError("--method: the method is diagram, opacity or lte, not \"" +
                                        m + "\"");
         },
         "diagram (default), opacity or lte")
      ->type_name("METHOD");
  // The range keeps a given width above 0, which leaves 0 free to mean that none was given; the
  // test after the parse depends on this.
  cmdline::add_number(app, "-w,--width", options.width_kms,
                      "FWHM of the Gaussian lines, km/s (needed by opacity and lte; with "
                      "diagram, gives each line's tau0 at the fit)",
                      Range::positive);
  // Zero is allowed here, unlike for the other numbers, because it is the way to ask for no
  // background.
  cmdline::add_number(app, "--tbg", options.background_k,
                      "background radiation temperature, K (default 2.725; 0 for none)",
                      Range::non_negative);
  cmdline::add_number(app, "--match", options.match_mhz,
                      "a freq_ghz matches the nearest line within this, MHz (default 1)",
                      Range::positive);
  cmdline::add_number(app, "--rest", options.rest_ghz,
                      "rest frequency, GHz, of the velocity axis (radio convention) of window "
                      "rows without rest_ghz (default for fmin_ghz,fmax_ghz: the window's centre)",
                      Range::positive);
  // CLI11 keeps references to these two flags and fills them during the parse, so they must live
  // in this function until it is over.
  bool csv = false, json = false;
  app.add_flag("--csv", csv, "write the per-line table as CSV");
  app.add_flag("--json", json, "write the whole result as JSON");
  app.add_option("-o,--output", options.output,
                 "write to OUT (replaced only when complete); default standard output, also "
                 "with -")
      ->type_name("OUT")
      ->check(no_trailing_blank);
  app.add_option("--plot", options.plot,
                 "draw the diagram into PLOT: .png, .pdf or .svg (replaced only when complete)")
      ->type_name("PLOT")
      ->check(no_trailing_blank);
  // The upper limit of ten million also keeps the cast to int from overflowing. The lower limit of
  // 1 leaves 0 in mc_draws to mean that no redraws were asked for.
  app.add_option_function<std::string>(
         "--mc",
         whole_number("--mc", 1, 10000000, [&options](double v) { options.mc_draws = static_cast<int>(v); }),
         "also N redraws of W with their sigma_kkms, and the 16th/50th/84th percentiles of "
         "T and N")
      ->type_name("N");
  // The seed is read as a double, and up to 2^53 = 9007199254740992 each whole number has an exact
  // one. Beyond it neighbouring seeds would fall together: 2^53 + 1 would be rounded to 2^53.
  app.add_option_function<std::string>(
         "--seed",
         whole_number("--seed", 0, 9007199254740992.0,
                      [&options](double v) { options.seed = static_cast<std::uint64_t>(v); }),
         "seed of the redraws (default 1)")
      ->type_name("SEED");
  app.add_option_function<std::string>(
         "--format",
         [&options](const std::string& kind) {
           if (kind == "data")
             options.file_format = molfile::Format::data;
           else if (kind == "lamda")
             options.file_format = molfile::Format::lamda;
           else if (kind == "cat")
             options.file_format = molfile::Format::catalogue;
           else
             throw CLI::ValidationError("--format: the format is data, lamda or cat, not \"" +
                                        kind + "\"");
         },
         "read MOLFILE as KIND: data, lamda or cat")
      ->type_name("KIND");
  app.add_option("--partition-table", options.partition_table,
                 "partition function of a catalogue file: the JPL catdir.cat, the CDMS "
                 "partition-function table, or a two-column table T Q")
      ->type_name("TABLE");
  app.add_option("MOLFILE", options.molfile, "the molecule's file")->required();
  app.add_option("MEASURED", options.measured, "the measured lines (CSV)")->required();

  // The callbacks above run in here, so nothing may be read from the options, or from csv and
  // json, before this call.
  cmdline::Parsed parsed = cmdline::parse(app, args);
  if (parsed.kind != cmdline::Parsed::Kind::run) return parsed;
  const auto usage = [](std::string what) {
    return cmdline::Parsed{cmdline::Parsed::Kind::usage_error, std::move(what)};
  };
  if (csv && json) return usage("--csv and --json exclude each other");
  // The refusal above has to come first: with both flags set, this choice would quietly take CSV.
  options.format = csv ? OutputFormat::csv : json ? OutputFormat::json : OutputFormat::text;
  // Method and width can come in either order, so the pair is judged only when both are read. The
  // diagram method goes through with a width of 0, which stands for not given.
  if (options.method != Method::diagram && !(options.width_kms > 0.0))
    return usage("--method " + std::string(method_name(options.method)) +
                 " needs the line width (-w)");
  if (options.molfile == "-" && options.measured == "-")
    return usage("MOLFILE and MEASURED cannot both be standard input");
  // The plot's format comes from its file name alone, so "d.pdf" sets PDF, and a name with another
  // ending is refused before the run. The comparison with the output file is skipped when the
  // result goes to standard output, since no file can then be replaced.
  if (options.plot) {
    if (!plot::format_from_name(*options.plot, options.plot_format))
      return usage("--plot: the file name must end in .png, .pdf or .svg (\"" + *options.plot +
                   "\")");
    // By the file, however named (./d.png, a link): the second would
    // replace the first.
    if (options.output && *options.output != "-" &&
        recio::same_output_file(*options.output, *options.plot))
      return usage("-o and --plot name one file (\"" + *options.plot + "\")");
  }
  return parsed;
}

}  // namespace rotdiag
