// The collision rates of a LAMDA file: per collision partner, its
// temperatures and the downward rate coefficients K_ul(T) of each
// collisional transition at them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molfile {

// LAMDA's partner numbers.
inline constexpr int first_partner_id = 1;
inline constexpr int last_partner_id = 7;

struct CollisionTransition {
  int upper = 0, lower = 0;  // 1-based level numbers; K is the rate from upper to lower
  int line = 0;              // 1-based line of the file
};

struct CollisionPartner {
  int id = 0;                        // 1 H2, 2 para-H2, 3 ortho-H2, 4 electrons, 5 H, 6 He, 7 H+
  std::string description;           // the rest of the partner's line ("CO-pH2 from Yang 2010")
  std::vector<double> temperatures;  // K, increasing, above 0
  std::vector<CollisionTransition> transitions;
  // K_ul in cm^3 s^-1, transition by transition: the rate of transition i
  // at temperature j is rates[i * temperatures.size() + j].
  std::vector<double> rates;
  int line = 0;  // 1-based line of the partner's number

  double rate(std::size_t transition, std::size_t temperature) const {
    return rates[transition * temperatures.size() + temperature];
  }
};

// The short name of partner `id` as the programs write it: "H2", "pH2",
// "oH2", "e", "H", "He", "H+"; "" for a number outside 1 to 7.
std::string_view partner_name(int id) noexcept;

// The partner's name in words: "H2", "para-H2", "ortho-H2", "electrons",
// "H", "He", "H+".
std::string_view partner_long_name(int id) noexcept;

}  // namespace molfile
