// Where the records (lines) of the output go.
#pragma once

#include <string_view>

namespace ltemodel {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // One line of output, without its line feed.
  virtual void record(std::string_view text) = 0;
};

}  // namespace ltemodel
