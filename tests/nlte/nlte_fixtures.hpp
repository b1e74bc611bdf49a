// Small LAMDA files with collision rates, written for the tests of the
// collision reader and of the equilibrium.
#pragma once

#include <string>

namespace nlte_test {

// Two levels 6 cm-1 apart (g 1 and 3), one line of A = 1e-4 s-1 at
// 179.87547 GHz, one rate with H2 of 2e-10 cm3 s-1 at 20 K only.
inline const std::string two_level =
    "!MOLECULE\n"
    "TWO\n"
    "!MOLECULAR WEIGHT\n"
    "20.0\n"
    "!NUMBER OF ENERGY LEVELS\n"
    "2\n"
    "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n"
    "1 0.0 1.0 0\n"
    "2 6.0 3.0 1\n"
    "!NUMBER OF RADIATIVE TRANSITIONS\n"
    "1\n"
    "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n"
    "1 2 1 1.0e-4 179.87547 8.63\n"
    "!NUMBER OF COLL PARTNERS\n"
    "1\n"
    "!COLLISIONS BETWEEN\n"
    "1 TWO-H2\n"
    "!NUMBER OF COLL TRANS\n"
    "1\n"
    "!NUMBER OF COLL TEMPS\n"
    "1\n"
    "!COLL TEMPS\n"
    "20.0\n"
    "!TRANS + UP + LOW + COLLRATES(cm^3 s^-1)\n"
    "1 2 1 2.0e-10\n";

// A rotor of four levels with three lines, rates with para- and
// ortho-H2 at three temperatures (10, 20, 40 K), and notes after them.
// Line 21 is para-H2's number, 26 its temperatures, 27 its first rate
// line; 34 ortho-H2's number, 39 its temperatures, 40 its first rate line.
inline const std::string rotor =
    "!MOLECULE\n"                                        // 1
    "XY\n"
    "!MOLECULAR WEIGHT\n"
    "30.0\n"
    "!NUMBER OF ENERGY LEVELS\n"                         // 5
    "4\n"
    "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n"
    "1  0.0  1.0  0\n"
    "2  4.0  3.0  1\n"
    "3 12.0  5.0  2\n"                                   // 10
    "4 24.0  7.0  3\n"
    "!NUMBER OF RADIATIVE TRANSITIONS\n"
    "3\n"
    "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n"
    "1 2 1 1.0e-6 119.9169832  5.76\n"                   // 15
    "2 3 2 1.0e-5 239.8339664 17.27\n"
    "3 4 3 3.5e-5 359.7509496 34.53\n"
    "!NUMBER OF COLL PARTNERS\n"
    "2\n"
    "!COLLISIONS BETWEEN\n"                              // 20
    "2 XY-pH2 ! invented\n"
    "!NUMBER OF COLL TRANS\n"
    "6\n"
    "!NUMBER OF COLL TEMPS\n"
    "3\n"                                                // 25
    " 10.0 20.0 40.0\n"
    "1 2 1 1.0e-11 2.0e-11 4.0e-11\n"
    "2 3 1 5.0e-12 6.0e-12 7.0e-12\n"
    "3 3 2 3.0e-11 3.0e-11 3.0e-11\n"
    "4 4 1 1.0e-12 1.0e-12 1.0e-12\n"                    // 30
    "5 4 2 4.0e-12 4.0e-12 4.0e-12\n"
    "6 4 3 2.0e-11 2.0e-11 2.0e-11\n"
    "!COLLISIONS BETWEEN\n"
    "3 XY-oH2\n"
    "!NUMBER OF COLL TRANS\n"                            // 35
    "3\n"
    "!NUMBER OF COLL TEMPS\n"
    "2\n"
    "10.0 40.0\n"
    "1 2 1 2.0e-11 2.0e-11\n"                            // 40
    "2 3 2 4.0e-11 4.0e-11\n"
    "3 4 3 5.0e-11 5.0e-11\n"
    "!NOTES\n"
    "! the rates are made up\n";

}  // namespace nlte_test
