/*
 * Runs the program from its arguments to its outputs. The options, and a model file if one is
 * named, fill a single Request; the channels come from an observed spectrum or from the requested
 * band; the molecule files are loaded, the components named and the memory checked before the
 * spectrum is computed. The FITS file and the picture are then built in memory, and only after
 * that are output units opened, so that an error found earlier can end the run with a message and
 * no output behind it. Order matters: the outputs read result.axis, which is filled after
 * compute_spectrum.
 */
#include "ltespec/ltespec_main.hpp"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "ltespec/axis.hpp"
#include "ltespec/compute.hpp"
#include "ltespec/csv_output.hpp"
#include "ltespec/fits_output.hpp"
#include "ltespec/memory_bound.hpp"
#include "ltespec/model_file.hpp"
#include "ltespec/observed.hpp"
#include "ltespec/options.hpp"
#include "ltespec/partition_table_use.hpp"
#include "ltespec/plot_output.hpp"
#include "ltespec/species_names.hpp"
#include "ltespec/spectral_axis.hpp"
#include "molfile/load_model.hpp"
#include "plot/render.hpp"
#include "recio/record_io.hpp"

namespace ltespec {

namespace {

// A view of argv, not a copy; argv lasts as long as the program does.
std::span<const char* const> arguments;

// The units of the outputs, written together (all or nothing).
constexpr int csv_unit = 3;
constexpr int fits_unit = 7;
constexpr int plot_unit = 8;
// Exit status when a molecule or observed file was read but refused; unreadable files, usage
// errors and the other failures here end with failure_status.
constexpr int refused_status = 1;
constexpr int failure_status = 2;

// Nothing has been written when these end the run: no output is open.
[[noreturn]] void end_with_message(const std::string& message, int status, bool usage = false) {
  // The usage flag adds the hint about --help, for errors the command line can cure.
  const std::string text = "ltespec: " + message + (usage ? ". Try 'ltespec --help'.\n" : "\n");
  std::fputs(text.c_str(), stderr);
  std::exit(status);
}

// Passed to compute_spectrum as its callback. The text goes in as an argument of "%s" because
// messages may hold a percent sign, as the partition function's do, which must not be read as a
// format.
void warn(const std::string& message) { recio::warn("warning: %s", message.c_str()); }

void note_read(const std::string& name) {
  if (name == "-")
    recio::note_standard_input_read();
  else
    recio::note_file_read(name);
}

// The command as typed, for the FITS file's history.
std::string command_text(const std::vector<std::string>& words) {
  std::string text = "ltespec";
  for (const std::string& w : words) {
    text += ' ';
    // Words that are empty or hold blanks, quotes, backslashes or dollars are put in single
    // quotes. A single quote inside closes the quoting, adds an escaped quote and opens it again:
    // it's becomes 'it'\''s'.
    if (w.empty() || w.find_first_of(" \t'\"\\$") != std::string::npos) {
      text += '\'';
      for (const char ch : w) text += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
      text += '\'';
    } else {
      text += w;
    }
  }
  return text;
}

}  // namespace

// Has to run before ltespec_main, which finds an empty argument list otherwise. An argc of 0
// leaves the list empty rather than stepping past argv.
void set_arguments(int argc, const char* const* argv) {
  if (argc > 0)
    arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
}

void ltespec_main() {
  // A filter: a reader that stops early (... | head) ends the run quietly.
  recio::end_quietly_on_broken_pipe();
  Request request;
  const cmdline::Parsed parsed = parse_options(arguments, request);
  switch (parsed.kind) {
    case cmdline::Parsed::Kind::help:
    case cmdline::Parsed::Kind::version: {
      std::string_view text = parsed.text;
      // write_text is given one line at a time without its newline, so the text is cut at each
      // one. The last piece may lack a newline: find then gives npos, substr takes the rest and
      // the view is emptied.
      while (!text.empty()) {
        const std::size_t end = text.find('\n');
        recio::write_text(recio::stdout_unit, text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      // Ends the run here; the case has no break of its own.
      recio::stop_run();
    }
    case cmdline::Parsed::Kind::usage_error: end_with_message(parsed.text, failure_status, true);
    case cmdline::Parsed::Kind::run: break;
  }

  for (const std::string& note : request.notes) recio::warn("note: %s", note.c_str());
  // The model file fills the same Request as the options, so it has to be read before the spectrum
  // and components are used below.
  if (request.model_file) {
    std::string message;
    if (read_model_file(*request.model_file, request, message) != ModelStatus::read)
      end_with_message(message, failure_status);
    note_read(*request.model_file);
  }
  const Spectrum& spectrum = request.spectrum;
  std::vector<Component>& components = request.components;
  {
    // Counts the model file and the species files given as "-". A model read from standard input
    // that itself names "-" for one species makes 2 and is refused. The count waits until the
    // model file is read, since that is where its species are named.
    int from_stdin = request.model_file && *request.model_file == "-" ? 1 : 0;
    for (const Component& c : components)
      for (const Species& sp : c.species) from_stdin += sp.file == "-" ? 1 : 0;
    if (from_stdin > 1) end_with_message("standard input (-) can be read only once", failure_status, true);
  }

  // The channels.
  lte::ChannelGrid grid;
  Observed observed;
  if (spectrum.observed) {
    std::string message;
    ObservedUnits units;
    // The option is in GHz, the units structure in Hz.
    if (request.outputs.rest_ghz) units.rest_hz = *request.outputs.rest_ghz * 1e9;
    units.convention = spectrum.convention;
    units.beam = spectrum.beam;
    units.eta_mb = spectrum.eta_mb;
    switch (read_observed(*spectrum.observed, observed, message, units)) {
      case ObservedStatus::unreadable: end_with_message(message, failure_status);
      case ObservedStatus::refused: end_with_message(message, refused_status);
      case ObservedStatus::read: break;
    }
    note_read(*spectrum.observed);
    // With an observed spectrum the model is computed on its channels, so that the two can be
    // compared channel by channel.
    grid = observed.grid;
  } else {
    std::string error;
    // The hint about --help is given only without a model file, when the band came from the
    // command line.
    if (!spectrum_channels(spectrum, request.outputs.rest_ghz, grid, error))
      end_with_message(error, failure_status, !request.model_file);
  }

  // The molecules.
  std::vector<std::vector<molfile::Model>> models(components.size());
  std::size_t species_count = 0;
  for (std::size_t k = 0; k < components.size(); ++k) {
    models[k].resize(components[k].species.size());
    for (std::size_t s = 0; s < components[k].species.size(); ++s) {
      // A reference, since the table may be dropped from the request itself and later steps must
      // see that.
      Species& sp = components[k].species[s];
      // The command line's --partition-table is for the catalogues among
      // several FILEs.
      if (!request.model_file && components[k].species.size() > 1 &&
          !takes_partition_table(sp))
        sp.partition_table.reset();
      const molfile::LoadResult loaded =
          molfile::load_model(sp.file, sp.format, sp.partition_table, models[k][s]);
      switch (loaded.status) {
        case molfile::LoadStatus::unreadable: end_with_message(loaded.message, failure_status);
        case molfile::LoadStatus::refused: end_with_message(loaded.message, refused_status);
        case molfile::LoadStatus::loaded: break;
      }
      note_read(sp.file);
      if (sp.partition_table) note_read(*sp.partition_table);
      for (const std::string& w : loaded.warnings) warn(w);
      ++species_count;
    }
  }

  {
    // Runs after loading because it takes the models too, and before computing because
    // compute_spectrum asks column_name for its warnings and columns.
    std::string clash;
    if (!name_components(components, models, clash)) end_with_message(clash, failure_status);
  }

  // Each species keeps its opacity per channel: the memory grows with
  // the species.
  std::string too_much;
  // Counts species, not components, in the component argument. With 100000000 uniform channels,
  // one species needs 1e8 x 8 x (4 + 4) = 6.4e9 bytes and passes the 8 GiB bound, while two need
  // 9.6e9 and are refused. It must precede compute_spectrum, which allocates these arrays.
  if (!within_memory(grid.count, species_count, too_much, !grid.uniform()))
    end_with_message(too_much, failure_status);

  SpectrumResult result;
  compute_spectrum(spectrum, components, models, grid, result, warn);
  {
    std::string error;
    // Fills result.axis, which decides the columns of the CSV and the axis cards of the FITS file,
    // so it must come before either is made.
    if (!spectral_axis(spectrum, request.outputs, result, spectrum.observed ? &observed : nullptr,
                       result.axis, error))
      end_with_message(error, failure_status, !request.model_file);
  }

  // Everything is made in memory before any file is written.
  const Outputs& out = request.outputs;
  std::string fits;
  if (out.fits) {
    FitsHeader header;  // RESTFRQ from result.axis
    header.history.push_back(command_text(request.command));
    std::string error;
    if (!fits_bytes(result, header, fits, error)) end_with_message(*out.fits + ": " + error, failure_status);
  }
  std::string picture;
  if (out.plot) {
    // The format starts as PNG and format_from_name may replace it according to the file's name.
    plot::Format format = plot::Format::png;
    plot::format_from_name(*out.plot, format);
    const plot::Figure fig =
        spectrum_figure(result, components, models, spectrum.observed ? &observed : nullptr,
                        out.title);
    std::string error;
    if (!plot::render(fig, format, picture, error))
      end_with_message(*out.plot + ": " + error, failure_status);
  }

  // All the outputs or none: each is written to a temporary file, and
  // they take their names together once all are complete.
  const bool csv_wanted = out.csv || (!out.fits && !out.plot);
  // With no output named, the CSV goes to standard output; --fits or --plot alone writes no CSV,
  // and a CSV name of "-" means standard output too.
  const bool csv_to_file = out.csv && *out.csv != "-";
  if (out.fits) recio::open_unit(fits_unit, *out.fits, recio::Status::unknown);
  if (out.plot) recio::open_unit(plot_unit, *out.plot, recio::Status::unknown);
  if (csv_to_file) recio::open_unit(csv_unit, *out.csv, recio::Status::unknown);
  if (out.fits) recio::write_bytes(fits_unit, fits);
  if (out.plot) recio::write_bytes(plot_unit, picture);
  if (csv_wanted) {
    const int unit = csv_to_file ? csv_unit : recio::stdout_unit;
    recio::write_text(unit, csv_header(result));
    std::string row;
    // Rows are made and written one by one in the same string, so the CSV text is never held whole
    // in memory.
    for (std::size_t i = 0; i < grid.count; ++i) {
      csv_row(result, i, row);
      recio::write_text(unit, row);
    }
  }
  // Closing the units in one call gives the files their names together; closing them singly could
  // leave some outputs in place without the others.
  recio::close_units_together({fits_unit, plot_unit, csv_unit});
  recio::stop_run();
}

}  // namespace ltespec
