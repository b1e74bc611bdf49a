// Writes a made-up catalogue of N lines spread over a frequency range, in
// the JPL/CDMS card layout, for timing ltespec:
//
//   make_line_catalogue N FMIN_GHZ FMAX_GHZ FILE
//
// The lines fall at random (a fixed seed: the same arguments give the
// same file) in [FMIN, FMAX], in no order, with intensities over four
// decades and lower-state energies up to 500 cm^-1, so that a spectrum
// holds thin and thick lines, lines alone and lines that overlap.  The
// partition function for it is a plain table, written beside FILE as
// FILE.q: Q = 10 T^1.5.  Only the layout and the spread matter.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A small generator with a fixed seed (xorshift64*), uniform in [0, 1).
struct Random {
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  double next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return static_cast<double>((s * 2685821657736338717ull) >> 11) * 0x1.0p-53;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_line_catalogue N FMIN_GHZ FMAX_GHZ FILE\n");
    return 2;
  }
  const long n = std::atol(argv[1]);
  const double fmin = std::atof(argv[2]) * 1e3;
  const double fmax = std::atof(argv[3]) * 1e3;
  std::FILE* out = std::fopen(argv[4], "w");
  if (n <= 0 || !(fmax > fmin) || !out) {
    std::fprintf(stderr, "make_line_catalogue: bad arguments or file\n");
    return 2;
  }
  Random r;
  for (long i = 0; i < n; ++i) {
    const double freq = fmin + (fmax - fmin) * r.next();
    const double lgint = -7.0 + 4.0 * r.next();
    const double elo = 500.0 * r.next() * r.next();
    const int gup = 1 + 2 * static_cast<int>(30.0 * r.next());
    const int j = (gup - 1) / 2;
    // F13.4 F8.4 F8.4 I2 F10.4 I3 I7 I4 6I2 6I2
    std::fprintf(out, "%13.4f%8.4f%8.4f%2d%10.4f%3d%7d%4d%2d%2d%8s%2d%2d%8s\n", freq, 0.01, lgint,
                 3, elo, gup, 99002, 1202, j, static_cast<int>(i % 10), "", j > 0 ? j - 1 : 0,
                 static_cast<int>(i % 10), "");
  }
  std::fclose(out);
  const std::string table = std::string(argv[4]) + ".q";
  std::FILE* q = std::fopen(table.c_str(), "w");
  if (!q) return 2;
  std::fprintf(q, "# T Q: Q = 10 T^1.5\n");
  for (const double t : {2.725, 5.0, 10.0, 20.0, 37.5, 75.0, 150.0, 225.0, 300.0, 500.0})
    std::fprintf(q, "%g %.6g\n", t, 10.0 * std::pow(t, 1.5));
  std::fclose(q);
  return 0;
}
