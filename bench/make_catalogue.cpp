// Writes a made-up catalogue file of N cards in the JPL/CDMS card layout:
//
//   make_catalogue N FILE
//
// An asymmetric top with four quantum numbers per state (QNFMT 1404), N up
// to 129.  The cards hold what large real catalogues hold and the reader
// has to take apart: fields that touch ("6.3643-19.1265"), GUP of 1000
// and above written with a letter ("A23" = 1023), quantum numbers of 100
// and above with a letter ("A4" = 104), laboratory lines with a negative
// tag, and now and then a card in cm^-1 (ERR < 0).  The values are
// invented; only their layout and spread matter.  The same N always gives
// the same file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An integer right-aligned in `width` columns, a letter for its leading
// digits where the digits do not fit ("A23" for 1023 in three columns).
std::string coded(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) <= width)
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
  int scale = 1;
  for (int k = 1; k < width; ++k) scale *= 10;
  const int lead = value / scale;
  std::string rest = std::to_string(value % scale);
  rest.insert(0, static_cast<std::size_t>(width - 1) - rest.size(), '0');
  return std::string(1, static_cast<char>('A' + lead - 10)) + rest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_catalogue N FILE\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  std::uint64_t seed = 12345;
  double freq = 1000.0;
  for (long i = 0; i < count; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const std::uint64_t r = seed >> 11;
    const int n_up = 1 + static_cast<int>(r % 129);
    const int ka = static_cast<int>((r >> 8) % static_cast<std::uint64_t>(std::min(n_up + 1, 30)));
    const int kc = n_up - ka;
    const int n_low = n_up - 1;
    const int spin = (ka + kc) % 2 != 0 ? 3 : 9;
    const int gup = spin * (2 * n_up + 1);
    freq += 0.5 + static_cast<double>((r >> 16) % 1000) / 1000.0;
    const double elo = 0.5 * n_low * (n_low + 1) + ka * ka * 3.1;
    const double lgint = -2.0 - elo / 900.0 - static_cast<double>((r >> 20) % 700) / 100.0;
    const double err = static_cast<double>((r >> 28) % 100000) / 10000.0;
    const int tag = (r >> 40) % 4 == 0 ? -18503 : 18503;
    // Every 997th card in cm^-1: FREQ and ERR in wavenumbers, ERR negative.
    const bool wavenumbers = i % 997 == 0;
    const double f = wavenumbers ? freq / 29979.2458 : freq;
    const double e = wavenumbers ? -(err / 29979.2458 + 0.0001) : err;
    const std::string qn_up = coded(n_up, 2) + coded(ka, 2) + coded(kc, 2) + " 0    ";
    const std::string qn_low =
        coded(n_low, 2) + coded(ka, 2) + coded(kc > 0 ? kc - 1 : 0, 2) + " 0    ";
    std::fprintf(out, "%13.4f%8.4f%8.4f%2d%10.4f%s%7d%4d%s%s \n", f, e, lgint, 3, elo,
                 coded(gup, 3).c_str(), tag, 1404, qn_up.c_str(), qn_low.c_str());
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 2;
  }
  return 0;
}
