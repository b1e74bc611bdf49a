#include "ltespec/observed.hpp"

#include <fitsio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "cmdline/csv_reader.hpp"
#include "cmdline/number.hpp"
#include "ltespec/axis.hpp"

namespace ltespec {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The place of the last digit of a number as written, in its unit:
// "115.271202" -> 1e-6, "1.15e2" -> 1, "115" -> 1.  0 for a text that is
// not a number.
double last_digit_unit(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (point) ++decimals;
    } else {
      break;
    }
  }
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    double e = 0;
    if (!cmdline::parse_number(text.substr(i + 1), e) || std::fabs(e) > 400.0) return 0.0;
    exponent = static_cast<int>(e);
  }
  return std::pow(10.0, exponent - decimals);
}

// The FITS reader's own error as a sentence.
std::string fits_error(int status) {
  char text[FLEN_STATUS] = {};
  fits_get_errstatus(status, text);
  return text;
}

class FitsFile {
 public:
  ~FitsFile() {
    int status = 0;
    if (f) fits_close_file(f, &status);
  }
  fitsfile* f = nullptr;
};

ObservedStatus read_fits(const std::string& path, Observed& out, std::string& message) {
  FitsFile file;
  int status = 0;
  // The disk file as named: no extended file-name syntax.
  if (fits_open_diskfile(&file.f, path.c_str(), READONLY, &status) != 0) {
    message = path + ": cannot read as FITS: " + fits_error(status);
    return ObservedStatus::unreadable;
  }
  const auto refuse = [&](const std::string& what) {
    message = path + ": " + what;
    return ObservedStatus::refused;
  };
  int naxis = 0;
  fits_get_img_dim(file.f, &naxis, &status);
  if (status != 0 || naxis < 1 || naxis > 9) return refuse("the primary HDU holds no spectrum (NAXIS)");
  long size[9] = {};
  fits_get_img_size(file.f, naxis, size, &status);
  int axis = 0;
  for (int k = 1; k <= naxis; ++k) {
    char ctype[FLEN_VALUE] = {};
    int s = 0;
    const std::string key = "CTYPE" + std::to_string(k);
    fits_read_key(file.f, TSTRING, key.c_str(), ctype, nullptr, &s);
    if (s == 0 && std::strncmp(ctype, "FREQ", 4) == 0) {
      // FREQ-ALG: a non-linear axis (FITS WCS paper III), which the
      // channels of a spectrum cannot be.
      if (ctype[4] == '-') {
        const std::string_view algorithm = std::string_view(ctype + 5);
        if (algorithm == "LOG")
          return refuse(key + " is '" + ctype +
                        "': a logarithmic frequency axis is not read; the channels must be "
                        "equally spaced in frequency (" + key + " = 'FREQ')");
        return refuse(key + " is '" + ctype + "': only a linear frequency axis is read (" + key +
                      " = 'FREQ')");
      }
      axis = k;
    } else if (size[k - 1] != 1) {
      return refuse("axis " + std::to_string(k) + " (" + (s == 0 ? std::string(ctype) : "no CTYPE") +
                    ") has " + std::to_string(size[k - 1]) +
                    " pixels: a spectrum has one axis FREQ, the others of one pixel");
    }
  }
  if (axis == 0) return refuse("no frequency axis (CTYPEn = 'FREQ')");
  if (size[axis - 1] > static_cast<long>(max_channels))
    return refuse("the frequency axis has " + std::to_string(size[axis - 1]) +
                  " channels, more than a spectrum holds (10^8)");
  {
    // The values must be brightness temperatures: BUNIT K, or none given.
    char bunit[FLEN_VALUE] = {};
    int s = 0;
    fits_read_key(file.f, TSTRING, "BUNIT", bunit, nullptr, &s);
    if (s == 0 && std::string_view(bunit) != "K" && std::string_view(bunit) != "")
      return refuse("BUNIT is '" + std::string(bunit) +
                    "': the observed spectrum must be a brightness temperature in K");
  }
  char specsys[FLEN_VALUE] = {};
  {
    int s = 0;
    fits_read_key(file.f, TSTRING, "SPECSYS", specsys, nullptr, &s);
    if (s != 0) return refuse("no SPECSYS: the frequencies must be in the LSRK frame");
    if (std::string_view(specsys) != "LSRK")
      return refuse("SPECSYS is '" + std::string(specsys) +
                    "': the frequencies must be in the LSRK frame");
  }
  const std::string n = std::to_string(axis);
  double crval = 0;
  double cdelt = 0;
  double crpix = 1;
  {
    int s = 0;
    fits_read_key(file.f, TDOUBLE, ("CRVAL" + n).c_str(), &crval, nullptr, &s);
    fits_read_key(file.f, TDOUBLE, ("CDELT" + n).c_str(), &cdelt, nullptr, &s);
    if (s != 0) return refuse("CRVAL" + n + " and CDELT" + n + " are needed for the frequency axis");
    int p = 0;
    fits_read_key(file.f, TDOUBLE, ("CRPIX" + n).c_str(), &crpix, nullptr, &p);
    if (p != 0) crpix = 1.0;
  }
  double unit = 1.0;
  {
    char cunit[FLEN_VALUE] = {};
    int s = 0;
    fits_read_key(file.f, TSTRING, ("CUNIT" + n).c_str(), cunit, nullptr, &s);
    if (s == 0) {
      // Hz in any case (FITS readers take it so); a prefix as written, or
      // the whole unit in capitals (KHZ, MHZ, GHZ), so that m is never
      // taken for M.
      const std::string_view u = cunit;
      const auto hz = [](std::string_view t) {
        return t.size() == 2 && (t[0] == 'H' || t[0] == 'h') && (t[1] == 'Z' || t[1] == 'z');
      };
      if (hz(u)) unit = 1.0;
      else if (u == "kHz" || u == "KHZ") unit = 1e3;
      else if (u == "MHz" || u == "MHZ") unit = 1e6;
      else if (u == "GHz" || u == "GHZ") unit = 1e9;
      else return refuse("CUNIT" + n + " is '" + std::string(u) + "', not a unit of frequency");
    }
  }
  if (!std::isfinite(crval) || !std::isfinite(cdelt) || cdelt == 0.0)
    return refuse("CDELT" + n + " must be a finite frequency step other than 0");
  const long count = size[axis - 1];
  std::vector<double> values(static_cast<std::size_t>(count));
  double blank = nan;
  int any_null = 0;
  if (fits_read_img(file.f, TDOUBLE, 1, count, &blank, values.data(), &any_null, &status) != 0)
    return refuse("cannot read the data: " + fits_error(status));
  std::vector<double> centres(values.size());
  for (std::size_t k = 0; k < centres.size(); ++k)
    centres[k] = (crval + (static_cast<double>(k) + 1.0 - crpix) * cdelt) * unit;
  std::string error;
  std::size_t bad = 0;
  if (!linear_axis(centres, values, out.grid, error, bad)) return refuse(error);
  out.tb_k = std::move(values);
  return ObservedStatus::read;
}

}  // namespace

bool linear_axis(std::vector<double>& centres_hz, std::vector<double>& values,
                 lte::ChannelGrid& grid, std::string& error, std::size_t& bad,
                 double precision_hz) {
  const std::size_t n = centres_hz.size();
  if (n < 2) {
    error = "a spectrum needs at least two channels";
    bad = 0;
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(centres_hz[i])) {
      error = "the channel's frequency is beyond the largest a run holds (1.8e308 Hz)";
      bad = i;
      return false;
    }
  }
  const double step = (centres_hz[n - 1] - centres_hz[0]) / static_cast<double>(n - 1);
  if (!(std::fabs(step) > 0.0)) {
    error = "the channels' frequencies do not change";
    bad = 1;
    return false;
  }
  // Each centre and the axis through the first and the last are off by
  // half a unit of the last digit at most: a unit between them.
  const double tolerance = 0.01 * std::fabs(step) + precision_hz;
  for (std::size_t i = 0; i < n; ++i) {
    const double expected = centres_hz[0] + step * static_cast<double>(i);
    if (!(std::fabs(centres_hz[i] - expected) <= tolerance)) {
      error = "the channels are not equally spaced: each must lie one channel width from the "
              "last, to 1 % of it or to the precision of the frequencies' digits";
      bad = i;
      return false;
    }
  }
  if (step < 0.0) {
    std::reverse(centres_hz.begin(), centres_hz.end());
    std::reverse(values.begin(), values.end());
  }
  const double width = std::fabs(step);
  grid.first_edge_hz = centres_hz[0] - width / 2.0;
  grid.width_hz = width;
  grid.count = n;
  if (!std::isfinite(grid.edge(n) + width)) {
    error = "the channels reach beyond the largest frequency a run holds (1.8e308 Hz)";
    bad = step < 0.0 ? 0 : n - 1;
    return false;
  }
  return true;
}

ObservedStatus read_observed_csv(const std::string& path, std::string_view text, Observed& out,
                                 std::string& message) {
  const auto refuse = [&](int line, const std::string& what) {
    message = path + ":" + std::to_string(line) + ": " + what;
    return ObservedStatus::refused;
  };
  cmdline::CsvReader reader(text);
  std::vector<std::string> f;
  std::string what;
  std::size_t freq_col = 0;
  std::size_t tb_col = 0;
  bool header = false;
  double unit_ghz = std::numeric_limits<double>::infinity();  // the finest last digit
  std::vector<double> centres;
  std::vector<double> values;
  std::vector<int> lines;
  for (;;) {
    const cmdline::CsvReader::Next next = reader.next(f, what);
    if (next == cmdline::CsvReader::Next::end) break;
    const int line_number = reader.line();
    if (next == cmdline::CsvReader::Next::bad) return refuse(line_number, what);
    if (!header) {
      bool has_freq = false;
      bool has_tb = false;
      for (std::size_t k = 0; k < f.size(); ++k) {
        if (f[k] == "freq_ghz" && !has_freq) {
          freq_col = k;
          has_freq = true;
        } else if (f[k] == "tb_k" && !has_tb) {
          tb_col = k;
          has_tb = true;
        }
      }
      if (!has_freq || !has_tb)
        return refuse(line_number, "the header row must name the columns freq_ghz and tb_k");
      header = true;
      continue;
    }
    if (f.size() <= std::max(freq_col, tb_col))
      return refuse(line_number, "the row has " + std::to_string(f.size()) + " fields, fewer than the header");
    if (centres.size() == max_channels)
      return refuse(line_number, "the spectrum holds more than 10^8 channels");
    double freq = 0;
    if (!cmdline::parse_number(f[freq_col], freq) || !(freq > 0.0))
      return refuse(line_number, "freq_ghz \"" + f[freq_col] + "\" is not a frequency above 0");
    double tb = nan;
    if (!cmdline::blank_value(f[tb_col]) && !cmdline::parse_number(f[tb_col], tb))
      return refuse(line_number, "tb_k \"" + f[tb_col] + "\" is not a number");
    unit_ghz = std::min(unit_ghz, last_digit_unit(f[freq_col]));
    centres.push_back(freq * 1e9);
    values.push_back(tb);
    lines.push_back(line_number);
  }
  if (!header) return refuse(std::max(reader.line(), 1), "no header row (freq_ghz,tb_k)");
  std::string error;
  std::size_t bad = 0;
  const double precision_hz = centres.empty() ? 0.0 : unit_ghz * 1e9;
  if (!linear_axis(centres, values, out.grid, error, bad, precision_hz))
    return refuse(lines.empty() ? reader.line() : lines[bad], error);
  out.tb_k = std::move(values);
  return ObservedStatus::read;
}

ObservedStatus read_observed(const std::string& path, Observed& out, std::string& message) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    message = path + ": cannot read: Is a directory";
    return ObservedStatus::unreadable;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = path + ": cannot open: " + std::strerror(errno);
    return ObservedStatus::unreadable;
  }
  // A FITS file is told by its first card, and read by the FITS reader
  // alone; only a CSV file is read into memory.
  constexpr std::string_view fits_start = "SIMPLE  =";
  char start[fits_start.size()] = {};
  in.read(start, static_cast<std::streamsize>(sizeof start));
  if (in.gcount() == static_cast<std::streamsize>(sizeof start) &&
      std::string_view(start, sizeof start) == fits_start) {
    in.close();
    return read_fits(path, out, message);
  }
  in.clear();
  in.seekg(0);
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    message = path + ": cannot read: " + std::strerror(errno);
    return ObservedStatus::unreadable;
  }
  return read_observed_csv(path, all.str(), out, message);
}

}  // namespace ltespec
