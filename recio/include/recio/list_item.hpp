// One item of a list-directed or formatted read or write.
#pragma once

#include <string_view>

#include "recio/text.hpp"

namespace recio {

// A read names where the value goes (a pointer); a write carries the value.
//
//   read_list(5, {&tx});                 // reads one double into tx
//   write_list(6, {" Tx = ", tx});       // writes a text and a double
//
// A single item keeps its single-precision type, so that it is read
// straight to single precision and written in the shortest form that reads
// back as the same single.
class ListItem {
 public:
  enum class Kind {
    integer,           // int
    single_precision,  // float
    double_precision,  // double
    text,              // a text to write
  };

  // Targets of a read.
  ListItem(int* p) noexcept : kind_(Kind::integer), target_(true) { ptr_.i = p; }
  ListItem(float* p) noexcept : kind_(Kind::single_precision), target_(true) { ptr_.f = p; }
  ListItem(double* p) noexcept : kind_(Kind::double_precision), target_(true) { ptr_.d = p; }

  // Values of a write.
  ListItem(int v) noexcept : kind_(Kind::integer) { val_.i = v; }
  ListItem(float v) noexcept : kind_(Kind::single_precision) { val_.f = v; }
  ListItem(double v) noexcept : kind_(Kind::double_precision) { val_.d = v; }
  ListItem(std::string_view t) noexcept : kind_(Kind::text), text_(t) {}
  ListItem(const char* t) noexcept : ListItem(std::string_view(t)) {}
  template <std::size_t N>
  ListItem(const Text<N>& t) noexcept : ListItem(t.view()) {}

  Kind kind() const noexcept { return kind_; }
  bool is_target() const noexcept { return target_; }

  // Write values.
  int int_value() const noexcept { return val_.i; }
  float single_value() const noexcept { return val_.f; }
  double double_value() const noexcept { return val_.d; }
  std::string_view text() const noexcept { return text_; }

  // Read targets.
  int* int_target() const noexcept { return ptr_.i; }
  float* single_target() const noexcept { return ptr_.f; }
  double* double_target() const noexcept { return ptr_.d; }

 private:
  Kind kind_;
  bool target_ = false;
  union {
    int* i;
    float* f;
    double* d;
  } ptr_{};
  union {
    int i;
    float f;
    double d;
  } val_{};
  std::string_view text_;
};

}  // namespace recio
