// A figure's format from its file name's extension.
#include <array>
#include <cstddef>
#include <string_view>

#include "plot/figure.hpp"

namespace plot {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

bool format_from_name(std::string_view name, Format& out) {
  struct Known {
    std::string_view extension;
    Format format;
  };
  static constexpr std::array<Known, 3> known{{
      {".png", Format::png}, {".pdf", Format::pdf}, {".svg", Format::svg}}};
  // The extension belongs to the last component of a path: "dir.png/x"
  // has none.
  std::size_t slash = name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  std::size_t dot = base.find_last_of('.');
  // A name that is only an extension (".png") names a hidden file, not a
  // figure.
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string_view extension = base.substr(dot);
  for (const Known& k : known) {
    if (same_ignoring_case(extension, k.extension)) {
      out = k.format;
      return true;
    }
  }
  return false;
}

}  // namespace plot
