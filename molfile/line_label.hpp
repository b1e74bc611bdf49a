// A line's label, "2,1,1 - 1,1,0" or "J=2 - J=1": its text held in the
// line itself where it is short (as a catalogue's quantum numbers are),
// on the heap only beyond that.  A model of 10^6 catalogue lines then
// makes no allocation for its labels.  Read it as a std::string_view (or
// copy it into a std::string); set it from any text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace molfile {

class LineLabel {
 public:
  // The longest text held in the label itself.
  static constexpr std::size_t inline_capacity = 36;

  LineLabel() noexcept = default;
  LineLabel(std::string_view text) { assign(text); }
  LineLabel(const std::string& text) { assign(text); }
  LineLabel(const char* text) { assign(text); }
  LineLabel(const LineLabel& other) { assign(other.view()); }
  LineLabel(LineLabel&& other) noexcept { take(other); }
  ~LineLabel() = default;

  LineLabel& operator=(const LineLabel& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  LineLabel& operator=(LineLabel&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }
  LineLabel& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  LineLabel& operator=(const std::string& text) { return *this = std::string_view(text); }
  LineLabel& operator=(const char* text) { return *this = std::string_view(text); }

  void assign(std::string_view text);

  std::string_view view() const noexcept { return {long_ ? long_.get() : short_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return str(); }
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  friend bool operator==(const LineLabel& a, const LineLabel& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const LineLabel& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const LineLabel& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const LineLabel& a, const char* b) noexcept { return a.view() == b; }

  // Text joined to a label, as to a std::string.
  friend std::string operator+(std::string a, const LineLabel& b) { return a.append(b.view()); }
  friend std::string operator+(const LineLabel& a, std::string_view b) {
    return a.str().append(b);
  }
  friend std::string operator+(const char* a, const LineLabel& b) {
    return std::string(a).append(b.view());
  }

  friend std::ostream& operator<<(std::ostream& out, const LineLabel& label);

 private:
  void take(LineLabel& other) noexcept;

  std::uint32_t size_ = 0;
  char short_[inline_capacity] = {};  // the text, where it fits
  std::unique_ptr<char[]> long_;      // else the text
};

}  // namespace molfile
