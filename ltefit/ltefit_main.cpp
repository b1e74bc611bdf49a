/*
 * Runs the whole program: it reads the model, the observed spectrum and the molecule files, fits
 * the free values to the chosen channels, and writes the report and the files asked for.
 * set_arguments() must come before ltefit_main(), which takes its options from the stored
 * arguments. Input and option errors end the run through end_with_message() before an output is
 * opened. The fit works on one LeastSquaresProblem whose model function calls the SpectrumModel,
 * and the results are gathered in a Report that the text, JSON and plot writers share.
 */
#include "ltefit/ltefit_main.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cmdline/number_text.hpp"
#include "fit/monte_carlo.hpp"
#include "ltefit/free_parameters.hpp"
#include "ltefit/json_output.hpp"
#include "ltefit/noise.hpp"
#include "ltefit/options.hpp"
#include "ltefit/plot_output.hpp"
#include "ltefit/spectrum_fit.hpp"
#include "ltefit/spectrum_model.hpp"
#include "ltefit/start_grid.hpp"
#include "ltefit/text_output.hpp"
#include "ltespec/csv_output.hpp"
#include "ltespec/model_file.hpp"
#include "ltespec/observed.hpp"
#include "ltespec/species_names.hpp"
#include "molfile/load_model.hpp"
#include "plot/stacked.hpp"
#include "recio/record_io.hpp"

namespace ltefit {

namespace {

// A view only: the strings belong to the caller of set_arguments() and must live as long as the
// run.
std::span<const char* const> arguments;

// The units of the outputs, written together (all or nothing).
constexpr int json_unit = 3;
constexpr int csv_unit = 7;
constexpr int plot_unit = 8;

// Nothing has been written when these end the run: no output is open.
[[noreturn]] void end_with_message(const std::string& message, int status, bool usage = false) {
  // The message comes without a final full stop, since the usage hint adds its own.
  const std::string text = "ltefit: " + message + (usage ? ". Try 'ltefit --help'.\n" : "\n");
  std::fputs(text.c_str(), stderr);
  std::exit(status);
}

void warn(const std::string& message) { recio::warn("warning: %s", message.c_str()); }

// Standard input has no file name to note, so "-" is told apart here.
void note_read(const std::string& name) {
  if (name == "-")
    recio::note_standard_input_read();
  else
    recio::note_file_read(name);
}

// Writes one record per line of text. A final newline adds no empty record: "a\nb" and "a\nb\n"
// both give two, and empty text gives none.
void write_lines(int unit, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    recio::write_text(unit, text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// The velocity and the width share Kind::other.
Kind kind_of(const Slot& s) {
  if (s.key == "column_cm2") return Kind::column;
  if (s.key == "tex_k") return Kind::temperature;
  return Kind::other;
}

// The brightest observed channel among the fitted ones, and the peak of
// the model at the start: a free velocity (the only one) moves the
// model's peak onto the data's, when that brings the model closer to the
// data (the brightest line of the model need not be the data's).
void velocity_from_brightest(const FreeSet& free, const SpectrumModel& model,
                             const lte::ChannelGrid& grid, const fit::LeastSquaresProblem& problem,
                             lte::VelocityConvention convention, std::vector<double>& start,
                             long& evaluations) {
  // The count of slots, which is no valid index, means that no free velocity has been found yet.
  std::size_t which = free.slots.size();
  for (std::size_t j = 0; j < free.slots.size(); ++j) {
    if (free.slots[j].key != "vlsr_kms") continue;
    if (which != free.slots.size()) return;  // more than one: their starts are kept
    which = j;
  }
  if (which == free.slots.size()) return;
  std::vector<double> at_start;
  ++evaluations;
  // Without a model spectrum at the start, or with one that is nowhere above 0, there is no peak
  // to move and the start stays.
  if (!model.fitted(start, at_start) || at_start.empty()) return;
  const auto model_peak = std::max_element(at_start.begin(), at_start.end());
  if (!(*model_peak > 0)) return;
  const std::vector<double>& data = problem.data;
  const auto data_peak = std::max_element(data.begin(), data.end());
  // The peak's position counts fitted channels only; model.channels() turns it into a channel of
  // the full grid. problem.data follows the same list, so the data's peak is turned the same way.
  const double f_model =
      grid.centre(model.channels()[static_cast<std::size_t>(model_peak - at_start.begin())]);
  const double f_data =
      grid.centre(model.channels()[static_cast<std::size_t>(data_peak - data.begin())]);
  // The model's peak line, at rest: where it sits at v = 0.
  const double rest = f_model / lte::shifted_frequency(convention, start[which], 1.0);
  const double v = lte::velocity_kms(convention, f_data, rest);
  const fit::BoundedParameter& p = free.parameters[which];
  // The fit needs a start strictly inside its bounds, and this keeps it a thousandth of the range
  // away from them: bounds of -2992 and 3008 leave -2986 to 3002.
  const double margin = 1e-3 * (p.max - p.min);
  if (!std::isfinite(v) || v <= p.min + margin || v >= p.max - margin) return;
  std::vector<double> moved = start;
  moved[which] = v;
  // The move must lower chi2; on a tie or a worse value the written start is kept. Both calls are
  // handed the evaluation counter.
  if (fit::chi2_at(problem, moved, evaluations) < fit::chi2_at(problem, start, evaluations))
    start = moved;
}

// Names a tied slot for the report, leaving out the species when the component has just one.
std::string slot_name(const std::vector<ltespec::Component>& components, const Slot& s) {
  const ltespec::Component& c = components[s.component];
  if (!s.species || c.species.size() <= 1) return s.key + "(" + c.name + ")";
  return s.key + "(" + c.name + ", " + c.species[*s.species].name + ")";
}

}  // namespace

void set_arguments(int argc, const char* const* argv) {
  // With argc 0 there is no program name to step over, and the arguments stay empty.
  if (argc > 0)
    arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void ltefit_main() {
  recio::end_quietly_on_broken_pipe();
  Options options;
  const cmdline::Parsed parsed = parse_options(arguments, options);
  switch (parsed.kind) {
    case cmdline::Parsed::Kind::help:
    case cmdline::Parsed::Kind::version:
      write_lines(recio::stdout_unit, parsed.text);
      recio::stop_run();
    case cmdline::Parsed::Kind::usage_error:
      end_with_message(parsed.text, recio::failure_status, true);
    case cmdline::Parsed::Kind::run: break;
  }

  // The model, with its free values.
  ltespec::Request request;
  {
    std::string message;
    if (ltespec::read_model_file(options.model, request, message, true) !=
        ltespec::ModelStatus::read)
      end_with_message(message, recio::failure_status);
    note_read(options.model);
  }
  ltespec::Spectrum& spectrum = request.spectrum;
  std::vector<ltespec::Component>& components = request.components;
  // Two sources for one spectrum are refused, so neither silently overrides the other.
  if (options.observed && spectrum.observed)
    end_with_message("--observed and the model's [spectrum] observed name two spectra: give one",
                     recio::failure_status, true);
  const std::string observed_path = options.observed ? *options.observed
                                    : spectrum.observed ? *spectrum.observed
                                                        : std::string();
  if (observed_path.empty())
    end_with_message("no observed spectrum: give --observed FILE, or observed in the model's "
                     "[spectrum]",
                     recio::failure_status, true);
  {
    // Counted before the spectrum and the molecules are read, as a second reader of standard input
    // would find it used up.
    int from_stdin = options.model == "-" ? 1 : 0;
    from_stdin += observed_path == "-" ? 1 : 0;
    for (const ltespec::Component& c : components)
      for (const ltespec::Species& s : c.species) from_stdin += s.file == "-" ? 1 : 0;
    if (from_stdin > 1)
      end_with_message("standard input (-) can be read only once", recio::failure_status, true);
  }

  // The observed channels.
  ltespec::Observed observed;
  {
    ltespec::ObservedUnits units;
    // The option is in GHz and the reader takes Hz.
    if (options.rest_ghz) units.rest_hz = *options.rest_ghz * 1e9;
    units.convention = spectrum.convention;
    units.beam = spectrum.beam;
    units.eta_mb = spectrum.eta_mb;
    std::string message;
    switch (ltespec::read_observed(observed_path, observed, message, units)) {
      case ltespec::ObservedStatus::unreadable: end_with_message(message, recio::failure_status);
      case ltespec::ObservedStatus::refused: end_with_message(message, recio::refused_status);
      case ltespec::ObservedStatus::read: break;
    }
    note_read(observed_path);
  }

  // The molecules, loaded once.
  std::vector<std::vector<molfile::Model>> models(components.size());
  for (std::size_t k = 0; k < components.size(); ++k) {
    models[k].resize(components[k].species.size());
    for (std::size_t s = 0; s < components[k].species.size(); ++s) {
      const ltespec::Species& sp = components[k].species[s];
      const molfile::LoadResult loaded =
          molfile::load_model(sp.file, sp.format, sp.partition_table, models[k][s]);
      switch (loaded.status) {
        case molfile::LoadStatus::unreadable:
          end_with_message(loaded.message, recio::failure_status);
        case molfile::LoadStatus::refused: end_with_message(loaded.message, recio::refused_status);
        case molfile::LoadStatus::loaded: break;
      }
      note_read(sp.file);
      if (sp.partition_table) note_read(*sp.partition_table);
      for (const std::string& w : loaded.warnings) warn(w);
    }
  }

  {
    std::string message;
    // Names have to be settled before free_parameters(), which looks up ties by component and
    // species name and uses the same names in its parameters.
    if (!ltespec::name_components(components, models, message))
      end_with_message(message, recio::refused_status);
  }
  FreeSet free;
  {
    std::string message;
    if (!free_parameters(request, options.model, free, message))
      end_with_message(message, recio::refused_status);
  }

  // The channels fitted.
  std::vector<double> start;
  for (const fit::BoundedParameter& p : free.parameters) start.push_back(p.start);
  // Here 0 means that the rest frequency is not known. --rest comes first, then the one that came
  // with the observed spectrum, which is consulted only when a window is given in km/s.
  double rest_hz = options.rest_ghz ? *options.rest_ghz * 1e9 : 0.0;
  const bool velocity_windows =
      std::any_of(options.windows.begin(), options.windows.end(), [](const Window& w) { return w.velocity; });
  if (velocity_windows && rest_hz == 0.0) {
    if (observed.rest_hz) rest_hz = *observed.rest_hz;
  }
  if (velocity_windows && rest_hz == 0.0)
    end_with_message("a window in km/s needs the rest frequency (--rest)", recio::failure_status, true);
  const std::vector<std::size_t> channels = window_channels(
      observed.grid, observed.tb_k, options.windows, spectrum.convention, rest_hz);
  // At least one degree of freedom must remain: 4 parameters are refused with 4 channels and
  // accepted with 5. This also ensures that the data searched for a peak below are not empty.
  if (channels.size() <= free.parameters.size())
    end_with_message(observed_path + ": " + std::to_string(channels.size()) +
                         " channels to fit (in the windows, not blank), for " +
                         std::to_string(free.parameters.size()) + " free parameters: too few",
                     recio::refused_status);
  const SpectrumModel model(spectrum, components, models, free, observed.grid, channels);

  fit::LeastSquaresProblem problem;
  problem.parameters = free.parameters;
  // data, sigma and the model's output all follow the order of `channels`, one entry per fitted
  // channel.
  for (const std::size_t i : channels) problem.data.push_back(observed.tb_k[i]);
  problem.sigma.assign(channels.size(), options.rms_k.value_or(1.0));
  // The function holds a reference to `model`, so the model must outlive the problem and its
  // copies.
  problem.model = [&model](const std::vector<double>& values, std::vector<double>& out) {
    return model.fitted(values, out);
  };
  problem.max_evaluations = options.max_evaluations;
  problem.scale_errors = options.scale_errors;
  std::vector<Kind> kinds;
  for (const Slot& s : free.slots) kinds.push_back(kind_of(s));
  long start_evaluations = 0;
  // Needs the data, the weights and the model function of the problem in place, as it compares
  // chi2 at two starts.
  velocity_from_brightest(free, model, observed.grid, problem, spectrum.convention, start,
                          start_evaluations);

  // The fit; without --rms, the noise from the line-free channels of the
  // answer (a uniform weight moves no minimum), and the verdict with it.
  fit::FitOutcome outcome = fit_spectrum(problem, kinds, start, true);
  outcome.evaluations += start_evaluations;
  Report report;
  report.rms_k = options.rms_k.value_or(0.0);
  if (!options.rms_k) {
    // The whole grid is computed, not just the fitted channels, so that line-free channels outside
    // the windows count towards the noise. Warnings are dropped here because the final spectrum is
    // computed again below.
    const ltespec::SpectrumResult whole = model.whole(outcome.values, [](const std::string&) {});
    const NoiseEstimate noise = estimate_noise(observed.tb_k, whole.total_k);
    if (noise.channels < min_noise_channels)
      end_with_message(observed_path + ": only " + std::to_string(noise.channels) +
                           " channels where the model is below 1e-3 of its peak, too few to "
                           "estimate the noise: give it with --rms",
                       recio::refused_status);
    // A noise of 0 cannot serve as a weight, since chi2 divides by it.
    if (!(noise.rms_k > 0))
      end_with_message(observed_path + ": the line-free channels are all 0: give the noise with --rms",
                       recio::refused_status);
    report.rms_k = noise.rms_k;
    report.rms_estimated = true;
    report.noise_channels = noise.channels;
    // The first fit had sigma 1 throughout; from here on the weights are the real noise, for the
    // second fit and the Monte Carlo alike.
    problem.sigma.assign(channels.size(), noise.rms_k);
    const long before = outcome.evaluations;
    const int iterations = outcome.iterations;
    // The copy takes the reduced budget, so that `problem` keeps the full one for the Monte Carlo.
    fit::LeastSquaresProblem again = problem;
    // What the first fit used is taken off: a limit of 1000 with 990 spent leaves 10. A budget
    // already used up still leaves 1.
    again.max_evaluations = std::max(1L, problem.max_evaluations - before);
    outcome = fit::fit_least_squares(again, outcome.values);
    // The second outcome replaces the first, so the earlier counts are added back to report the
    // work of both.
    outcome.evaluations += before;
    outcome.iterations += iterations;
  }

  fit::MonteCarlo mc;
  // The draws start from a converged answer; without one they are skipped and the report's pointer
  // stays null.
  if (options.mc_draws > 0 && outcome.converged)
    mc = fit::run_monte_carlo(problem, outcome, options.mc_draws, options.seed);

  report.model_path = options.model;
  report.observed_path = observed_path;
  // The report points at these locals and does not own them, so they must stay in place until the
  // last writer is done.
  report.free = &free;
  report.fit = &outcome;
  report.monte_carlo = options.mc_draws > 0 && outcome.converged ? &mc : nullptr;
  for (const Tie& t : free.ties) {
    // A tie to a parameter shows that parameter's name and a held one its number; the number is
    // used only in the second case.
    std::string held;
    cmdline::append_shortest(held, t.held);
    report.tied.push_back(slot_name(components, t.slot) + " = " +
                          (t.parameter ? free.parameters[*t.parameter].name : held));
  }
  report.observed_channels = observed.grid.count;
  report.windows = options.windows;
  report.scale_errors = options.scale_errors;

  // Everything is made in memory before any file is written; a fit that
  // gave no answer writes its report and JSON, not a model to be taken
  // for one.
  const ltespec::SpectrumResult best = model.whole(outcome.values, outcome.converged ? warn : [](const std::string&) {});
  std::string picture;
  if (options.plot && outcome.converged) {
    std::vector<Curve> curves;
    const std::vector<ltespec::Component> fitted = model.components_at(outcome.values);
    // A single component gets no curve of its own.
    if (best.components.size() > 1)
      for (const ltespec::ComponentSpectrum& c : best.components) curves.push_back({c.name, c.t_k});
    for (std::size_t k = 0; k < fitted.size(); ++k) {
      if (fitted[k].species.size() < 2) continue;
      for (std::size_t s = 0; s < fitted[k].species.size(); ++s) {
        // The copy keeps the component's temperature, velocity and width and is cut down to one
        // species, then computed on the observed grid with that species' molecule.
        ltespec::Component alone = fitted[k];
        alone.species = {fitted[k].species[s]};
        ltespec::SpectrumResult r;
        ltespec::compute_spectrum(spectrum, {alone}, {{models[k][s]}}, observed.grid, r,
                                  [](const std::string&) {});
        curves.push_back({fitted[k].name + ": " + fitted[k].species[s].name + " alone", r.total_k});
      }
    }
    std::string error;
    // Rendering into memory comes before any output is opened, so a failed plot leaves no files
    // behind.
    if (!plot::render_stacked(fit_figure(observed, best, curves, report), options.plot_format,
                              picture, error))
      end_with_message(*options.plot + ": " + error, recio::failure_status);
  }

  // The CSV and the plot need a converged fit, while the JSON is written either way and carries
  // the reason for a failure.
  const bool csv = options.csv && outcome.converged;
  const bool plot = options.plot && outcome.converged;
  if (options.json) recio::open_unit(json_unit, *options.json, recio::Status::unknown);
  if (csv) recio::open_unit(csv_unit, *options.csv, recio::Status::unknown);
  if (plot) recio::open_unit(plot_unit, *options.plot, recio::Status::unknown);
  for (const std::string& line : text_report(report)) recio::write_text(recio::stdout_unit, line);
  if (options.json) write_lines(json_unit, json_document(report));
  if (csv) {
    recio::write_text(csv_unit, ltespec::csv_header(best));
    std::string row;
    for (std::size_t i = 0; i < best.grid.count; ++i) {
      ltespec::csv_row(best, i, row);
      recio::write_text(csv_unit, row);
    }
  }
  if (plot) recio::write_bytes(plot_unit, picture);
  // The units are closed in one call so that the files appear together or not at all, as the note
  // on the unit numbers says.
  recio::close_units_together({json_unit, csv_unit, plot_unit});
  // The outputs are already closed, so the report and the JSON stand even though the run ends with
  // the refused status.
  if (!outcome.converged) {
    std::string what = observed_path + ": no answer: " + outcome.why;
    if (options.csv || options.plot) what += " (no model spectrum or plot written)";
    end_with_message(what, recio::refused_status);
  }
  recio::stop_run();
}

}  // namespace ltefit
