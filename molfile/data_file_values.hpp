// Free-form values on the lines of a text, by the rules of the transition
// data file: values separated by blanks (a tab counts as a blank) or by
// one comma with blanks around it; a value is an integer (sign and digits,
// 32 bits) or a real number (sign, digits with an optional decimal point,
// an optional exponent with E or D in either case), converted straight to
// its type and correctly rounded (the numbers of molfile/numbers.hpp).  Null values (nothing between two
// commas, a comma before the first value), repeat counts and slashes are
// not accepted.  Nothing here throws or ends the run.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace molfile {

// The lines of a text, one at a time.  A line ends at a line feed, which
// is not part of it, nor is a carriage return just before it (or at the
// very end of the text); a last line without a line feed is a line.
class RecordCursor {
 public:
  explicit RecordCursor(std::string_view text) noexcept : rest_(text) {}

  // The next line; false when the text holds no more.
  bool next(std::string_view& line) noexcept;

  // The 1-based number of the line last returned (0 before the first).
  int number() const noexcept { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Where a value goes.
class ValueTarget {
 public:
  // single_range: a real number kept as a double, that must also be
  // representable in single precision.
  enum class Kind { integer, real, single_range };
  ValueTarget(int* p) noexcept : kind_(Kind::integer), p_(p) {}
  ValueTarget(double* p) noexcept : kind_(Kind::real), p_(p) {}
  ValueTarget(Kind kind, double* p) noexcept : kind_(kind), p_(p) {}
  Kind kind() const noexcept { return kind_; }
  void* pointer() const noexcept { return p_; }

 private:
  Kind kind_;
  void* p_;
};

// `s` in double quotes for a message: printable characters as they are,
// others as \xNN, cut after 60 characters.
std::string quoted(std::string_view s);

// The longest value that is read.
inline constexpr std::size_t max_value_chars = 4096;

// Reads values from `line` into `targets`, in order, stopping once all
// are filled (the rest of the line is not looked at).  Returns the number
// filled.  A value that cannot be read stops it with `error` set to one
// short sentence; otherwise `error` is left empty, and fewer values than
// targets means the line ended first.
std::size_t read_values(std::string_view line, std::initializer_list<ValueTarget> targets,
                        std::string& error);

}  // namespace molfile
