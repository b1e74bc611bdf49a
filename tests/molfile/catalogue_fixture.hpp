// Catalogue fixtures: a few cards and table rows cut from the JPL and CDMS
// files (tests/molfile/catalogue/), and cards made up column by column.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

namespace molfile_test {

// The bytes of the fixture `name` in tests/molfile/catalogue/.
inline std::string catalogue_fixture(const std::string& name) {
  std::ifstream in(std::string(MOLFILE_CATALOGUE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// JPL's CO J = 1-0 card: 80 columns, the last blank.
//                            1         2         3         4         5         6         7
//                   1234567890123456789012345678901234567890123456789012345678901234567890123456789
inline const std::string co_card =
    "  115271.2018   .0005 -5.0105 2     .0000  3 -28001 101 1           0           ";

// `card` with its columns from `first` (1-based) written over by `text`,
// padded with blanks where the card is shorter.
inline std::string with_columns(std::string card, std::size_t first, const std::string& text) {
  if (card.size() < first - 1 + text.size()) card.resize(first - 1 + text.size(), ' ');
  card.replace(first - 1, text.size(), text);
  return card;
}

}  // namespace molfile_test
