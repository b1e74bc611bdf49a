#include "ltespec/partition_table_use.hpp"

#include <fstream>
#include <string>

#include "molfile/catalogue.hpp"
#include "molfile/file_kind.hpp"

namespace ltespec {

bool takes_partition_table(const Species& species) {
  switch (species.format) {
    case molfile::Format::catalogue: return true;
    case molfile::Format::data:
    case molfile::Format::lamda: return false;
    case molfile::Format::detect: break;
  }
  if (species.file == "-") return true;
  std::ifstream in(species.file, std::ios::binary);
  if (!in) return true;
  // A catalogue's first non-blank line is a card: the head is enough.
  std::string head(std::size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  // As the reader tells them apart.
  return !molfile::looks_like_lamda(head) && molfile::looks_like_catalogue(head);
}

}  // namespace ltespec
