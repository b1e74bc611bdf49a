/*
 * Turns the arguments into a Request in two stages. CLI11 first fills the request and a few locals
 * through bound references and callbacks, checking each value on its own. Once it has succeeded,
 * the rules that span several options are tested in order, and the first one broken is returned as
 * a usage error. Checks on the outputs, the beam and the efficiency come first and hold for every
 * run. A run with --model then returns early, while any other goes on to build one component from
 * the FILEs. On an error the request may already be partly filled, so it is usable only when the
 * returned kind is run.
 */
#include "ltespec/options.hpp"

#include <CLI/CLI.hpp>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cmdline/number_text.hpp"
#include "ltespec/axis.hpp"
#include "plot/figure.hpp"
#include "recio/record_io.hpp"

namespace ltespec {

namespace {

// The line breaks are part of the text, so a reworded sentence has to be wrapped again by hand.
// The footer below is laid out the same way.
constexpr const char* description =
    "The spectrum a telescope sees of molecules in LTE: every line of each\n"
    "component on a frequency axis, opacities adding where lines overlap,\n"
    "averaged over real channels.  All the FILEs are one component, one gas\n"
    "(-T, -w, --vlsr, --size) whose species' opacities add, with one -N for\n"
    "all or one per FILE (-N 1e17,1.4e15 co.lamda 13co.cat); components side\n"
    "by side, each its own gas, come from a model file (--model).  FILE is a\n"
    "transition data file, a LAMDA file, or a JPL/CDMS catalogue file (with\n"
    "--partition-table, which serves the catalogues among the FILEs); - reads\n"
    "standard input.";

constexpr const char* footer =
    "Output: CSV with the columns freq_ghz,tb_k then tau_NAME for each\n"
    "species (the channel mean of its opacity; NAME is the molecule's name in\n"
    "its LAMDA file or JPL/CDMS partition table, else the file's stem; a second\n"
    "of one name is NAME_2), on standard output unless --fits or --plot is\n"
    "given without -o.  Components add their brightness: they sit side by\n"
    "side in the beam.\n"
    "Between freq_ghz and the opacities: v_kms, the channel's velocity, whenever\n"
    "a rest frequency is known (--rest, an observed FITS file's RESTFRQ, or the\n"
    "one line reaching into the band); tb_k, the main-beam brightness T_mb;\n"
    "ta_k = E tb_k, the antenna temperature T_A*, with --eta-mb E; s_jy_beam,\n"
    "tb_k as Jy per beam (2 k nu^2 Omega_b T / c^2), with --beam or --dish.\n"
    "Exit status: 0 done, 1 a file refused for what it holds, 2 usage error or\n"
    "failure, 128+N interrupted by signal N.";

// A CLI11 check: an empty string accepts the value and any other text is the error. A name such as
// "out.csv " is refused here, before anything is opened.
std::string no_trailing_blank(const std::string& name) {
  if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
    return "a file name must not end in a blank";
  return {};
}

// What is wrong with the choice of axis options, or nothing.
std::string velocity_axis_usage(bool band, bool channel, bool vband, bool vchannel, bool observed,
                                bool rest) {
  // Contradictions are tested before omissions, so --vband with --channel is told that the two
  // axes exclude each other, not that --vchannel is missing. An empty result means only that the
  // velocity options are consistent; a missing --band or --channel is left to the caller.
  if ((vband || vchannel) && (band || channel))
    return "--vband/--vchannel and --band/--channel exclude each other: the axis is in velocity "
           "or in frequency";
  if ((vband || vchannel) && observed)
    return "--observed gives the channels: no --vband or --vchannel with it";
  // True when exactly one of the two is given. Past this line both are present or both absent,
  // which is why the next test looks at vband alone.
  if (vband != vchannel)
    return vband ? "no channel width given (--vchannel)" : "--vchannel needs --vband";
  if (vband && !rest) return "--vband needs the rest frequency of the velocities (--rest)";
  return {};
}

cmdline::Parsed usage(std::string what) {
  return cmdline::Parsed{cmdline::Parsed::Kind::usage_error, std::move(what)};
}

}  // namespace

// The locals declared here are bound to the options by reference, so they must stay alive until
// the parse is done. The CLI::Option pointers belong to app and are kept for their count(), which
// tells an option that was given from one left at its default.
cmdline::Parsed parse_options(std::span<const char* const> args, Request& request) {
  CLI::App app;
  cmdline::set_conventions(app, "ltespec", description);
  app.footer(footer);
  using cmdline::Range;
  // c collects the conditions of the single gas. sp is a pattern holding what the FILEs share, the
  // format and the partition table, and is copied once per FILE at the end.
  Component c;
  Species sp;
  Spectrum& s = request.spectrum;
  Outputs& out = request.outputs;
  std::vector<std::string> files;
  double beam = 0;
  double dish = 0;
  double rest = 0;

  // The component.
  std::vector<double> columns;
  // Only the sign of each number is checked here. How many numbers there are can be compared with
  // the number of FILEs only after the whole line is parsed, since the two may come in any order.
  CLI::Option* column = cmdline::add_number_list(
      app, "-N,--column", columns,
      "total column density, cm-2: one for every FILE, or one per FILE in their order "
      "(-N 1e17,1.4e15)",
      Range::non_negative);
  CLI::Option* tex =
      cmdline::add_number(app, "-T,--tex", c.tex_k, "excitation temperature, K", Range::positive);
  CLI::Option* width = cmdline::add_number(app, "-w,--width", c.fwhm_kms,
                                           "FWHM of the lines' opacity, km/s", Range::positive);
  CLI::Option* vlsr = cmdline::add_number(app, "--vlsr", c.vlsr_kms,
                                          "velocity of the source, km/s (default 0)", Range::any);
  CLI::Option* size = cmdline::add_number(
      app, "--size", c.size_arcsec,
      "FWHM of the source, arcsec (default: it fills the beam); needs --beam or --dish",
      Range::positive);
  CLI::Option* table =
      app.add_option("--partition-table", sp.partition_table,
                     "partition function of a catalogue file: the JPL catdir.cat, the CDMS "
                     "partition-function table, or a two-column table T Q")
          ->type_name("TABLE");
  // The callback runs only when the option is given, so without it sp.format keeps its default. A
  // ValidationError is one of CLI11's parse errors and ends the parse as its own do.
  CLI::Option* format =
      app.add_option_function<std::string>(
             "--format",
             [&sp](const std::string& kind) {
               if (kind == "data")
                 sp.format = molfile::Format::data;
               else if (kind == "lamda")
                 sp.format = molfile::Format::lamda;
               else if (kind == "cat")
                 sp.format = molfile::Format::catalogue;
               else
                 throw CLI::ValidationError("--format: the format is data, lamda or cat, not \"" +
                                            kind + "\"");
             },
             "read each FILE as KIND: data, lamda or cat (default: told from the content)")
          ->type_name("KIND");

  // The axis and the telescope.
  CLI::Option* band_option =
      app.add_option_function<std::string>(
             "--band",
             [&s](const std::string& text) {
               // The text holds two numbers, so parse_band splits it and writes both bounds
               // straight into the spectrum. Its error does not name the option, so the prefix is
               // added here.
               std::string error;
               if (!parse_band(text, s.fmin_ghz, s.fmax_ghz, error))
                 throw CLI::ValidationError("--band: " + error);
             },
             "the band FMIN:FMAX, GHz (LSRK), cut into channels of --channel")
          ->type_name("FMIN:FMAX");
  CLI::Option* channel = cmdline::add_number(app, "--channel", s.channel_mhz,
                                             "channel width, MHz", Range::positive);
  CLI::Option* observed =
      app.add_option("--observed", s.observed,
                     "compute on the channels of an observed spectrum: a CSV file with columns "
                     "freq_ghz (or v_kms, with --rest) and tb_k, or a one-dimensional FITS "
                     "spectrum in LSRK (CTYPE FREQ, FREQ-LOG, VRAD or VOPT; BUNIT K, or Jy/beam "
                     "with --beam or --dish)")
          ->type_name("FILE");
  CLI::Option* velocity =
      app.add_option_function<std::string>(
             "--velocity",
             [&s](const std::string& name) {
               // Only the name is checked here. Whether --vlsr is possible in this convention has
               // to wait until after the parse, because --velocity may follow --vlsr on the
               // command line.
               if (!lte::convention_from_name(name, s.convention))
                 throw CLI::ValidationError(
                     "--velocity: the convention is radio, optical or relativistic, not \"" +
                     name + "\"");
             },
             "velocity convention: radio (default), optical or relativistic")
          ->type_name("KIND");
  CLI::Option* vband_option =
      app.add_option_function<std::string>(
             "--vband",
             [&s](const std::string& text) {
               std::string error;
               if (!parse_velocity_band(text, s.vmin_kms, s.vmax_kms, error))
                 throw CLI::ValidationError("--vband: " + error);
             },
             "the band VMIN:VMAX in velocity, km/s (LSRK, the --velocity convention, about "
             "--rest), cut into channels of --vchannel: instead of --band")
          ->type_name("VMIN:VMAX");
  CLI::Option* vchannel = cmdline::add_number(
      app, "--vchannel", s.vchannel_kms, "channel width in velocity, km/s", Range::positive);
  CLI::Option* xaxis =
      app.add_option_function<std::string>(
             "--xaxis",
             [&s](const std::string& name) {
               if (name == "velocity")
                 s.xaxis = Spectrum::XAxis::velocity;
               else if (name == "frequency")
                 s.xaxis = Spectrum::XAxis::frequency;
               else
                 throw CLI::ValidationError(
                     "--xaxis: the plot's axis is velocity or frequency, not \"" + name + "\"");
             },
             "the plot's horizontal axis: velocity (the default with --vband; needs a rest "
             "frequency) or frequency")
          ->type_name("KIND");
  // Held in a local until its upper bound has been tested, as Range::positive gives only the lower
  // one. s.eta_mb therefore stays unset unless the option is given.
  double eta_mb = 1;
  CLI::Option* eta_option = cmdline::add_number(
      app, "--eta-mb", eta_mb,
      "main-beam efficiency, 0 < E <= 1: adds the column ta_k = E tb_k (T_A*), and an "
      "observed spectrum is read as T_A*",
      Range::positive);
  CLI::Option* beam_option = cmdline::add_number(
      app, "--beam", beam, "FWHM of the Gaussian beam, arcsec", Range::positive);
  CLI::Option* dish_option = cmdline::add_number(
      app, "--dish", dish, "diameter of the dish, m: a beam of FWHM 1.2 lambda/D", Range::positive);
  CLI::Option* tbg = cmdline::add_number(
      app, "--tbg", s.background_k,
      "background radiation temperature, K (default 2.725; 0 for none)", Range::non_negative);

  CLI::Option* model =
      app.add_option("--model", request.model_file,
                     "the components and the axis from a model file (TOML): [spectrum] and "
                     "[[component]] tables")
          ->type_name("MODEL");

  // The outputs.
  app.add_option("-o,--output", out.csv,
                 "write the CSV to OUT (replaced only when complete); - for standard output")
      ->type_name("OUT")
      ->check(no_trailing_blank);
  app.add_option("--fits", out.fits, "write the spectrum as a FITS file")
      ->type_name("OUT.fits")
      ->check(no_trailing_blank);
  app.add_option("--plot", out.plot, "draw the spectrum: OUT.png, OUT.pdf or OUT.svg")
      ->type_name("OUT")
      ->check([](const std::string& name) -> std::string {
        // f is there only because format_from_name needs somewhere to write; this check uses the
        // verdict and drops the format.
        plot::Format f = plot::Format::png;
        if (!plot::format_from_name(name, f))
          return "--plot: the file name ends in .png, .pdf or .svg, not \"" + name + "\"";
        return no_trailing_blank(name);
      });
  app.add_option("--title", out.title,
                 "the plot's title (default: the molecules' names, \"CO + 13CO\")")
      ->type_name("TEXT");
  CLI::Option* rest_option = cmdline::add_number(
      app, "--rest", rest,
      "rest frequency of the velocities, GHz: the v_kms column, RESTFRQ of the FITS file, "
      "--vband and the velocity axis of the plot",
      Range::positive);

  app.add_option("FILE", files,
                 "the molecules' files, the species of one gas (- for standard input)");

  // Help, version and parse errors leave here, so the checks below can rely on every value having
  // passed its own range or callback.
  cmdline::Parsed parsed = cmdline::parse(app, args);
  if (parsed.kind != cmdline::Parsed::Kind::run) return parsed;

  // Recorded before the --model branch returns, so both kinds of run keep their arguments.
  for (const char* a : args) request.command.emplace_back(a);
  if (rest_option->count() > 0) out.rest_ghz = rest;
  if (beam_option->count() > 0 && dish_option->count() > 0)
    return usage("--beam and --dish exclude each other");
  // At most one of the two is non-zero after the test above; with neither option given, both are
  // 0.
  s.beam = lte::Beam{beam, dish};
  // Two levels of indirection: *name is the optional, **name the string in it.
  for (const auto* name : {&out.fits, &out.plot})
    if (*name && **name == "-") return usage("--fits and --plot write files: - is not one");
  if (eta_option->count() > 0) {
    // Written as a negated comparison so that a NaN would fail too. 0.75 and 1 pass, 1.2 is
    // refused.
    if (!(eta_mb <= 1.0)) return usage("--eta-mb: the main-beam efficiency must be at most 1");
    s.eta_mb = eta_mb;
  }
  {
    // Two outputs on one file, however named: the second would replace
    // the first.
    const struct {
      const char* option;
      const std::optional<std::string>* name;
    } outputs[] = {{"-o", &out.csv}, {"--fits", &out.fits}, {"--plot", &out.plot}};
    // Starting j after i compares each pair once: -o with --fits, -o with --plot, --fits with
    // --plot.
    for (std::size_t i = 0; i < std::size(outputs); ++i)
      for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
        const auto& a = *outputs[i].name;
        const auto& b = *outputs[j].name;
        // Only -o can still be "-" here, since the loop above refused it for the other two.
        // Standard output is thus never compared with a file name.
        if (a && b && *a != "-" && recio::same_output_file(*a, *b))
          return usage(std::string(outputs[i].option) + " and " + outputs[j].option +
                       " name one file (\"" + *b + "\")");
      }
  }

  if (model->count() > 0) {
    if (!files.empty()) return usage("--model takes no FILE: the model file names them");
    // Each option that describes the gas, the axis or the telescope must be in this list, or it
    // would be accepted unnoticed beside --model. The outputs, --title and --rest are left out
    // because they go with a model file.
    for (const CLI::Option* o : {column, tex, width, vlsr, size, table, format, band_option,
                                 channel, observed, velocity, beam_option, dish_option, tbg,
                                 vband_option, vchannel, xaxis, eta_option})
      if (o->count() > 0)
        return usage(o->get_name() + " goes in the model file with --model");
    // request.components is still empty here; the model file supplies them.
    return parsed;
  }

  // These options are tested by hand instead of being marked required in CLI11, because a run with
  // --model has to do without them.
  if (files.empty()) return usage("no FILE given");
  if (column->count() == 0) return usage("no column density given (-N)");
  // Two numbers for three FILEs are refused, while one number serves any count. The indexing
  // columns[k] in the last loop relies on this.
  if (columns.size() != 1 && columns.size() != files.size())
    return usage("-N gives " + std::to_string(columns.size()) + " column densities for " +
                 std::to_string(files.size()) + " FILEs: one for all, or one per FILE");
  if (tex->count() == 0) return usage("no excitation temperature given (-T)");
  if (width->count() == 0) return usage("no line width given (-w)");
  if (const std::string why = velocity_axis_usage(
          band_option->count() > 0, channel->count() > 0, vband_option->count() > 0,
          vchannel->count() > 0, observed->count() > 0, out.rest_ghz.has_value());
      !why.empty())
    return usage(why);
  if (observed->count() > 0) {
    if (band_option->count() > 0 || channel->count() > 0)
      return usage("--observed gives the channels: no --band or --channel with it");
  } else if (vband_option->count() > 0) {
    // velocity_axis_usage has already made sure that --vchannel and --rest are there and that
    // --band, --channel and --observed are not.
    s.velocity_band = true;
  } else {
    if (band_option->count() == 0) return usage("no band given (--band FMIN:FMAX or --observed)");
    if (channel->count() == 0) return usage("no channel width given (--channel)");
  }
  if (size->count() > 0 && beam_option->count() == 0 && dish_option->count() == 0)
    return usage("--size needs a beam (--beam or --dish)");
  // The limit depends on the convention. In the optical one nu = nu0 / (1 + v/c), so 400000 km/s
  // still gives a positive frequency, but -c would divide by zero. In the radio one nu = nu0 (1 -
  // v/c), and 400000 km/s would make it negative.
  if (!lte::possible_velocity(s.convention, c.vlsr_kms)) {
    std::string v;
    cmdline::append_shortest(v, c.vlsr_kms);
    return usage("--vlsr: no frequency answers " + v + " km/s in the " +
                 std::string(lte::convention_name(s.convention)) + " convention: " +
                 (s.convention == lte::VelocityConvention::optical ? "v must be above -c"
                                                                   : "|v| must be below c") +
                 " (299792.458 km/s)");
  }
  // A note and not an error: the run goes on. At most one of the two options can be present by
  // now, so naming either is unambiguous.
  if (size->count() == 0 && (beam_option->count() > 0 || dish_option->count() > 0))
    request.notes.push_back(std::string(beam_option->count() > 0 ? "--beam" : "--dish") +
                            " changes no brightness without --size (the source fills the beam): it "
                            "gives the column s_jy_beam");
  // All the FILEs are one gas: the species of one component.
  for (std::size_t k = 0; k < files.size(); ++k) {
    // Each species gets the partition table, whatever its file turns out to be;
    // takes_partition_table tells which of them are read as catalogues.
    c.species.push_back(sp);
    c.species.back().file = files[k];
    c.species.back().column_cm2 = columns.size() == 1 ? columns.front() : columns[k];
  }
  // The component is added only after every check has passed, so a usage error adds none. c is
  // moved from and must not be used after this.
  request.components.push_back(std::move(c));
  return parsed;
}

}  // namespace ltespec
