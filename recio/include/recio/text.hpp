// Fixed-length, blank-padded text variables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace recio {

// A text variable of exactly N characters.  Assigning a shorter value pads
// it with blanks; a longer value keeps its first N characters.  Trailing
// blanks are part of the value.
template <std::size_t N>
class Text {
 public:
  Text() noexcept { std::fill_n(data_, N, ' '); }
  explicit Text(std::string_view s) noexcept { assign(s); }

  Text& operator=(std::string_view s) noexcept {
    assign(s);
    return *this;
  }

  void assign(std::string_view s) noexcept {
    const std::size_t n = std::min(s.size(), N);
    std::copy_n(s.data(), n, data_);
    std::fill(data_ + n, data_ + N, ' ');
  }

  static constexpr std::size_t size() noexcept { return N; }

  // All N characters, trailing blanks included.
  std::string_view view() const noexcept { return {data_, N}; }

  // The value without its trailing blanks.
  std::string_view trimmed() const noexcept {
    std::size_t n = N;
    while (n > 0 && data_[n - 1] == ' ') --n;
    return {data_, n};
  }

  std::span<char> chars() noexcept { return {data_, N}; }

  friend bool operator==(const Text& a, const Text& b) noexcept {
    return a.view() == b.view();
  }

 private:
  char data_[N];
};

}  // namespace recio
