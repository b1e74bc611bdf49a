/*
 * Packs a molfile::Model into a flat string of bytes and rebuilds it from one. Writer appends and
 * Reader consumes the same sequence of raw values, with a 64-bit count before each text or list.
 * Nothing in the bytes names a field, so model_bytes and model_from_bytes must go through the
 * fields in the same order and with the same types; one that is moved or dropped on one side
 * shifts all that follows it.
 */
#include "python/src/model_bytes.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace rotlines_py {

namespace {

// To be raised with a change of the fields, their order or their types: model_from_bytes refuses
// bytes that start with another number.
constexpr char layout_version = 1;

class Writer {
 public:
  template <class T>
  void value(T v) {
    static_assert(std::is_arithmetic_v<T>);
    // The bytes are taken as they lie in memory, which keeps a double exact but ties the layout to
    // the machine's byte order and type sizes.
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void text(std::string_view s) {
    value<std::uint64_t>(s.size());
    out_.append(s);
  }
  void numbers(const std::vector<double>& v) {
    value<std::uint64_t>(v.size());
    for (const double x : v) value(x);
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <class T>
  bool value(T& v) {
    // Too few bytes left: nothing is consumed and v keeps its value.
    if (in_.size() < sizeof v) return false;
    // memcpy, because a value may start at an address that is not aligned for T.
    std::memcpy(&v, in_.data(), sizeof v);
    in_.remove_prefix(sizeof v);
    return true;
  }
  // Bounds a count by the bytes left before a caller resizes to it. With 40 bytes left a count of
  // 41 is refused here; a count of 40 doubles passes, and numbers() then fails at the sixth.
  bool count(std::size_t& n) {
    std::uint64_t v = 0;
    if (!value(v) || v > in_.size()) return false;  // every element takes a byte at least
    n = static_cast<std::size_t>(v);
    return true;
  }
  bool text(std::string& s) {
    std::size_t n = 0;
    if (!count(n)) return false;
    s.assign(in_.substr(0, n));
    in_.remove_prefix(n);
    return true;
  }
  bool numbers(std::vector<double>& v) {
    std::size_t n = 0;
    if (!count(n)) return false;
    v.resize(n);
    for (double& x : v)
      if (!value(x)) return false;
    return true;
  }
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

}  // namespace

std::string model_bytes(const molfile::Model& m) {
  Writer w;
  w.value(layout_version);
  w.value(static_cast<int>(m.kind));
  w.text(m.name);
  w.value(m.tag);
  w.value<std::uint64_t>(m.levels.size());
  for (const molfile::ModelLevel& l : m.levels) {
    w.value(l.energy_k);
    w.value(l.weight);
  }
  w.value<std::uint64_t>(m.lines.size());
  for (const molfile::ModelLine& l : m.lines) {
    w.value(l.freq_hz);
    w.value(static_cast<char>(l.freq_measured));
    w.value(l.freq_decimals);
    w.value(l.el_k);
    w.value(l.eu_k);
    w.value(l.gu);
    w.value(l.a);
    w.text(std::string_view(l.label));
    w.value(l.upper);
    w.value(l.lower);
    w.value(l.source_line);
  }
  w.value(static_cast<char>(m.table.has_value()));
  if (m.table) {
    w.numbers(m.table->t_k);
    w.numbers(m.table->q);
    w.text(m.table->source);
    w.text(m.table->species);
  }
  w.value<std::uint64_t>(m.partners.size());
  for (const molfile::CollisionPartner& p : m.partners) {
    w.value(p.id);
    w.text(p.description);
    w.numbers(p.temperatures);
    w.value<std::uint64_t>(p.transitions.size());
    for (const molfile::CollisionTransition& t : p.transitions) {
      w.value(t.upper);
      w.value(t.lower);
      w.value(t.line);
    }
    w.numbers(p.rates);
    w.value(p.line);
  }
  // out() returns a reference, so without the move the whole string would be copied.
  return std::move(w.out());
}

bool model_from_bytes(std::string_view bytes, molfile::Model& m) {
  Reader r(bytes);
  char version = 0;
  int kind = 0;
  if (!r.value(version) || version != layout_version || !r.value(kind) || kind < 0 || kind > 2)
    return false;
  // From here on m is overwritten: after a later false return it may hold part of a model.
  m = molfile::Model{};
  m.kind = static_cast<molfile::FileKind>(kind);
  std::size_t n = 0;
  if (!r.text(m.name) || !r.value(m.tag) || !r.count(n)) return false;
  m.levels.resize(n);
  for (molfile::ModelLevel& l : m.levels)
    if (!r.value(l.energy_k) || !r.value(l.weight)) return false;
  if (!r.count(n)) return false;
  m.lines.resize(n);
  std::string label;
  for (molfile::ModelLine& l : m.lines) {
    // Read as a char and compared with 0, since a byte other than 0 or 1 must not be copied into a
    // bool.
    char measured = 0;
    if (!r.value(l.freq_hz) || !r.value(measured) || !r.value(l.freq_decimals) ||
        !r.value(l.el_k) || !r.value(l.eu_k) || !r.value(l.gu) || !r.value(l.a) ||
        !r.text(label) || !r.value(l.upper) || !r.value(l.lower) || !r.value(l.source_line))
      return false;
    l.freq_measured = measured != 0;
    l.label = label;
  }
  char with_table = 0;
  if (!r.value(with_table)) return false;
  if (with_table != 0) {
    // t_k and q are parallel lists, so a table whose two lengths differ is refused. It is filled
    // apart and moved into m once it is complete.
    molfile::PartitionTable t;
    if (!r.numbers(t.t_k) || !r.numbers(t.q) || !r.text(t.source) || !r.text(t.species) ||
        t.t_k.size() != t.q.size())
      return false;
    m.table = std::move(t);
  }
  if (!r.count(n)) return false;
  m.partners.resize(n);
  for (molfile::CollisionPartner& p : m.partners) {
    if (!r.value(p.id) || !r.text(p.description) || !r.numbers(p.temperatures) || !r.count(n))
      return false;
    p.transitions.resize(n);
    for (molfile::CollisionTransition& t : p.transitions)
      if (!r.value(t.upper) || !r.value(t.lower) || !r.value(t.line)) return false;
    // There is one rate per transition and temperature: 3 transitions at 4 temperatures need 12
    // rates.
    if (!r.numbers(p.rates) || p.rates.size() != p.transitions.size() * p.temperatures.size() ||
        !r.value(p.line))
      return false;
  }
  // Bytes left over mean that this is not what model_bytes wrote, so they fail as missing ones do.
  return r.done();
}

}  // namespace rotlines_py
