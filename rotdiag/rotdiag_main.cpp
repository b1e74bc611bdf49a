/*
 * Takes one fit from command line to outputs: the stored words are parsed, the molecule and then
 * the measured lines are read, the fit is made, and its report is drawn and written. set_arguments
 * has to run before rotdiag_main, which finds the words in a file-level span. Errors leave through
 * end_with_message, with failure_status for usage errors and for what cannot be read or drawn, and
 * refused_status for content that is turned down. Problem points at the model and partition, and
 * Report at the problem, fit and redraws, so these stay locals of rotdiag_main for the whole run.
 */
#include "rotdiag/rotdiag_main.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cmdline/number_text.hpp"
#include "lte/partition.hpp"
#include "molfile/load_model.hpp"
#include "molfile/read_file.hpp"
#include "plot/render.hpp"
#include "recio/record_io.hpp"
#include "rotdiag/csv_output.hpp"
#include "rotdiag/diagram_figure.hpp"
#include "rotdiag/fit_method.hpp"
#include "rotdiag/json_output.hpp"
#include "rotdiag/measured_file.hpp"
#include "rotdiag/monte_carlo.hpp"
#include "rotdiag/options.hpp"
#include "rotdiag/partition_warnings.hpp"
#include "rotdiag/report.hpp"
#include "rotdiag/text_output.hpp"

namespace rotdiag {

namespace {

// A view into argv, not a copy: the array given to set_arguments must outlive the run.
std::span<const char* const> arguments;

// The units of the outputs, written together (all or nothing).
constexpr int output_unit = 3;
constexpr int plot_unit = 7;

// Nothing has been written when these end the run: no output unit is
// open, so leaving through exit() cannot complete a file.
[[noreturn]] void end_with_message(const std::string& message, int status, bool usage = false) {
  const std::string text = "rotdiag: " + message + (usage ? ". Try 'rotdiag --help'.\n" : "\n");
  std::fputs(text.c_str(), stderr);
  std::exit(status);
}

// A file name as messages show it: control characters as '?'.
std::string shown(const std::string& name) {
  if (name == "-") return "(standard input)";
  std::string s = name;
  // The cast matters where char is signed: the bytes of a UTF-8 name would be negative, compare
  // below 0x20 and turn into '?'.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

std::string located(const std::string& name, int line, const std::string& what) {
  return line > 0 ? shown(name) + ":" + std::to_string(line) + ": " + what
                  : shown(name) + ": " + what;
}

void note_read(const std::string& name) {
  if (name == "-")
    recio::note_standard_input_read();
  else
    recio::note_file_read(name);
}

// One record per line, without its line feed. "a\nb" and "a\nb\n" both give two records, while an
// empty line inside the text is kept as an empty record.
void write_lines(int unit, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    recio::write_text(unit, text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

MeasuredFile read_measured_lines(const Options& options, const molfile::Model& model) {
  std::string text;
  molfile::ReadError err;
  const bool read = options.measured == "-" ? molfile::read_descriptor(STDIN_FILENO, text, err)
                                            : molfile::read_file(options.measured, text, err);
  if (!read) end_with_message(located(options.measured, 0, err.what), recio::failure_status);
  note_read(options.measured);
  // The model must be loaded by now, since the measured lines are matched against it. Notes do not
  // stop the run; they are passed on as warnings with their line.
  MeasuredFile measured;
  if (!read_measured(text, model, options.match_mhz, measured, err,
                     {options.rest_ghz, options.width_kms}))
    end_with_message(located(options.measured, err.line, err.what), recio::refused_status);
  for (const molfile::ReadError& note : measured.notes)
    recio::warn("note: %s", located(options.measured, note.line, note.what).c_str());
  return measured;
}

// Adding 0.0 turns -0.0 into 0.0, so a zero is never shown with a minus sign.
std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

}  // namespace

void set_arguments(int argc, const char* const* argv) {
  // The program's own name, argv[0], is skipped; with argc 0 the span stays empty.
  if (argc > 0)
    arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void rotdiag_main() {
  // A filter: a reader that stops early (... | head) ends the run quietly.
  recio::end_quietly_on_broken_pipe();
  Options options;
  const cmdline::Parsed parsed = parse_options(arguments, options);
  // Help and version rely on stop_run not returning: otherwise control would fall into the usage
  // error below.
  switch (parsed.kind) {
    case cmdline::Parsed::Kind::help:
    case cmdline::Parsed::Kind::version:
      write_lines(recio::stdout_unit, parsed.text);
      recio::stop_run();
    case cmdline::Parsed::Kind::usage_error:
      end_with_message(parsed.text, recio::failure_status, true);
    case cmdline::Parsed::Kind::run: break;
  }

  molfile::Model model;
  const molfile::LoadResult loaded =
      molfile::load_model(options.molfile, options.file_format, options.partition_table, model);
  switch (loaded.status) {
    case molfile::LoadStatus::unreadable: end_with_message(loaded.message, recio::failure_status);
    case molfile::LoadStatus::refused: end_with_message(loaded.message, recio::refused_status);
    case molfile::LoadStatus::loaded: break;
  }
  note_read(options.molfile);
  if (options.partition_table) note_read(*options.partition_table);
  for (const std::string& w : loaded.warnings) recio::warn("warning: %s", w.c_str());

  const MeasuredFile measured = read_measured_lines(options, model);
  const lte::Partition partition(model);
  Problem problem;
  problem.model = &model;
  problem.partition = &partition;
  problem.lines = measured.lines;
  problem.with_sigma = measured.with_sigma;
  problem.background_k = options.background_k;
  problem.width_kms = options.width_kms;
  // A line named here stays in problem.lines, so it still has its row in the text table, marked as
  // left out.
  if (options.method != Method::lte) {
    for (const Measurement& m : problem.lines)
      if (m.w_kkms <= 0.0)
        recio::warn("note: %s",
                    located(options.measured, m.row,
                            "w_kkms " + shortest(m.w_kkms) +
                                " is not above 0: the line is left out of the diagram")
                        .c_str());
  }

  const Fit fit = fit_method(problem, options.method);
  if (fit.status != FitStatus::done) {
    // A script that asked for JSON reads the verdict there too; the plot,
    // which would show an answer, is not drawn.
    if (options.format == OutputFormat::json) {
      const bool to_file = options.output && *options.output != "-";
      const int unit = to_file ? output_unit : recio::stdout_unit;
      if (to_file) recio::open_unit(unit, *options.output, recio::Status::unknown);
      write_lines(unit, json_not_converged(fit, model.name));
      // The file has to be completed here, because end_with_message leaves through exit(). The run
      // ends with refused_status even though the JSON was written.
      recio::close_units_together({output_unit});
    }
    end_with_message(located(options.measured, 0, fit.why), recio::refused_status);
  }
  // These have to wait for the fit, as they depend on the fitted temperature.
  for (const std::string& w : partition_warnings(model, fit.t_k, partition.at(fit.t_k)))
    recio::warn("warning: %s", located(options.molfile, 0, w).c_str());

  MonteCarlo mc;
  if (options.mc_draws > 0) {
    if (!problem.with_sigma)
      end_with_message(located(options.measured, 0,
                               "--mc redraws W from sigma_kkms, which the file does not give"),
                       recio::refused_status);
    mc = run_monte_carlo(problem, fit, options.mc_draws, options.seed);
  }
  Report report;
  report.problem = &problem;
  report.fit = &fit;
  // The null pointer, not an empty mc, tells the outputs that no redraws were asked for.
  report.monte_carlo = options.mc_draws > 0 ? &mc : nullptr;
  report.molecule = model.name;

  // The plot is drawn in memory before a unit is opened, so a failed drawing ends the run with no
  // output begun.
  std::string image;
  if (options.plot) {
    std::string error;
    if (!plot::render(diagram_figure(report), options.plot_format, image, error))
      end_with_message(shown(*options.plot) + ": " + error, recio::failure_status);
  }

  // All the outputs or none: each is written to a temporary file, and
  // they take their names together once all are complete.
  const bool to_file = options.output && *options.output != "-";
  const int unit = to_file ? output_unit : recio::stdout_unit;
  if (to_file) recio::open_unit(unit, *options.output, recio::Status::unknown);
  if (options.plot) recio::open_unit(plot_unit, *options.plot, recio::Status::unknown);
  // Text and CSV come as separate lines, one record each; the JSON document is one string and is
  // split by write_lines.
  switch (options.format) {
    case OutputFormat::text:
      for (const std::string& line : text_report(report)) recio::write_text(unit, line);
      break;
    case OutputFormat::csv:
      recio::write_text(unit, csv_header());
      for (const std::string& row : csv_rows(report)) recio::write_text(unit, row);
      break;
    case OutputFormat::json: write_lines(unit, json_document(report)); break;
  }
  if (options.plot) recio::write_bytes(plot_unit, image);
  // Both units are named whether or not they were opened: output_unit is not when the answer goes
  // to standard output, nor plot_unit without a plot.
  recio::close_units_together({output_unit, plot_unit});
  recio::stop_run();
}

}  // namespace rotdiag
