#include "ltemodel/ltemodel_main.hpp"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "ltemodel/csv_output.hpp"
#include "ltemodel/input.hpp"
#include "ltemodel/line_info.hpp"
#include "ltemodel/line_model.hpp"
#include "ltemodel/options.hpp"
#include "ltemodel/populations.hpp"
#include "ltemodel/table_output.hpp"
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

class UnitSink : public RecordSink {
 public:
  explicit UnitSink(int unit) : unit_(unit) {}
  void record(std::string_view text) override { recio::write_text(unit_, text); }

 private:
  int unit_;
};

void write_model(const Options& options, const molfile::Molecule& mol, RecordSink& sink) {
  const LineConditions conditions{options.width_kms, options.background_k};
  std::vector<LineConstants> lines;
  std::vector<double> freq_hz;
  lines.reserve(mol.lines.size());
  for (const molfile::Line& line : mol.lines) {
    lines.push_back(line_constants(mol, line, conditions));
    freq_hz.push_back(lines.back().freq_hz);
  }
  const std::vector<LineInfo> infos = line_infos(mol, freq_hz);
  const Boltzmann boltzmann(mol.levels);
  Populations pop;
  const bool with_column = options.column.has_value();
  const double column = options.column.value_or(0.0);

  std::string row;
  if (options.csv) {
    sink.record(csv_header(options.partition_only, with_column));
    for (const double tex : options.temperatures) {
      boltzmann.at(tex, pop);
      if (options.partition_only) {
        csv_partition_row(row, tex, pop.partition);
        sink.record(row);
        continue;
      }
      for (std::size_t j = 0; j < lines.size(); ++j) {
        csv_line_row(row, tex, pop.partition, infos[j], lines[j],
                     line_at(lines[j], pop, tex, column), with_column);
        sink.record(row);
      }
    }
    return;
  }

  TableWriter table({options.input, options.background_k, options.column, options.width_kms},
                    infos, sink);
  if (options.partition_only) table.partition_head();
  for (const double tex : options.temperatures) {
    boltzmann.at(tex, pop);
    if (options.partition_only) {
      table.partition_row(tex, pop.partition);
      continue;
    }
    table.begin_temperature(tex, pop.partition);
    for (std::size_t j = 0; j < lines.size(); ++j)
      table.line_row(infos[j], lines[j], line_at(lines[j], pop, tex, column));
  }
}

}  // namespace

void set_arguments(int argc, const char* const* argv) {
  if (argc > 0) arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void ltemodel_main() {
  Options options;
  const Request request = parse_options(arguments, options);
  switch (request.kind) {
    case Request::Kind::help: {
      std::string_view text = help_text();
      while (!text.empty()) {
        const std::size_t end = text.find('\n');
        recio::write_text(recio::stdout_unit, text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      recio::stop_run();
    }
    case Request::Kind::version:
      recio::write_text(recio::stdout_unit, "ltemodel (rotlines) " ROTLINES_VERSION);
      recio::stop_run();
    case Request::Kind::usage_error: end_with_message(request.error, failure_status, true);
    case Request::Kind::run: break;
  }

  molfile::Molecule mol;
  std::string message;
  switch (load_molecule(options.input, options.format, mol, message)) {
    case LoadResult::unreadable: end_with_message(message, failure_status);
    case LoadResult::refused: end_with_message(message, refused_status);
    case LoadResult::loaded: break;
  }

  const bool to_file = options.output && *options.output != "-";
  const int unit = to_file ? output_unit : recio::stdout_unit;
  if (to_file) recio::open_unit(unit, *options.output, recio::Status::unknown);
  UnitSink sink(unit);
  write_model(options, mol, sink);
  if (to_file) recio::close_unit(unit);
  recio::stop_run();
}

}  // namespace ltemodel
