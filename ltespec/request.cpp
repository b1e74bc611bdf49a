/*
 * Shortens a path to a name; one without a stem, like "dir/", stays whole.
 */
#include "ltespec/request.hpp"

#include <filesystem>

namespace ltespec {

std::string file_stem(const std::string& path) {
  if (path == "-") return "stdin";
  const std::string stem = std::filesystem::path(path).stem().string();
  return stem.empty() ? path : stem;
}

}  // namespace ltespec
