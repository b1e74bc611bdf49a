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

#include "cmdline/number.hpp"

namespace ltespec {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    out.push_back(trimmed(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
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
      axis = k;
    } else if (size[k - 1] != 1) {
      return refuse("axis " + std::to_string(k) + " (" + (s == 0 ? std::string(ctype) : "no CTYPE") +
                    ") has " + std::to_string(size[k - 1]) +
                    " pixels: a spectrum has one axis FREQ, the others of one pixel");
    }
  }
  if (axis == 0) return refuse("no frequency axis (CTYPEn = 'FREQ')");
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
      const std::string_view u = cunit;
      if (u == "Hz") unit = 1.0;
      else if (u == "kHz") unit = 1e3;
      else if (u == "MHz") unit = 1e6;
      else if (u == "GHz") unit = 1e9;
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
                 lte::ChannelGrid& grid, std::string& error, std::size_t& bad) {
  const std::size_t n = centres_hz.size();
  if (n < 2) {
    error = "a spectrum needs at least two channels";
    bad = 0;
    return false;
  }
  const double step = (centres_hz[n - 1] - centres_hz[0]) / static_cast<double>(n - 1);
  if (!(std::fabs(step) > 0.0)) {
    error = "the channels' frequencies do not change";
    bad = 1;
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double expected = centres_hz[0] + step * static_cast<double>(i);
    if (!(std::fabs(centres_hz[i] - expected) <= 0.01 * std::fabs(step))) {
      error = "the channels are not equally spaced: each must lie one channel width from the "
              "last, to 1 % of it";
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
  return true;
}

ObservedStatus read_observed_csv(const std::string& path, std::string_view text, Observed& out,
                                 std::string& message) {
  const auto refuse = [&](std::size_t line, const std::string& what) {
    message = path + ":" + std::to_string(line) + ": " + what;
    return ObservedStatus::refused;
  };
  std::size_t line_number = 0;
  std::size_t freq_col = 0;
  std::size_t tb_col = 0;
  bool header = false;
  std::vector<double> centres;
  std::vector<double> values;
  std::vector<std::size_t> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (trimmed(line).empty()) continue;
    const std::vector<std::string_view> f = fields(line);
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
    double freq = 0;
    if (!cmdline::parse_number(f[freq_col], freq) || !(freq > 0.0))
      return refuse(line_number, "freq_ghz \"" + std::string(f[freq_col]) + "\" is not a frequency above 0");
    double tb = nan;
    if (!f[tb_col].empty() && f[tb_col] != "nan" && !cmdline::parse_number(f[tb_col], tb))
      return refuse(line_number, "tb_k \"" + std::string(f[tb_col]) + "\" is not a number");
    centres.push_back(freq * 1e9);
    values.push_back(tb);
    lines.push_back(line_number);
  }
  if (!header) return refuse(line_number == 0 ? 1 : line_number, "no header row (freq_ghz,tb_k)");
  std::string error;
  std::size_t bad = 0;
  if (!linear_axis(centres, values, out.grid, error, bad))
    return refuse(lines.empty() ? line_number : lines[bad], error);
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
  std::ostringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  if (text.rfind("SIMPLE  =", 0) == 0) return read_fits(path, out, message);
  return read_observed_csv(path, text, out, message);
}

}  // namespace ltespec
