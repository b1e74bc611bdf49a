// A small LAMDA-layout file of a made-up molecule, for the reader's tests.
#pragma once

#include <string>
#include <string_view>

namespace molfile_test {

// Four levels and three transitions, in the documented layout, followed by
// one collision partner.  The values are invented.
inline const std::string plain_lamda =
    "!MOLECULE\n"
    "XY\n"
    "!MOLECULAR WEIGHT\n"
    "30.0\n"
    "!NUMBER OF ENERGY LEVELS\n"
    "4\n"
    "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n"
    "    1     0.000000000    1.0     0\n"  // line 8
    "    2     4.000000000    3.0     1\n"
    "    3    12.000000000    5.0     2\n"
    "    4    24.000000000    7.0     3\n"
    "!NUMBER OF RADIATIVE TRANSITIONS\n"
    "3\n"
    "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n"
    "    1     2     1   1.000e-06     119.9169832      5.76\n"  // line 15
    "    2     3     2   1.000e-05     239.8339664     17.27\n"
    "    3     4     3   3.500e-05     359.7509496     34.53\n"
    "!NUMBER OF COLL PARTNERS\n"
    "1\n"
    "!COLLISIONS BETWEEN\n"
    "2 XY-pH2 from nowhere\n"
    "!NUMBER OF COLL TRANS\n"
    "3\n"
    "!NUMBER OF COLL TEMPS\n"
    "2\n"
    "!COLL TEMPS\n"
    "  10.0  20.0\n"
    "!TRANS + UP + LOW + COLLRATES(cm^3 s^-1)\n"
    "    1     2     1  1.0E-11  1.1E-11\n"
    "    2     3     1  2.0E-11  2.1E-11\n"
    "    3     3     2  3.0E-11  3.1E-11\n";

// `text` with every LF replaced by CR LF.
inline std::string with_crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace molfile_test
