#include "ltemodel/options.hpp"

#include <string_view>

#include "ltemodel/number_argument.hpp"
#include "ltemodel/temperature_list.hpp"

namespace ltemodel {

namespace {

enum class Opt { tex, column, width, tbg, partition, csv, output, format, help, version };

struct OptionName {
  Opt opt;
  char short_name;  // 0: none
  const char* long_name;
  bool takes_value;
};

constexpr OptionName option_names[] = {
    {Opt::tex, 'T', "tex", true},         {Opt::column, 'N', "column", true},
    {Opt::width, 'w', "width", true},     {Opt::tbg, 0, "tbg", true},
    {Opt::partition, 0, "partition", false}, {Opt::csv, 0, "csv", false},
    {Opt::output, 'o', "output", true},   {Opt::format, 0, "format", true},
    {Opt::help, 'h', "help", false},      {Opt::version, 0, "version", false},
};

Request usage(std::string error) { return {Request::Kind::usage_error, std::move(error)}; }

std::string shown(const OptionName& o) {
  return o.short_name != 0 ? std::string("-") + o.short_name : std::string("--") + o.long_name;
}

// Takes one option's value into `options`; returns a sentence on error.
std::string take_value(const OptionName& o, std::string_view value, Options& options) {
  double x = 0.0;
  std::string error;
  switch (o.opt) {
    case Opt::tex:
      if (!add_temperatures(value, options.temperatures, error)) return shown(o) + ": " + error;
      return {};
    case Opt::column:
      if (!parse_number(value, x) || x < 0.0)
        return shown(o) + ": the column density must be a number, 0 or above (\"" +
               std::string(value) + "\")";
      options.column = x;
      return {};
    case Opt::width:
      if (!parse_number(value, x) || !(x > 0.0))
        return shown(o) + ": the line width must be a number above 0 (\"" + std::string(value) +
               "\")";
      options.width_kms = x;
      return {};
    case Opt::tbg:
      if (!parse_number(value, x) || x < 0.0)
        return shown(o) + ": the background temperature must be a number, 0 or above (\"" +
               std::string(value) + "\")";
      options.background_k = x;
      return {};
    case Opt::output:
      if (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        return shown(o) + ": an output file name must not end in a blank";
      options.output = std::string(value);
      return {};
    case Opt::format:
      if (value == "data")
        options.format = InputFormat::data;
      else if (value == "lamda")
        options.format = InputFormat::lamda;
      else
        return shown(o) + ": the format is data or lamda, not \"" + std::string(value) + "\"";
      return {};
    default: return {};
  }
}

}  // namespace

Request parse_options(std::span<const char* const> args, Options& options) {
  bool help = false;
  bool version = false;
  std::string first_error;
  bool have_input = false;
  bool options_ended = false;
  const auto note = [&](std::string error) {
    if (first_error.empty()) first_error = std::move(error);
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      if (have_input)
        note("only one FILE may be given (\"" + std::string(arg) + "\" is a second)");
      options.input = std::string(arg);
      have_input = true;
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionName* found = nullptr;
    std::string_view value;
    bool value_attached = false;
    if (arg[1] == '-') {
      const std::string_view body = arg.substr(2);
      const std::size_t eq = body.find('=');
      const std::string_view name = body.substr(0, eq);
      for (const OptionName& o : option_names)
        if (name == o.long_name) found = &o;
      if (found == nullptr) {
        note("unknown option \"--" + std::string(name) + "\"");
        continue;
      }
      if (eq != std::string_view::npos) {
        if (!found->takes_value) {
          note("option --" + std::string(name) + " takes no value");
          continue;
        }
        value = body.substr(eq + 1);
        value_attached = true;
      }
    } else {
      for (const OptionName& o : option_names)
        if (o.short_name == arg[1]) found = &o;
      if (found == nullptr) {
        note("unknown option \"" + std::string(arg.substr(0, 2)) + "\"");
        continue;
      }
      if (arg.size() > 2) {
        if (!found->takes_value) {
          note("option " + shown(*found) + " takes no value (\"" + std::string(arg) + "\")");
          continue;
        }
        value = arg.substr(2);
        value_attached = true;
      }
    }
    if (found->takes_value && !value_attached) {
      if (i + 1 == args.size()) {
        note("option " + std::string(arg) + " needs a value");
        continue;
      }
      value = args[++i];
    }
    switch (found->opt) {
      case Opt::help: help = true; break;
      case Opt::version: version = true; break;
      case Opt::partition: options.partition_only = true; break;
      case Opt::csv: options.csv = true; break;
      default:
        if (std::string error = take_value(*found, value, options); !error.empty())
          note(std::move(error));
    }
  }

  if (help) return {Request::Kind::help, {}};
  if (version) return {Request::Kind::version, {}};
  if (!first_error.empty()) return usage(first_error);
  if (!have_input) return usage("no FILE given");
  if (options.temperatures.empty()) return usage("no excitation temperature given (-T)");
  return {};
}

const char* help_text() {
  return R"(Usage: ltemodel [options] FILE
Optical depth, brightness against the background, integrated intensity and
flux of every line of a molecule in LTE, for excitation temperatures and a
total column density.  FILE is a transition data file (as rotlad writes it)
or a LAMDA molecular data file; the kind is told from the content.

  -T, --tex LIST      excitation temperatures, K: 20, 10,20,50 or a range
                      START:END:STEP (10:300:10 includes 300); required
  -N, --column CM2    total column density, cm-2; without it only the
                      thin-limit quantities are given
  -w, --width KMS     FWHM of the Gaussian line, km/s (default 1)
      --tbg K         background radiation temperature, K (default 2.725,
                      the cosmic microwave background; 0 for none)
      --partition     the partition function only, one row per temperature
      --csv           comma-separated values with one header row
  -o, --output OUT    write to OUT (replaced only when complete); default
                      standard output, also with -
      --format KIND   read FILE as KIND: data or lamda
  -h, --help          show this help and stop
      --version       show the version and stop

CSV columns: tex,upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w
and with -N also tau,tr_k,w_kkms,flux_cgs (flux per steradian);
with --partition: tex,q.
Exit status: 0 done, 1 FILE refused for what it holds, 2 usage error or
failure, 128+N interrupted by signal N.
)";
}

}  // namespace ltemodel
