/*
 * Carries a run from the command line to its exit status. Options, molecule, partner plan, line
 * selection and grid size are checked in that order before an output is opened, so that an error
 * up to there leaves nothing written. After that, run_grid passes the solved models to one
 * callback, which feeds the notes, the plot and the output files. The figure is rendered once the
 * last model has been seen, and the notes are told after the units are closed.
 */
#include "nltemodel/nltemodel_main.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "cmdline/number_text.hpp"
#include "ltemodel/selection.hpp"
#include "nlte/collision_rates.hpp"
#include "nltemodel/density_plot.hpp"
#include "nltemodel/grid.hpp"
#include "nltemodel/input.hpp"
#include "nltemodel/notes.hpp"
#include "nltemodel/options.hpp"
#include "nltemodel/output.hpp"
#include "nltemodel/partners.hpp"
#include "plot/render.hpp"
#include "recio/record_io.hpp"

namespace nltemodel {

namespace {

// A view into argv, not a copy; it is filled by set_arguments and read by nltemodel_main.
std::span<const char* const> arguments;

constexpr int output_unit = 3;
constexpr int levels_unit = 4;
constexpr int plot_unit = 7;

// Nothing has been written when these end the run.
[[noreturn]] void end_with_message(const std::string& message, int status, bool usage = false) {
  const std::string text =
      "nltemodel: " + message + (usage ? ". Try 'nltemodel --help'.\n" : "\n");
  std::fputs(text.c_str(), stderr);
  std::exit(status);
}

void warn(const std::string& message) { recio::warn("warning: %s", message.c_str()); }

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

// Writes `text`, whole lines, one record each.
void write_lines(int unit, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    recio::write_text(unit, text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// The input kept open while the run lasts, so that no output replaces it
// (as in ltemodel).
class InputRecord {
 public:
  // Failure is not reported here: fd_ stays -1 and read_input gives the message. Only a regular
  // file is opened, since opening a pipe or a device can have effects of its own; O_NONBLOCK keeps
  // the open from waiting if the name turns into a pipe after the stat.
  explicit InputRecord(const std::string& name) : name_(name) {
    if (name_ == "-") return;
    struct stat st {};
    if (::stat(name_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  ~InputRecord() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The descriptor has one owner; a copy would close it twice.
  InputRecord(const InputRecord&) = delete;
  InputRecord& operator=(const InputRecord&) = delete;

  // A file is noted by its open descriptor, where there is one, and by its name as well.
  void note_read() const {
    if (name_ == "-") {
      recio::note_standard_input_read();
      return;
    }
    if (fd_ >= 0) recio::note_file_read(fd_, name_);
    recio::note_file_read(name_);
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// One warning per partner whose table a -T value lies outside.
void warn_outside_tables(const PartnerPlan& plan, const Options& options) {
  std::vector<const molfile::CollisionPartner*> used;
  for (const PartnerPlan::Use& use : plan.uses)
    for (const molfile::CollisionPartner* p : {use.partner, use.para, use.ortho})
      if (p != nullptr) used.push_back(p);
  for (const molfile::CollisionPartner* p : used) {
    for (const double t : options.temperatures) {
      if (!nlte::outside_table(*p, t)) continue;
      warn("the rates with " + std::string(molfile::partner_long_name(p->id)) + " are given from " +
           shortest(p->temperatures.front()) + " to " + shortest(p->temperatures.back()) +
           " K; at " + shortest(t) + " K (and any other -T outside) the nearest are used");
      break;
    }
  }
}

// The value of the thermal ratio is added only when there is a single -T, since it changes with
// temperature. The formula in the text gives 1.634 at 100 K, and the limit of 3 at 170.6 K.
void note_split(const PartnerPlan& plan, const Options& options) {
  if (!plan.split) return;
  std::string which;
  if (plan.ortho_para) {
    which = "the ortho/para ratio " + shortest(*plan.ortho_para) + " (--opr)";
  } else {
    which = "the thermal ortho/para ratio min(3, 9 exp(-170.6/T))";
    if (options.temperatures.size() == 1) {
      std::string r;
      cmdline::append_significant(r, thermal_ortho_para(options.temperatures.front()), 4);
      which += " = " + r;
    }
  }
  recio::warn("note: the file has no rates with H2, only with para- and ortho-H2: H2 is split "
              "into para and ortho by %s",
              which.c_str());
}

}  // namespace

void set_arguments(int argc, const char* const* argv) {
  // Skips the program name; with an argc of 0 the span stays empty.
  if (argc > 0)
    arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void nltemodel_main() {
  recio::end_quietly_on_broken_pipe();
  Options options;
  const cmdline::Parsed parsed = parse_options(arguments, options);
  switch (parsed.kind) {
    case cmdline::Parsed::Kind::help:
    case cmdline::Parsed::Kind::version:
      write_lines(recio::stdout_unit, parsed.text);
      // The cases here have no break: they count on stop_run and end_with_message not returning.
      recio::stop_run();
    case cmdline::Parsed::Kind::usage_error:
      end_with_message(parsed.text, recio::failure_status, true);
    case cmdline::Parsed::Kind::run:
      break;
  }

  // Opened before the file is read and held to the end of the function, past the closing of the
  // outputs.
  const InputRecord record(options.input);
  const Input input = read_input(options.input);
  record.note_read();
  switch (input.status) {
    case InputStatus::unreadable: end_with_message(input.message, recio::failure_status);
    case InputStatus::refused: end_with_message(input.message, recio::refused_status);
    case InputStatus::read: break;
  }
  for (const std::string& w : input.warnings) warn(w);

  PartnerPlan plan;
  std::string error;
  if (!plan_partners(input.model, options, plan, error))
    end_with_message(error, recio::failure_status, true);

  // The job and the RunShape below hold pointers to locals of this function, which therefore must
  // stay in place until the last model is written.
  GridJob job;
  job.options = &options;
  job.model = &input.model;
  job.plan = &plan;
  // Only the line filters are passed on; the sort key is applied later, model by model.
  ltemodel::Options selection;
  selection.lines = options.lines;
  selection.fmin_ghz = options.fmin_ghz;
  selection.fmax_ghz = options.fmax_ghz;
  if (!ltemodel::select_lines(input.model, selection, job.chosen, error))
    end_with_message(error, recio::failure_status, true);
  const Grid grid(options);
  if (grid.size() == 0) end_with_message("the grid holds more than 2^40 models", recio::failure_status, true);

  note_split(plan, options);
  warn_outside_tables(plan, options);

  RunShape run;
  run.options = &options;
  run.model = &input.model;
  run.molecule = &input.molecule;
  // Pushed in the order of job.chosen, because the positions in ModelResult::order index run.lines
  // too.
  for (const std::size_t i : job.chosen) run.lines.push_back(&input.model.lines[i]);

  const bool to_file = options.output && *options.output != "-";
  const int unit = to_file ? output_unit : recio::stdout_unit;
  if (to_file) recio::open_unit(unit, *options.output, recio::Status::unknown);
  const bool levels_file = options.levels && options.csv;
  if (levels_file) {
    // parse_options refuses --levels with --csv unless -o names a file, so options.output holds a
    // value here.
    recio::open_unit(levels_unit, *options.output + ".levels.csv", recio::Status::unknown);
    recio::write_text(levels_unit, levels_csv_header(run));
  }
  if (options.csv) recio::write_text(unit, csv_header(run));

  RunNotes notes(run);
  std::optional<DensityPlot> density_plot;
  if (options.plot) density_plot.emplace(run);
  bool first = true;
  std::string text;
  // hardware_concurrency may return 0 when the number of cores is unknown.
  const unsigned jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // run_grid calls this from the calling thread, in grid order, so first, text and the collectors
  // need no lock. The text buffer is cleared, not replaced, for each model.
  run_grid(job, grid, jobs, [&](const ModelResult& m) {
    notes.see(m);
    if (density_plot) density_plot->see(m);
    text.clear();
    if (options.csv) {
      append_csv_rows(text, run, m);
    } else {
      append_table_block(text, run, m, first);
      first = false;
    }
    write_lines(unit, text);
    if (levels_file) {
      text.clear();
      append_levels_csv_rows(text, run, m);
      write_lines(levels_unit, text);
    }
  });
  if (density_plot) {
    // The figure, made whole in memory, takes its name with the other
    // outputs: all of them or none.
    std::string image;
    // The outputs are open: refuse removes them.
    if (!plot::render(density_plot->figure(), options.plot_format, image, error))
      recio::refuse(recio::failure_status, "%s: %s", options.plot->c_str(), error.c_str());
    recio::open_unit(plot_unit, *options.plot, recio::Status::unknown);
    recio::write_bytes(plot_unit, image);
    recio::close_units_together({output_unit, levels_unit, plot_unit});
  }
  if (levels_file) recio::close_unit(levels_unit);
  if (to_file) recio::close_unit(unit);
  // Told after the outputs are closed, so the notes speak of finished files; the result decides
  // between status 0 and 3.
  const bool all_converged = notes.tell();
  recio::stop_run(all_converged ? 0 : not_converged_status);
}

}  // namespace nltemodel
