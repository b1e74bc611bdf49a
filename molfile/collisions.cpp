/*
 * Parses the collision part of the file by position into CollisionPartner records. read takes the
 * partner count, then for each block read_partner takes the header, read_temperatures the
 * temperature line and read_rates the rate lines. They share tokens_, which next refills, so a
 * step must finish with its line before next is called again. The first failure fills the error
 * and false passes straight up; partners stored before it stay in the output.
 */
#include "molfile/collisions.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <tuple>
#include <utility>

#include "molfile/numbers.hpp"
#include "molfile/shown_value.hpp"

namespace molfile {

namespace {

// The shortest digits that read back as the same double: at most 24 characters, so the 32-byte
// buffer holds them and r.ec needs no check.
std::string text_of(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string text_of(int v) { return std::to_string(v); }

std::string text_of(std::size_t v) { return std::to_string(v); }

std::string values_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " value" : " values");
}

bool reads_as_int(std::string_view s) {
  int v = 0;
  return parse_int(s, v) == NumberError::none;
}

bool reads_as_real(std::string_view s) {
  double v = 0;
  return parse_real(s, v) == NumberError::none;
}

// Whether a line's values read as a rate line: three whole numbers and a
// number.
bool looks_like_rate_line(const std::vector<Token>& t) {
  // The size test must come first, since the others index t[0] to t[3].
  return t.size() >= 4 && reads_as_int(t[0].text) && reads_as_int(t[1].text) &&
         reads_as_int(t[2].text) && reads_as_real(t[3].text);
}

// Keeps references to the caller's cursor, partners and error, so it must not outlive them. ids_
// and id_lines_ gather over the whole read, so one object serves one collision part.
class CollisionReader {
 public:
  CollisionReader(LineCursor& cursor, int level_count, std::vector<CollisionPartner>& partners,
                  ReadError& err)
      : cursor_(cursor), level_count_(level_count), partners_(partners), err_(err) {}

  bool read() {
    if (!next()) return true;  // no collision part
    int count = 0;
    if (!read_count("the number of collision partners", count)) return false;
    // A block takes at least four value lines, so a count without even one line each is bound to
    // fail. The loop still runs for such a count, storing nothing, so that the error names the
    // place where the reading breaks down.
    const bool believed = lines_follow(count);
    if (believed) partners_.reserve(static_cast<std::size_t>(count));
    for (int p = 1; p <= count; ++p) {
      CollisionPartner partner;
      if (!read_partner(p, count, partner)) return false;
      if (believed) partners_.push_back(std::move(partner));
    }
    return true;
  }

 private:
  // The result is always false, so that a caller can set the error and leave in one return
  // statement.
  bool fail(int line, std::string what) {
    err_.line = line;
    err_.what = std::move(what);
    return false;
  }
  bool fail(std::string what) { return fail(cursor_.number(), std::move(what)); }
  // For use after next has returned false, when there is no current line to blame.
  bool fail_at_end(std::string what) { return fail(cursor_.last_number(), std::move(what)); }

  // On false tokens_ is left untouched and still holds the previous line's values.
  bool next() {
    if (!cursor_.next_value_line()) return false;
    split_values(cursor_.values(), tokens_);
    return true;
  }

  // Looks ahead on a copy of the cursor, so the reader keeps its place. It stops at the first
  // missing line: a count of two billion costs no more than a walk over the rest of the file.
  bool lines_follow(int count) const {
    LineCursor ahead = cursor_;
    for (int k = 0; k < count; ++k)
      if (!ahead.next_value_line()) return false;
    return true;
  }

  bool read_int(std::string_view s, int& out, const std::string& what) {
    // The length is tested before parsing, so an overlong value is reported by its size and not
    // copied into the message.
    if (s.size() > recio::max_value_chars)
      return fail(what + " is written with " + text_of(s.size()) + " characters: more than the " +
                  text_of(recio::max_value_chars) + " a number may have");
    if (parse_int(s, out) == NumberError::none) return true;
    return fail("cannot read " + shown(s) + " as " + what);
  }

  bool read_real(std::string_view s, double& out, const std::string& what) {
    if (s.size() > recio::max_value_chars)
      return fail(what + " is written with " + text_of(s.size()) + " characters: more than the " +
                  text_of(recio::max_value_chars) + " a number may have");
    switch (parse_real(s, out)) {
      case NumberError::none:
        // Adding +0.0 turns -0.0 into +0.0 and changes no other value, so a temperature written
        // "-0" is reported as 0 K.
        out += 0.0;  // -0 is 0
        return true;
      case NumberError::out_of_range:
        return fail(what + " " + shown(s) + " is out of range");
      case NumberError::syntax:
        break;
    }
    return fail("cannot read " + shown(s) + " as " + what);
  }

  // A line that holds one whole number, 0 or above, and nothing else.
  bool read_count(const std::string& what, int& out) {
    if (tokens_.size() != 1)
      return fail("expected " + what + " alone on its line, found " + values_text(tokens_.size()));
    if (!read_int(tokens_[0].text, out, what)) return false;
    if (out < 0) return fail(what + " is " + text_of(out) + "; it cannot be negative");
    return true;
  }

  bool read_partner(int p, int count, CollisionPartner& partner) {
    const std::string ordinal = "collision partner " + text_of(p) + " of " + text_of(count);
    if (!next()) return fail_at_end("the file ends before " + ordinal);
    partner.line = cursor_.number();
    if (!read_int(tokens_[0].text, partner.id, "the number of " + ordinal)) return false;
    if (partner.id < first_partner_id || partner.id > last_partner_id)
      return fail("the number of " + ordinal + " is " + text_of(partner.id) +
                  "; LAMDA numbers partners 1 to 7 (1 H2, 2 para-H2, 3 ortho-H2, 4 electrons, "
                  "5 H, 6 He, 7 H+)");
    // ids_ and id_lines_ grow together, so the offset found in one gives the earlier line in the
    // other. partners_ could not serve here, as it stays empty when the count is not believed.
    const auto seen = std::find(ids_.begin(), ids_.end(), partner.id);
    if (seen != ids_.end())
      return fail("partner " + text_of(partner.id) + " (" +
                  std::string(partner_long_name(partner.id)) + ") is given twice: first at line " +
                  text_of(id_lines_[static_cast<std::size_t>(seen - ids_.begin())]));
    ids_.push_back(partner.id);
    id_lines_.push_back(partner.line);
    // The description is cut from the line itself and not joined from tokens, which keeps the
    // blanks between its words as written.
    const std::string_view rest = cursor_.values().substr(tokens_[0].end);
    const std::size_t first = rest.find_first_not_of(" \t\r\v\f");
    if (first != std::string_view::npos) {
      const std::size_t last = rest.find_last_not_of(" \t\r\v\f");
      partner.description.assign(rest.substr(first, last - first + 1));
    }
    const std::string name = std::string(partner_long_name(partner.id));

    int ncol = 0, ntemp = 0;
    if (!next()) return fail_at_end("the file ends before the number of transitions of " + name);
    if (!read_count("the number of collisional transitions of " + name, ncol)) return false;
    if (!next()) return fail_at_end("the file ends before the number of temperatures of " + name);
    if (!read_count("the number of temperatures of " + name, ntemp)) return false;
    // read_count has refused negative numbers, so only 0 gets here and the message can say so
    // outright. No transitions at all (ncol of 0) is accepted.
    if (ntemp < 1)
      return fail("the number of temperatures of " + name + " is 0; at least 1 is needed");
    if (!next()) return fail_at_end("the file ends before the temperatures of " + name);
    // The temperatures must be read before the rates: read_rates takes the width of a rate line
    // from partner.temperatures.
    if (!read_temperatures(name, ntemp, partner)) return false;
    return read_rates(name, ncol, partner);
  }

  bool read_temperatures(const std::string& name, int ntemp, CollisionPartner& partner) {
    // This test precedes the reserve, so storage follows the values present and not the announced
    // number.
    if (tokens_.size() != static_cast<std::size_t>(ntemp))
      return fail("the temperature line of " + name + " holds " + values_text(tokens_.size()) +
                  " where " + text_of(ntemp) + " temperatures are announced");
    partner.temperatures.reserve(tokens_.size());
    for (std::size_t j = 0; j < tokens_.size(); ++j) {
      const std::string what = "temperature " + text_of(j + 1) + " of " + name;
      double t = 0;
      if (!read_real(tokens_[j].text, t, what)) return false;
      // Written as !(t > 0) because a NaN would slip through t <= 0; the next test is negated for
      // the same reason. Equal neighbours fail there too: 10 20 20 is refused at temperature 3.
      if (!(t > 0)) return fail(what + " is " + text_of(t) + " K; it must be above 0");
      if (!partner.temperatures.empty() && !(t > partner.temperatures.back()))
        return fail(what + ", " + text_of(t) + " K, does not lie above the one before it (" +
                    text_of(partner.temperatures.back()) + " K)");
      partner.temperatures.push_back(t);
    }
    return true;
  }

  bool read_rates(const std::string& name, int ncol, CollisionPartner& partner) {
    const std::size_t ntemp = partner.temperatures.size();
    // Lines of later partners count here as well, so this only bounds the memory by the length of
    // the file. A believed count can still be too large, and the checks in the loop deal with
    // that.
    const bool believed = lines_follow(ncol);
    if (believed) {
      partner.transitions.reserve(static_cast<std::size_t>(ncol));
      partner.rates.reserve(static_cast<std::size_t>(ncol) * ntemp);
    }
    std::vector<std::tuple<int, int, int>> pairs;  // lower and higher level number, line
    for (int i = 1; i <= ncol; ++i) {
      if (!next())
        return fail_at_end("the file ends after " + text_of(i - 1) + " of the " + text_of(ncol) +
                           " collisional transitions of " + name);
      const std::string subject = "collisional transition " + text_of(i) + " of " + name;
      // With 2 temperatures a rate line holds exactly 5 values. The indexing of tokens_ below, up
      // to tokens_[3 + j], relies on this.
      if (tokens_.size() != ntemp + 3)
        return fail(subject + " holds " + values_text(tokens_.size()) +
                    " where a number, an upper and a lower level and " + text_of(ntemp) +
                    (ntemp == 1 ? " rate" : " rates") +
                    " are expected (do the counts match the lines?)");
      int number = 0;
      if (!read_int(tokens_[0].text, number, "the number of " + subject)) return false;
      // Numbers must run 1, 2, 3 and so on, so a dropped or doubled line is caught where it
      // happens.
      if (number != i)
        return fail("collisional transition number " + text_of(number) + " of " + name +
                    " where " + text_of(i) + " was expected");
      CollisionTransition t;
      t.line = cursor_.number();
      if (!read_level(tokens_[1].text, "the upper level of " + subject, t.upper) ||
          !read_level(tokens_[2].text, "the lower level of " + subject, t.lower))
        return false;
      if (t.upper == t.lower)
        return fail("the upper and lower levels of " + subject + " are the same level, " +
                    text_of(t.upper));
      for (std::size_t j = 0; j < ntemp; ++j) {
        const std::string what = "rate " + text_of(j + 1) + " of " + subject;
        double k = 0;
        if (!read_real(tokens_[3 + j].text, k, what)) return false;
        if (k < 0) return fail(what + " is negative (" + text_of(k) + ")");
        // Appending line by line produces the layout that CollisionPartner::rate expects: with 2
        // temperatures, the second rate of the second transition lands at index 1 * 2 + 1 = 3.
        if (believed) partner.rates.push_back(k);
      }
      if (believed) {
        partner.transitions.push_back(t);
        // The transition keeps the direction given in the file, while the pair is put in order: 3
        // to 1 and 1 to 3 both become (1, 3), which lets check_repeats match them.
        pairs.emplace_back(std::min(t.upper, t.lower), std::max(t.upper, t.lower), t.line);
      }
    }
    // A count too small: the line after the last rate line is one more.
    LineCursor ahead = cursor_;
    // The copy leaves the next partner's line for read_partner. A line such as "2 CO-pH2 from Yang
    // 2010" passes, as its second value is no whole number.
    if (ahead.next_value_line()) {
      std::vector<Token> t;
      split_values(ahead.values(), t);
      if (looks_like_rate_line(t) && t.size() == ntemp + 3)
        return fail(ahead.number(), "more rate lines than the " + text_of(ncol) +
                                        " collisional transitions that " + name + " announces");
    }
    return check_repeats(name, pairs);
  }

  bool read_level(std::string_view s, const std::string& what, int& out) {
    if (!read_int(s, out, what)) return false;
    if (out < 1 || out > level_count_)
      return fail(what + " is " + text_of(out) + ", not a level (1 to " + text_of(level_count_) +
                  ")");
    return true;
  }

  // No two transitions of a partner between the same two levels, either
  // way round: the later one is named.
  bool check_repeats(const std::string& name, std::vector<std::tuple<int, int, int>>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    int repeat_line = 0, first_line = 0;
    for (std::size_t k = 1; k < pairs.size(); ++k) {
      const auto& [u, l, line] = pairs[k];
      const auto& [pu, pl, pline] = pairs[k - 1];
      if (u == pu && l == pl && (repeat_line == 0 || line < repeat_line)) {
        repeat_line = line;
        first_line = pline;
      }
    }
    if (repeat_line == 0) return true;
    return fail(repeat_line, "this collisional transition of " + name +
                                 " repeats the levels of the one at line " + text_of(first_line));
  }

  LineCursor& cursor_;
  int level_count_;
  std::vector<CollisionPartner>& partners_;
  ReadError& err_;
  std::vector<Token> tokens_;
  std::vector<int> ids_, id_lines_;
};

}  // namespace

// The partners are cleared even if the reading then fails. err is written only on failure, so go
// by the returned value.
bool read_collision_part(LineCursor& cursor, int level_count,
                         std::vector<CollisionPartner>& partners, ReadError& err) {
  partners.clear();
  return CollisionReader(cursor, level_count, partners, err).read();
}

}  // namespace molfile
