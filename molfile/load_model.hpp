// Reading any molecule file a user holds into one model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "molfile/model.hpp"

namespace molfile {

// How the file is to be read: told from its content, or forced.
enum class Format { detect, data, lamda, catalogue };

enum class LoadStatus {
  loaded,
  unreadable,  // a file cannot be opened or read (status 2)
  refused,     // read, but refused for what it holds (status 1)
};

struct LoadResult {
  LoadStatus status = LoadStatus::loaded;
  std::string message;                // when not loaded: "FILE:LINE: what" (no program name)
  std::vector<std::string> warnings;  // "FILE:LINE: what" each, to be shown after "PROG: warning: "
};

// Reads `path` ("-": standard input) as `format`, with the partition
// table `table_path` for a catalogue file (required for one; refused for
// other kinds).  On success `model` holds the lines and the source of
// Q(T).
LoadResult load_model(const std::string& path, Format format,
                      const std::optional<std::string>& table_path, Model& model);

}  // namespace molfile
