/*
 * Reads an observed spectrum, from CSV or FITS, into brightness temperatures on a channel grid
 * that ascends in frequency. read_observed picks the reader by the first bytes of the file; each
 * reader collects the channel centres in the axis's own coordinate, with an AxisMap that tells how
 * the coordinate becomes a frequency. grid_on_axis then has linear_axis check the spacing and sort
 * the channels, and moves the values along so that each stays with its channel. Only after that
 * are values scaled: Jy/beam by a factor for each channel's frequency, K by the main-beam
 * efficiency when one is given.
 */
#include "ltespec/observed.hpp"

#include <fitsio.h>

#include <algorithm>
#include <cctype>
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
#include "physics/constants.hpp"

namespace ltespec {

namespace {

// Marks a channel without a value: a blank tb_k field or an undefined FITS pixel.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The place of the last digit of a number as written, in its unit:
// "115.271202" -> 1e-6, "1.15e2" -> 1, "115" -> 1.  0 for a text that is
// not a number.
double last_digit_unit(std::string_view text) {
  // Digits after the point count down and the exponent counts up: "115.27e3" has 2 decimals and
  // exponent 3, so its last digit is worth 10^(3 - 2) = 10.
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
  // d and D are the exponent letters of Fortran output.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    double e = 0;
    // The bound of 400 lies beyond the powers of ten a double can hold, and keeps the conversion
    // to int below in range.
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

// How the coordinate an axis is written in, linear along the channels,
// turns into a frequency: a frequency itself (Hz), a velocity (km/s) in a
// convention about a rest frequency, or the offset w (Hz) of a
// logarithmic axis, nu = ref exp(w / ref).
struct AxisMap {
  enum class Kind { frequency, velocity, logarithmic };
  Kind kind = Kind::frequency;
  lte::VelocityConvention convention = lte::VelocityConvention::radio;
  // Used by the velocity kind alone, as ref_hz is by the logarithmic one. Whoever sets the kind
  // must fill its field: to_hz() divides by ref_hz, which is why read_fits refuses a reference
  // that is not above 0.
  double rest_hz = 0;
  double ref_hz = 0;

  double to_hz(double x) const {
    switch (kind) {
      case Kind::frequency: return x;
      case Kind::velocity: return lte::shifted_frequency(convention, x, rest_hz);
      // With a reference of 100 GHz an offset w of 1 GHz gives 100 exp(0.01) = 101.005 GHz,
      // slightly more than the 101 GHz of a linear axis.
      case Kind::logarithmic: return ref_hz * std::exp(x / ref_hz);
    }
    return x;
  }
  bool possible(double x) const {
    // Asked first, so that shifted_frequency() is not called with a velocity outside its
    // convention. The frequency is tested as well, because exp() can overflow to infinity or
    // shrink to 0.
    if (kind == Kind::velocity && !lte::possible_velocity(convention, x)) return false;
    const double hz = to_hz(x);
    return std::isfinite(hz) && hz > 0.0;
  }
};

// The channels whose centres, in the axis's own coordinate, are
// `centres` (linear, as linear_axis takes them), as a grid ascending in
// frequency, `values` in the same order, and the FITS axis that describes
// them.  False with `error` (and the 0-based channel as written in `bad`).
bool grid_on_axis(std::vector<double> centres, std::vector<double>& values, const AxisMap& map,
                  Observed& out, std::string& error, std::size_t& bad, double precision = 0.0) {
  const std::size_t n = centres.size();
  // Noted before linear_axis() turns the centres round, since `bad` must number the channels as
  // they were written.
  const bool written_descending = n >= 2 && centres[n - 1] < centres[0];
  lte::ChannelGrid g;
  if (!linear_axis(centres, values, g, error, bad, precision)) return false;
  // Nothing is left to convert: linear_axis() has already made `g` ascend in Hz. The FITS axis
  // refers to the first channel, pixel 1.
  if (map.kind == AxisMap::Kind::frequency) {
    out.grid = g;
    out.axis = FitsAxis{"FREQ", g.centre(0), g.width_hz, 1.0};
    return true;
  }
  // Velocity falls as frequency rises: the channels are then reversed.
  const bool reverse = map.kind == AxisMap::Kind::velocity;
  // The n + 1 edges are tested, not just the centres, since the outer half of a channel can cross
  // a limit that its centre keeps to. Edge k opens channel k; the last edge closes channel n - 1
  // and is reported as that one.
  for (std::size_t k = 0; k <= n; ++k) {
    if (!map.possible(g.edge(k))) {
      error = map.kind == AxisMap::Kind::velocity
                  ? std::string("the channel's velocity is one no frequency answers in the ") +
                        std::string(lte::convention_name(map.convention)) + " convention"
                  : "the channel's frequency is not a finite number above 0";
      const std::size_t channel = k == n ? n - 1 : k;
      // Back to the order of the file: of 5 channels written descending, ascending channel 1 is
      // written channel 5 - 1 - 1 = 3.
      bad = written_descending ? n - 1 - channel : channel;
      return false;
    }
  }
  // From a channel's number on the frequency grid to its number on `g`: reversed with n = 4,
  // channel 0 is channel 3 of `g`.
  const auto native = [&](std::size_t i) { return reverse ? n - 1 - i : i; };
  // linear_axis() left the values in ascending velocity, which is descending frequency, so they
  // are turned once more. A spectrum written with velocity falling is thus turned twice and ends
  // in its written order.
  if (reverse) std::reverse(values.begin(), values.end());
  if (map.kind == AxisMap::Kind::velocity && map.convention == lte::VelocityConvention::radio) {
    // nu = nu0 (1 - v/c): equal in velocity is equal in frequency.
    out.grid = lte::ChannelGrid{};
    // The edge of highest velocity has the lowest frequency, so it opens the grid. A width dv
    // becomes nu0 dv / c: 1 km/s at 115.271 GHz is about 384.5 kHz.
    out.grid.first_edge_hz = map.to_hz(g.edge(n));
    out.grid.width_hz = map.rest_hz * (g.width_hz / phys::si::light_speed_kms);
    out.grid.count = n;
    out.axis = FitsAxis{"FREQ", out.grid.centre(0), out.grid.width_hz, 1.0};
  } else {
    // Optical and relativistic velocities and logarithmic axes are uneven in frequency, so each
    // edge and each centre is converted by itself; a centre need not lie midway between its edges.
    std::vector<double> edges(n + 1);
    std::vector<double> mids(n);
    for (std::size_t i = 0; i <= n; ++i) edges[i] = map.to_hz(g.edge(reverse ? n - i : i));
    for (std::size_t i = 0; i < n; ++i) mids[i] = map.to_hz(g.centre(native(i)));
    // Channels narrower than the spacing of doubles at their frequency come out with equal edges,
    // that is, with no width. The cause is the axis as a whole, so `bad` just names the first
    // channel.
    for (std::size_t i = 0; i < n; ++i) {
      if (!(edges[i] < edges[i + 1])) {
        error = "the channels are too narrow for their frequencies to differ";
        bad = 0;
        return false;
      }
    }
    out.grid = lte::varying_grid(std::move(edges), std::move(mids));
    // The step a FITS axis states is the one at its reference pixel, here the first channel. As d
    // nu / dw = nu / ref, with ref 100 GHz, a first channel at 101 GHz and a step in w of 1 MHz,
    // it is 1.01 MHz.
    if (map.kind == AxisMap::Kind::logarithmic) {
      out.axis = FitsAxis{"FREQ-LOG", out.grid.centre(0),
                          out.grid.centre(0) * (g.width_hz / map.ref_hz), 1.0};
    } else {
      // The velocity of the lowest frequency channel, where the local Hz per km/s turns the
      // channel width into the step. Even steps in optical velocity are even steps in wavelength,
      // hence W2F; V2F is for steps even in relativistic velocity.
      const double v0 = g.centre(native(0));
      out.axis = FitsAxis{map.convention == lte::VelocityConvention::optical ? "FREQ-W2F"
                                                                             : "FREQ-V2F",
                          out.grid.centre(0),
                          lte::hz_per_kms(map.convention, v0, map.rest_hz) * g.width_hz, 1.0};
    }
  }
  return true;
}

// Values in K as T_mb: divided by the main-beam efficiency, when given.
void main_beam(std::vector<double>& values, const ObservedUnits& units) {
  // For values in K only; read_fits does not call it for those it converts from Jy/beam. At an
  // efficiency of 0.75, 0.6 K becomes 0.8 K, and a NaN stays NaN.
  if (!units.eta_mb) return;
  for (double& v : values) v /= *units.eta_mb;
}

// Closes the file on whichever early return read_fits takes. The close has a status of its own,
// apart from any error met while reading, and `f` stays null when the open failed. It must not be
// copied, or the same file would be closed twice.
class FitsFile {
 public:
  ~FitsFile() {
    int status = 0;
    if (f) fits_close_file(f, &status);
  }
  fitsfile* f = nullptr;
};

ObservedStatus read_fits(const std::string& path, Observed& out, std::string& message,
                         const ObservedUnits& units) {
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
  // The upper limit of 9 is the length of the array `size` below, which must hold every axis.
  if (status != 0 || naxis < 1 || naxis > 9) return refuse("the primary HDU holds no spectrum (NAXIS)");
  long size[9] = {};
  fits_get_img_size(file.f, naxis, size, &status);
  int axis = 0;
  AxisMap map;
  for (int k = 1; k <= naxis; ++k) {
    char ctype[FLEN_VALUE] = {};
    // Each keyword that may be missing gets its own status. CFITSIO calls do nothing once their
    // status shows an error, so one missing key in the shared `status` would silence the reads
    // that follow.
    int s = 0;
    const std::string key = "CTYPE" + std::to_string(k);
    fits_read_key(file.f, TSTRING, key.c_str(), ctype, nullptr, &s);
    // Without a CTYPE the type is empty and matches no spectral name; such an axis passes if it
    // has a single pixel.
    const std::string_view type = s == 0 ? std::string_view(ctype) : std::string_view();
    if (type == "FREQ" || type == "FREQ-LOG" || type == "VRAD" || type == "VOPT") {
      if (axis != 0) return refuse("two spectral axes (" + key + " is '" + ctype + "')");
      axis = k;
      map.kind = type == "FREQ"       ? AxisMap::Kind::frequency
                 : type == "FREQ-LOG" ? AxisMap::Kind::logarithmic
                                      : AxisMap::Kind::velocity;
      map.convention = type == "VOPT" ? lte::VelocityConvention::optical
                                      : lte::VelocityConvention::radio;
    } else if (type.starts_with("FREQ-") || type.starts_with("VRAD-") ||
               type.starts_with("VOPT-")) {
      // Other algorithms of FITS WCS paper III: axes not linear in the
      // coordinate they name, which are not read.
      return refuse(key + " is '" + ctype +
                    "': the spectral axis must be linear in frequency or velocity ('FREQ', "
                    "'VRAD', 'VOPT') or logarithmic in frequency ('FREQ-LOG')");
    } else if (size[k - 1] != 1) {
      return refuse("axis " + std::to_string(k) + " (" + (s == 0 ? std::string(ctype) : "no CTYPE") +
                    ") has " + std::to_string(size[k - 1]) +
                    " pixels: a spectrum has one spectral axis (FREQ, FREQ-LOG, VRAD or VOPT), "
                    "the others of one pixel");
    }
  }
  if (axis == 0) return refuse("no spectral axis (CTYPEn = 'FREQ', 'FREQ-LOG', 'VRAD' or 'VOPT')");
  // The first of the two spellings found is taken and the other not looked at. A frequency axis
  // can do without both; a velocity axis cannot, as tested below.
  for (const char* key : {"RESTFRQ", "RESTFREQ"}) {
    double rest = 0;
    int s = 0;
    fits_read_key(file.f, TDOUBLE, key, &rest, nullptr, &s);
    if (s == 0) {
      if (!(rest > 0.0) || !std::isfinite(rest))
        return refuse(std::string(key) + " must be a frequency above 0 (Hz)");
      out.rest_hz = rest;
      break;
    }
  }
  if (map.kind == AxisMap::Kind::velocity) {
    if (!out.rest_hz)
      return refuse("a velocity axis needs the rest frequency of its velocities (RESTFRQ or "
                    "RESTFREQ, Hz)");
    map.rest_hz = *out.rest_hz;
  }
  // Comes before the vectors are sized from this number, so a header that claims a huge axis is
  // refused without allocating for it.
  if (size[axis - 1] > static_cast<long>(max_channels))
    return refuse("the frequency axis has " + std::to_string(size[axis - 1]) +
                  " channels, more than a spectrum holds (10^8)");
  bool jansky = false;
  {
    // The values: brightness temperatures (BUNIT K, or none given), or
    // flux densities per beam.
    char bunit[FLEN_VALUE] = {};
    int s = 0;
    fits_read_key(file.f, TSTRING, "BUNIT", bunit, nullptr, &s);
    std::string unit = s == 0 ? std::string(bunit) : std::string();
    // Blanks and case are dropped for the flux unit only: "Jy / Beam" becomes "jy/beam" and "Jy
    // beam-1" becomes "jybeam-1". K is compared as written, so "k" is refused.
    std::string folded;
    for (const char ch : unit)
      if (ch != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    jansky = folded == "jy/beam" || folded == "jybeam-1" || folded == "jy.beam-1";
    if (!jansky && unit != "K" && !unit.empty())
      return refuse("BUNIT is '" + unit +
                    "': the observed spectrum must be a brightness temperature in K or a flux "
                    "density in Jy/beam");
    if (jansky && units.beam.fwhm_arcsec <= 0.0 && units.beam.dish_m <= 0.0)
      return refuse("BUNIT is '" + unit +
                    "': turning Jy/beam into K needs the beam (--beam or --dish)");
  }
  char specsys[FLEN_VALUE] = {};
  {
    int s = 0;
    fits_read_key(file.f, TSTRING, "SPECSYS", specsys, nullptr, &s);
    // Nothing here converts between frames, and in another frame the lines would be shifted; a
    // missing keyword is therefore refused and not taken to mean LSRK.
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
    // One test covers both reads: if CRVAL is missing, `s` is already set and CFITSIO skips the
    // second call, leaving `s` as it is.
    fits_read_key(file.f, TDOUBLE, ("CRVAL" + n).c_str(), &crval, nullptr, &s);
    fits_read_key(file.f, TDOUBLE, ("CDELT" + n).c_str(), &cdelt, nullptr, &s);
    if (s != 0) return refuse("CRVAL" + n + " and CDELT" + n + " are needed for the spectral axis");
    int p = 0;
    fits_read_key(file.f, TDOUBLE, ("CRPIX" + n).c_str(), &crpix, nullptr, &p);
    if (p != 0) crpix = 1.0;
  }
  // The factor from the file's unit to the one AxisMap works in, Hz for frequencies and km/s for
  // velocities: a CDELT of 500 in m/s becomes 0.5. A frequency axis without CUNIT is taken in Hz.
  double unit = 1.0;
  {
    char cunit[FLEN_VALUE] = {};
    int s = 0;
    fits_read_key(file.f, TSTRING, ("CUNIT" + n).c_str(), cunit, nullptr, &s);
    if (map.kind == AxisMap::Kind::velocity) {
      // m/s unless said otherwise.
      const std::string_view u = s == 0 ? std::string_view(cunit) : std::string_view("m/s");
      if (u == "m/s" || u == "m s-1" || u == "M/S") unit = 1e-3;
      else if (u == "km/s" || u == "km s-1" || u == "KM/S") unit = 1.0;
      else return refuse("CUNIT" + n + " is '" + std::string(u) + "', not a unit of velocity");
    } else if (s == 0) {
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
    return refuse("CDELT" + n + " must be a finite step other than 0");
  if (map.kind == AxisMap::Kind::logarithmic) {
    // Waits until here because it needs both CRVAL and its unit. It is the `ref` of nu = ref exp(w
    // / ref), so 0 or a negative value would make no axis.
    map.ref_hz = crval * unit;
    if (!(map.ref_hz > 0.0) || !std::isfinite(map.ref_hz))
      return refuse("CRVAL" + n + " of a logarithmic axis must be a frequency above 0");
  }
  const long count = size[axis - 1];
  std::vector<double> values(static_cast<std::size_t>(count));
  // CFITSIO puts this in place of undefined pixels, so blanked channels reach out.tb_k as NaN. The
  // call also reports whether there were any, which is not needed here.
  double blank = nan;
  int any_null = 0;
  // `count` is the length of the spectral axis alone, and that is the whole image, as the other
  // axes have one pixel each.
  if (fits_read_img(file.f, TDOUBLE, 1, count, &blank, values.data(), &any_null, &status) != 0)
    return refuse("cannot read the data: " + fits_error(status));
  // Each pixel's coordinate as written (a frequency in Hz, a velocity in
  // km/s), or for a logarithmic axis its offset w from CRVAL.
  std::vector<double> centres(values.size());
  // CRPIX counts from 1 and k from 0, hence the k + 1 below: with CRVAL 115 GHz, CRPIX 1 and CDELT
  // 1 MHz, k = 2 lies at 115.002 GHz. The coordinate of a logarithmic axis is the offset itself,
  // so it starts from 0.
  const double at_reference = map.kind == AxisMap::Kind::logarithmic ? 0.0 : crval;
  for (std::size_t k = 0; k < centres.size(); ++k)
    centres[k] = (at_reference + (static_cast<double>(k) + 1.0 - crpix) * cdelt) * unit;
  std::string error;
  std::size_t bad = 0;
  // No precision is passed: these centres are computed from a single step, not rounded to printed
  // digits.
  if (!grid_on_axis(std::move(centres), values, map, out, error, bad)) return refuse(error);
  // Has to follow grid_on_axis(): the factor depends on each channel's frequency, and only now are
  // the values in the order of out.grid.
  if (jansky) {
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] /= jy_per_kelvin(units.beam, out.grid.centre(i));
  } else {
    main_beam(values, units);
  }
  out.tb_k = std::move(values);
  return ObservedStatus::read;
}

}  // namespace

// Draws a line through the first and last centres and holds each centre against it, so small
// roundings do not add up from channel to channel. Both vectors must have the same length and come
// back ascending. `bad` counts from 0 in the order passed in. The unit need not be Hz:
// grid_on_axis() also passes km/s, and the grid's fields are then in km/s.
bool linear_axis(std::vector<double>& centres_hz, std::vector<double>& values,
                 lte::ChannelGrid& grid, std::string& error, std::size_t& bad,
                 double precision_hz) {
  const std::size_t n = centres_hz.size();
  if (n < 2) {
    error = "a spectrum needs at least two channels";
    bad = 0;
    return false;
  }
  // A finite freq_ghz can still overflow when read_observed_csv multiplies it by 1e9.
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
  // With a step of 1 MHz and digits good to 1 kHz, a centre may be off by 10 + 1 = 11 kHz.
  for (std::size_t i = 0; i < n; ++i) {
    const double expected = centres_hz[0] + step * static_cast<double>(i);
    // Written with a negation so that NaN is refused too: if the step overflows to infinity, step
    // * 0 is NaN and the first channel already fails.
    if (!(std::fabs(centres_hz[i] - expected) <= tolerance)) {
      error = "the channels are not equally spaced: each must lie one channel width from the "
              "last, to 1 % of it or to the precision of the frequencies' digits";
      bad = i;
      return false;
    }
  }
  // Done after the checks above, whose channel numbers are in the caller's order.
  if (step < 0.0) {
    std::reverse(centres_hz.begin(), centres_hz.end());
    std::reverse(values.begin(), values.end());
  }
  const double width = std::fabs(step);
  grid.first_edge_hz = centres_hz[0] - width / 2.0;
  grid.width_hz = width;
  grid.count = n;
  // Finite centres do not make the outer edges finite, so the far end is tested one width beyond
  // the last edge. With a falling step the highest channel is the first one written.
  if (!std::isfinite(grid.edge(n) + width)) {
    error = "the channels reach beyond the largest frequency a run holds (1.8e308 Hz)";
    bad = step < 0.0 ? 0 : n - 1;
    return false;
  }
  return true;
}

ObservedStatus read_observed_csv(const std::string& path, std::string_view text, Observed& out,
                                 std::string& message, const ObservedUnits& units) {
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
  bool by_velocity = false;
  double unit_ghz = std::numeric_limits<double>::infinity();  // the finest last digit (GHz or km/s)
  std::vector<double> centres;
  std::vector<double> values;
  // The line each channel came from, so that a channel number from grid_on_axis() can be reported
  // as a line of the file.
  std::vector<int> lines;
  for (;;) {
    const cmdline::CsvReader::Next next = reader.next(f, what);
    if (next == cmdline::CsvReader::Next::end) break;
    const int line_number = reader.line();
    if (next == cmdline::CsvReader::Next::bad) return refuse(line_number, what);
    if (!header) {
      bool has_freq = false;
      bool has_tb = false;
      std::size_t v_col = 0;
      bool has_v = false;
      // The columns may stand in any order among others; where a name is repeated, the first one
      // counts.
      for (std::size_t k = 0; k < f.size(); ++k) {
        if (f[k] == "freq_ghz" && !has_freq) {
          freq_col = k;
          has_freq = true;
        } else if (f[k] == "v_kms" && !has_v) {
          v_col = k;
          has_v = true;
        } else if (f[k] == "tb_k" && !has_tb) {
          tb_col = k;
          has_tb = true;
        }
      }
      if ((!has_freq && !has_v) || !has_tb)
        return refuse(line_number,
                      "the header row must name the columns freq_ghz (or v_kms) and tb_k");
      // freq_ghz wins when both columns are there, and v_kms is then not read.
      if (!has_freq) {
        // The channels in velocity, about the run's rest frequency.
        if (!units.rest_hz)
          return refuse(line_number, "a column v_kms needs the rest frequency of its velocities "
                                     "(--rest)");
        by_velocity = true;
        freq_col = v_col;
      }
      header = true;
      continue;
    }
    // Only the two columns in use must exist, so a shorter row is accepted if it reaches both.
    if (f.size() <= std::max(freq_col, tb_col))
      return refuse(line_number, "the row has " + std::to_string(f.size()) + " fields, fewer than the header");
    if (centres.size() == max_channels)
      return refuse(line_number, "the spectrum holds more than 10^8 channels");
    double freq = 0;
    if (by_velocity) {
      if (!cmdline::parse_number(f[freq_col], freq) ||
          !lte::possible_velocity(units.convention, freq))
        return refuse(line_number, "v_kms \"" + f[freq_col] + "\" is not a velocity a frequency "
                                   "answers in the " +
                                   std::string(lte::convention_name(units.convention)) +
                                   " convention");
    } else if (!cmdline::parse_number(f[freq_col], freq) || !(freq > 0.0)) {
      return refuse(line_number, "freq_ghz \"" + f[freq_col] + "\" is not a frequency above 0");
    }
    // A blank field leaves this NaN and keeps the channel in its place; dropping the row would
    // break the even spacing.
    double tb = nan;
    if (!cmdline::blank_value(f[tb_col]) && !cmdline::parse_number(f[tb_col], tb))
      return refuse(line_number, "tb_k \"" + f[tb_col] + "\" is not a number");
    // The finest row speaks for the column, since trailing zeros may have been dropped: 115.271
    // followed by 115.27 keeps 1e-3.
    unit_ghz = std::min(unit_ghz, last_digit_unit(f[freq_col]));
    // Velocities stay in km/s and frequencies become Hz, as AxisMap expects.
    centres.push_back(by_velocity ? freq : freq * 1e9);
    values.push_back(tb);
    lines.push_back(line_number);
  }
  if (!header) return refuse(std::max(reader.line(), 1), "no header row (freq_ghz,tb_k)");
  std::string error;
  std::size_t bad = 0;
  // With no rows unit_ghz is still infinite, so 0 is passed instead. A last digit of 1e-6 GHz
  // becomes 1000 Hz.
  const double precision = centres.empty() ? 0.0 : by_velocity ? unit_ghz : unit_ghz * 1e9;
  AxisMap map;
  if (by_velocity) {
    map.kind = AxisMap::Kind::velocity;
    map.convention = units.convention;
    // Holds a value here: by_velocity is set only after units.rest_hz was found.
    map.rest_hz = *units.rest_hz;
  }
  // `lines` is empty only when no data row came; linear_axis() has then refused for want of
  // channels, and there is no lines[bad] to look up.
  if (!grid_on_axis(std::move(centres), values, map, out, error, bad, precision))
    return refuse(lines.empty() ? reader.line() : lines[bad], error);
  main_beam(values, units);
  out.tb_k = std::move(values);
  return ObservedStatus::read;
}

ObservedStatus read_observed(const std::string& path, Observed& out, std::string& message,
                             const ObservedUnits& units) {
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
  // Has no terminating zero, so the comparison below gives the length itself.
  char start[fits_start.size()] = {};
  in.read(start, static_cast<std::streamsize>(sizeof start));
  // A file shorter than this mark fails on gcount() and goes on as CSV.
  if (in.gcount() == static_cast<std::streamsize>(sizeof start) &&
      std::string_view(start, sizeof start) == fits_start) {
    in.close();
    return read_fits(path, out, message, units);
  }
  // A short read leaves the stream failed, and seekg() does nothing on a failed stream, so clear()
  // must come first. Going back to 0 returns the bytes already taken.
  in.clear();
  in.seekg(0);
  std::ostringstream all;
  all << in.rdbuf();
  // Asks `in` and not `all`: inserting an empty file sets the failbit of `all` without any read
  // error. An empty file goes on and is refused for its missing header row.
  if (in.bad()) {
    message = path + ": cannot read: " + std::strerror(errno);
    return ObservedStatus::unreadable;
  }
  return read_observed_csv(path, all.str(), out, message, units);
}

}  // namespace ltespec
