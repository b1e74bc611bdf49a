#include "ltemodel/ltemodel_main.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cmdline/number_text.hpp"
#include "ltemodel/csv_output.hpp"
#include "ltemodel/line_row.hpp"
#include "ltemodel/options.hpp"
#include "ltemodel/partition_notes.hpp"
#include "ltemodel/selection.hpp"
#include "ltemodel/table_output.hpp"
#include "lte/line.hpp"
#include "lte/partition.hpp"
#include "molfile/load_model.hpp"
#include "recio/record_io.hpp"

namespace ltemodel {

namespace {

std::span<const char* const> arguments;

constexpr int output_unit = 3;
// A file read but refused for what it holds, as linepop and molconv do;
// a usage error or a file that cannot be read or written is a failure.
constexpr int refused_status = 1;
constexpr int failure_status = 2;

// Nothing has been written when these end the run: no output unit is
// open, so leaving through exit() cannot complete a file.
[[noreturn]] void end_with_message(const std::string& message, int status, bool usage = false) {
  const std::string text =
      "ltemodel: " + message + (usage ? ". Try 'ltemodel --help'.\n" : "\n");
  std::fputs(text.c_str(), stderr);
  std::exit(status);
}

void warn(const std::string& message) { recio::warn("warning: %s", message.c_str()); }

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

class UnitSink : public RecordSink {
 public:
  explicit UnitSink(int unit) : unit_(unit) {}
  void record(std::string_view text) override { recio::write_text(unit_, text); }

 private:
  int unit_;
};

void sort_rows(std::vector<LineRow>& rows, SortKey key) {
  const auto by = [&](auto value, bool descending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const LineRow& a, const LineRow& b) {
      return descending ? value(a) > value(b) : value(a) < value(b);
    });
  };
  switch (key) {
    case SortKey::file: return;
    case SortKey::w: by([](const LineRow& r) { return r.result.w_kkms; }, true); return;
    case SortKey::tau: by([](const LineRow& r) { return r.result.tau; }, true); return;
    case SortKey::freq: by([](const LineRow& r) { return r.line->freq_hz; }, false); return;
  }
}

// Where a value was worked out: "at 20 K and N = 1e+16 cm-2".
std::string place(double tex, std::optional<double> column) {
  std::string where = "at " + shortest(tex) + " K";
  if (column) where += " and N = " + shortest(*column) + " cm-2";
  return where;
}

// Refuses, before anything is written, a run whose output would hold a
// value that a double cannot show: one beyond its range (a column density
// and width that make tau0 larger than 1.8e308, say).  A value below the
// smallest double is shown as 0.  The one infinite value that is the true
// answer, N_u/W of a line with A = 0, is let through.
[[noreturn]] void refuse_beyond_double(const char* what, const std::string& where) {
  recio::refuse(refused_status,
                "%s: %s is beyond the range of a double (above 1.8e308); nothing was written",
                where.c_str(), what);
}

void check_partition(double tex, const lte::PartitionValue& q) {
  if (!std::isfinite(q.q))
    refuse_beyond_double("the partition function Q", place(tex, std::nullopt));
}

// The message is made only for a value that is refused: checking costs a
// few comparisons a row.
void check_row(const LineRow& row, double tex, std::optional<double> column) {
  const lte::LineResult& r = row.result;
  const char* what = !std::isfinite(r.pop_u)                                  ? "N_u/N"
                     : row.line->a > 0.0 && !std::isfinite(row.nu_per_w)       ? "N_u/W"
                     : !std::isfinite(r.tau)                                  ? "tau"
                     : !std::isfinite(r.tr_k)                                 ? "T_R"
                     : !std::isfinite(r.w_kkms)                               ? "W"
                     : !std::isfinite(r.flux_cgs)                             ? "the flux"
                                                                              : nullptr;
  if (what != nullptr)
    refuse_beyond_double(what, "line \"" + row.line->label + "\" " + place(tex, column));
}

void write_model(const Options& options, const molfile::Model& model,
                 const std::vector<std::size_t>& chosen, RecordSink& sink) {
  const lte::Partition partition(model);
  PartitionNotes notes(model);
  const lte::Conditions conditions{options.width_kms, options.background_k};
  const bool with_column = !options.columns.empty();
  std::vector<std::optional<double>> columns;
  if (with_column)
    for (const double n : options.columns) columns.push_back(n);
  else
    columns.push_back(std::nullopt);

  std::vector<const molfile::ModelLine*> lines;
  std::vector<double> nu_per_w;
  for (const std::size_t i : chosen) {
    lines.push_back(&model.lines[i]);
    nu_per_w.push_back(lte::upper_column_per_w(model.lines[i]));
  }

  // Every value is worked out and checked once before anything is
  // written, so that a value beyond a double stops the run with nothing
  // shown.  The results are kept for the writing where they take at most
  // max_kept_results (48 MB), and worked out again where they would take
  // more (a catalogue of 10^6 lines over a grid of temperatures).
  constexpr std::size_t max_kept_results = std::size_t{1} << 20;
  const std::size_t result_count =
      options.partition_only ? 0 : options.temperatures.size() * columns.size() * lines.size();
  const bool keep = result_count <= max_kept_results;
  std::vector<lte::LineResult> kept;
  if (keep) kept.reserve(result_count);
  std::size_t next_kept = 0;

  std::vector<LineRow> rows(lines.size());
  // The rows of one temperature and column density, in the file's order.
  const auto fill = [&](double tex, const lte::PartitionValue& q, std::optional<double> column,
                        bool reuse) {
    for (std::size_t j = 0; j < lines.size(); ++j) {
      rows[j].line = lines[j];
      rows[j].nu_per_w = nu_per_w[j];
      if (reuse) {
        rows[j].result = kept[next_kept++];
        continue;
      }
      rows[j].result = lte::line_at(*lines[j], q, tex, column.value_or(0.0), conditions);
      if (!column) {
        const double pop_u = rows[j].result.pop_u;
        rows[j].result = lte::LineResult{};
        rows[j].result.pop_u = pop_u;
      }
    }
  };
  for (const double tex : options.temperatures) {
    const lte::PartitionValue q = partition.at(tex);
    check_partition(tex, q);
    if (options.partition_only) continue;
    for (const std::optional<double>& column : columns) {
      fill(tex, q, column, false);
      for (const LineRow& r : rows) {
        check_row(r, tex, column);
        if (keep) kept.push_back(r.result);
      }
    }
  }

  std::string row;
  if (options.csv) {
    const CsvLayout layout{options.partition_only, with_column};
    sink.record(csv_header(layout));
    for (const double tex : options.temperatures) {
      const lte::PartitionValue q = partition.at(tex);
      for (const auto& note : notes.at(tex, q)) warn(note.text);
      if (options.partition_only) {
        csv_partition_row(row, tex, q.q);
        sink.record(row);
        continue;
      }
      for (const std::optional<double>& column : columns) {
        fill(tex, q, column, keep);
        sort_rows(rows, options.sort);
        for (const LineRow& r : rows) {
          csv_line_row(row, layout, tex, column.value_or(0.0), q.q, r);
          sink.record(row);
        }
      }
    }
    return;
  }

  TableWriter table({options.input, options.background_k, with_column, options.width_kms}, lines,
                    sink);
  if (options.partition_only) table.partition_head();
  for (const double tex : options.temperatures) {
    const lte::PartitionValue q = partition.at(tex);
    for (const auto& note : notes.at(tex, q)) warn(note.text);
    if (options.partition_only) {
      table.partition_row(tex, q.q);
      continue;
    }
    for (const std::optional<double>& column : columns) {
      fill(tex, q, column, keep);
      sort_rows(rows, options.sort);
      table.begin_block(tex, column, q.q);
      for (const LineRow& r : rows) table.line_row(r);
    }
  }
}

// The input among the files this run has read, so that no output
// replaces it (-o naming it by any name or link, or standard output
// appended to it): the regular file that the name holds when the run
// starts, kept open so that it is the one noted, and whatever the name
// holds once read.
class InputRecord {
 public:
  explicit InputRecord(const std::string& name) : name_(name) {
    if (name_ == "-") return;
    struct stat st {};
    if (::stat(name_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  ~InputRecord() {
    if (fd_ >= 0) ::close(fd_);
  }
  InputRecord(const InputRecord&) = delete;
  InputRecord& operator=(const InputRecord&) = delete;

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

}  // namespace

void set_arguments(int argc, const char* const* argv) {
  if (argc > 0) arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void ltemodel_main() {
  // A filter: a reader that stops early (... | head) ends the run quietly.
  recio::end_quietly_on_broken_pipe();
  Options options;
  const cmdline::Parsed parsed = parse_options(arguments, options);
  switch (parsed.kind) {
    case cmdline::Parsed::Kind::help:
    case cmdline::Parsed::Kind::version: {
      std::string_view text = parsed.text;
      while (!text.empty()) {
        const std::size_t end = text.find('\n');
        recio::write_text(recio::stdout_unit, text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      recio::stop_run();
    }
    case cmdline::Parsed::Kind::usage_error: end_with_message(parsed.text, failure_status, true);
    case cmdline::Parsed::Kind::run: break;
  }
  for (const std::string& note : options.notes) recio::warn("note: %s", note.c_str());

  molfile::Model model;
  const InputRecord input(options.input);
  const molfile::LoadResult loaded =
      molfile::load_model(options.input, options.format, options.partition_table, model);
  input.note_read();
  if (options.partition_table) recio::note_file_read(*options.partition_table);
  switch (loaded.status) {
    case molfile::LoadStatus::unreadable: end_with_message(loaded.message, failure_status);
    case molfile::LoadStatus::refused: end_with_message(loaded.message, refused_status);
    case molfile::LoadStatus::loaded: break;
  }
  for (const std::string& w : loaded.warnings) warn(w);

  std::vector<std::size_t> chosen;
  std::string error;
  if (!options.partition_only && !select_lines(model, options, chosen, error))
    end_with_message(error, failure_status, true);

  const bool to_file = options.output && *options.output != "-";
  const int unit = to_file ? output_unit : recio::stdout_unit;
  if (to_file) recio::open_unit(unit, *options.output, recio::Status::unknown);
  UnitSink sink(unit);
  write_model(options, model, chosen, sink);
  if (to_file) recio::close_unit(unit);
  recio::stop_run();
}

}  // namespace ltemodel
