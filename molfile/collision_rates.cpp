/*
 * Turns a partner number into its short or long name by indexing two parallel tables, and gives an
 * empty view for a number outside first_partner_id to last_partner_id.
 */
#include "molfile/collision_rates.hpp"

#include <array>

namespace molfile {

namespace {

// Entry k belongs to partner k + 1: id 4 reads index 3, "e".
constexpr std::array<std::string_view, 7> short_names = {"H2", "pH2", "oH2", "e", "H", "He", "H+"};
constexpr std::array<std::string_view, 7> long_names = {"H2", "para-H2",   "ortho-H2", "electrons",
                                                        "H",  "He",        "H+"};

}  // namespace

std::string_view partner_name(int id) noexcept {
  if (id < first_partner_id || id > last_partner_id) return {};
  return short_names[static_cast<std::size_t>(id - first_partner_id)];
}

std::string_view partner_long_name(int id) noexcept {
  if (id < first_partner_id || id > last_partner_id) return {};
  return long_names[static_cast<std::size_t>(id - first_partner_id)];
}

}  // namespace molfile
