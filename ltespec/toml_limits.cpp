#include "ltespec/toml_limits.hpp"

namespace ltespec {

namespace {

class Scan {
 public:
  explicit Scan(std::string_view text) : text_(text) {}

  bool run(std::size_t& line, std::string& what) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
        end_chain();
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
      } else if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (c == '.') {
        ++at_;
        after_dot_ = true;
      } else if (c == '"' || c == '\'') {
        if (!part(line, what)) return false;
        skip_string(c);
      } else if (c == '[' || c == '{') {
        ++at_;
        end_chain();
        if (++depth_ > max_nesting) {
          line = line_;
          what = "values or tables nested more than " + std::to_string(max_nesting) + " deep";
          return false;
        }
      } else if (c == ']' || c == '}') {
        ++at_;
        end_chain();
        if (depth_ > 0) --depth_;
      } else if (c == '=' || c == ',') {
        ++at_;
        end_chain();
      } else {
        if (!part(line, what)) return false;
        while (at_ < text_.size() && bare(text_[at_])) ++at_;
      }
    }
    return true;
  }

 private:
  static bool bare(char c) {
    switch (c) {
      case ' ': case '\t': case '\r': case '\n': case '#': case '.': case '"': case '\'':
      case '[': case ']': case '{': case '}': case '=': case ',': return false;
      default: return true;
    }
  }

  void end_chain() {
    parts_ = 0;
    after_dot_ = false;
  }

  // A bare word or a quoted string begins: a further part of the key when
  // a dot came before it.
  bool part(std::size_t& line, std::string& what) {
    parts_ = after_dot_ ? parts_ + 1 : 1;
    after_dot_ = false;
    if (parts_ <= max_key_parts) return true;
    line = line_;
    what = "a key of more than " + std::to_string(max_key_parts) + " dotted parts";
    return false;
  }

  // Past the string opened by `quote` at at_: one line, or three quotes
  // for one over several lines.  Backslash escapes only in "...".
  void skip_string(char quote) {
    const bool multi = text_.substr(at_, 3) == std::string(3, quote);
    at_ += multi ? 3 : 1;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        if (!multi) return;  // unclosed: the parser says so
        ++line_;
      }
      if (c == '\\' && quote == '"') {
        at_ += at_ + 1 < text_.size() && text_[at_ + 1] != '\n' ? 2u : 1u;
        continue;
      }
      if (c == quote) {
        if (!multi) {
          ++at_;
          return;
        }
        if (text_.substr(at_, 3) == std::string(3, quote)) {
          at_ += 3;
          // Up to two more quotes may end the string's content.
          while (at_ < text_.size() && text_[at_] == quote) ++at_;
          return;
        }
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t parts_ = 0;
  bool after_dot_ = false;
  std::size_t depth_ = 0;
};

}  // namespace

bool within_toml_limits(std::string_view text, std::size_t& line, std::string& what) {
  Scan scan(text);
  return scan.run(line, what);
}

}  // namespace ltespec
