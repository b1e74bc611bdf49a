/*
 * Turns the TOML text of a model into a Request, stopping at the first thing wrong with a message
 * that names the place. read_model_file fetches the text from a file or standard input and hands
 * it to read_model_text, which checks the limits, parses, and lets a Reader walk the tables. The
 * Reader takes [spectrum] before the components, whatever their order in the file, because a
 * component's checks need the velocity convention and whether a beam was given. The request is
 * filled in place as reading goes, so after a failure it may hold part of the model.
 */
#include "ltespec/model_file.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

// toml++ compiled into this file, reporting what it cannot read through
// its parse_result: no exception leaves the parser, and none crosses
// from a shared library into a program linked with its own C++ runtime
// (which could not unwind it and would abort).
#define TOML_HEADER_ONLY 1
// Must stand before the include, which picks its way of reporting errors from it.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "cmdline/number_text.hpp"
#include "lte/velocity.hpp"
#include "ltespec/axis.hpp"
#include "ltespec/toml_limits.hpp"

namespace ltespec {

namespace {

// The sign a number must have. Whichever is asked, number() also refuses infinities and NaN, so
// `any` still means a finite value.
enum class Range { any, non_negative, positive };

// "KEY" followed by `what`.
std::string about(std::string_view key, std::string_view what) {
  std::string s;
  // The 3 further bytes are the two quotes and the space.
  s.reserve(key.size() + what.size() + 3);
  s += '"';
  s.append(key);
  s += "\" ";
  s.append(what);
  return s;
}

// One pass over one parsed document, filling a request held by reference, which must outlive the
// Reader. Rules that reach across tables are kept in its fields: beam_given_ goes from the
// spectrum to the components, and component_names_ grows from one component to the next, so a
// Reader is not to be used for a second document.
class Reader {
 public:
  Reader(const std::string& path, Request& request, bool allow_free)
      : path_(path), request_(request), allow_free_(allow_free) {
    const std::filesystem::path p(path);
    // For standard input the folder stays empty, as it does for a bare "a.toml"; names are then
    // left relative to the working directory.
    if (path != "-") folder_ = p.parent_path();
  }

  bool read(const toml::table& root) {
    const toml::table* spectrum = nullptr;
    const toml::array* components = nullptr;
    for (const auto& [key, node] : root) {
      if (key.str() == "spectrum") {
        spectrum = node.as_table();
        // as_table() is null for a value of another type, so spectrum = 3 stops here and is not
        // mistaken for a missing table below.
        if (!spectrum) return fail(key.source(), "\"spectrum\" must be a table: [spectrum]");
      } else if (key.str() == "component") {
        components = node.as_array();
        // Once this has passed, each element is known to be a table, which is why the loop over
        // the components can dereference as_table() without a test.
        if (!components || !components->is_array_of_tables())
          return fail(key.source(), "\"component\" must be tables: [[component]]");
      } else {
        return fail(key.source(), "unknown key \"" + std::string(key.str()) +
                                      "\" (the tables are [spectrum] and [[component]])");
      }
    }
    if (!spectrum) return fail(1, "no [spectrum] table");
    if (!components || components->empty()) return fail(1, "no [[component]] table");
    if (!read_spectrum(*spectrum)) return false;
    for (const toml::node& c : *components)
      if (!read_component(*c.as_table())) return false;
    return true;
  }

  const std::string& message() const { return message_; }

 private:
  // Yields false so that a caller can record the message and give up in one return statement.
  bool fail(std::size_t line, const std::string& what) {
    message_ = path_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  bool fail(const toml::source_region& where, const std::string& what) {
    return fail(where.begin.line, what);
  }

  // With the model in runs/a.toml, "co.lamda" becomes "runs/co.lamda", while an absolute name and
  // "-" stay as written.
  std::string resolve(const std::string& name) const {
    if (name == "-" || folder_.empty() || std::filesystem::path(name).is_absolute()) return name;
    return (folder_ / name).string();
  }

  // Each key of `table` must be among `known`.
  bool only_known(const toml::table& table, std::initializer_list<std::string_view> known,
                  const char* where) {
    // Without this a misspelt key would be passed over and a default used in its place. Callers
    // run it before they take values, so an unknown key is reported ahead of a bad value in the
    // same table.
    for (const auto& [key, node] : table) {
      bool found = false;
      for (const std::string_view k : known) found = found || key.str() == k;
      if (!found)
        return fail(key.source(), "unknown key \"" + std::string(key.str()) + "\" in " + where);
    }
    return true;
  }

  // An absent key is a success: `present` becomes false and `out` keeps the default the caller
  // left in it, so a key that is required needs a further test of `present`. `out` is written only
  // after the checks have passed.
  bool number(const toml::table& table, std::string_view key, Range range, double& out,
              bool& present) {
    const toml::node* node = table.get(key);
    present = node != nullptr;
    if (!node) return true;
    double v = 0;
    // TOML keeps 20 and 20.0 as different types, so both are asked for.
    if (const auto* i = node->as_integer()) {
      v = static_cast<double>(i->get());
    } else if (const auto* f = node->as_floating_point()) {
      v = f->get();
    } else if (node->is_table()) {
      // fittable() deals with a table itself before it would call here, so one met at this point
      // sits on a key that cannot be free, or inside a free value in place of its start, min or
      // max.
      return fail(node->source(),
                  about(key, "must be a number: only column_cm2, tex_k, vlsr_kms and fwhm_kms "
                             "may be free values (ltefit)"));
    } else {
      return fail(node->source(), about(key, "must be a number"));
    }
    const char* need = nullptr;
    // TOML has inf and nan among its floats, so the parser lets them through and they are refused
    // here. Of the two signed ranges, positive refuses 0 itself (tex_k = 0) and non_negative takes
    // it (column_cm2 = 0).
    if (!std::isfinite(v)) need = "a finite number";
    else if (range == Range::positive && !(v > 0.0)) need = "above 0";
    else if (range == Range::non_negative && !(v >= 0.0)) need = "0 or above";
    if (need) return fail(node->source(), about(key, std::string("must be ") + need));
    // Adding 0.0 turns -0.0 into +0.0 and changes no other value. -0.0 passes the non_negative
    // test, and its sign would otherwise travel on into later arithmetic.
    out = v + 0.0;
    return true;
  }

  // For keys whose absence needs no notice, such as tbg: the default in `out` simply stands.
  bool number(const toml::table& table, std::string_view key, Range range, double& out) {
    bool present = false;
    return number(table, key, range, out, present);
  }

  bool required_number(const toml::table& table, std::string_view key, Range range, double& out,
                       const char* where) {
    bool present = false;
    if (!number(table, key, range, out, present)) return false;
    if (!present)
      return fail(table.source(), "missing key " + about(key, std::string("in ") + where));
    return true;
  }

  // An absent key succeeds and leaves `out` as it was; a value stored here has at least one
  // character.
  bool text(const toml::table& table, std::string_view key, std::optional<std::string>& out) {
    const toml::node* node = table.get(key);
    if (!node) return true;
    const auto* s = node->as_string();
    if (!s) return fail(node->source(), about(key, "must be a string"));
    if (s->get().empty())
      return fail(node->source(), about(key, "must not be empty"));
    out = s->get();
    return true;
  }

  bool read_spectrum(const toml::table& t) {
    if (!only_known(t, {"band", "channel", "tbg", "beam", "dish", "velocity", "observed",
                        "rest_ghz", "vband", "vchannel", "xaxis", "eta_mb", "title"},
                    "[spectrum]"))
      return false;
    // Goes first because it may set s.velocity_band, which decides at the end whether band and
    // channel are required. By then it has also refused band, channel and observed beside vband or
    // vchannel.
    if (!read_velocity_axis(t)) return false;
    // The plot's title, unless --title gives one.
    std::optional<std::string> title;
    if (!text(t, "title", title)) return false;
    if (title && !request_.outputs.title) request_.outputs.title = title;
    Spectrum& s = request_.spectrum;
    std::optional<std::string> band;
    std::optional<std::string> velocity;
    if (!text(t, "band", band) || !text(t, "velocity", velocity) ||
        !text(t, "observed", s.observed))
      return false;
    bool has_channel = false;
    bool has_beam = false;
    bool has_dish = false;
    if (!number(t, "channel", Range::positive, s.channel_mhz, has_channel) ||
        !number(t, "tbg", Range::non_negative, s.background_k) ||
        !number(t, "beam", Range::positive, s.beam.fwhm_arcsec, has_beam) ||
        !number(t, "dish", Range::positive, s.beam.dish_m, has_dish))
      return false;
    if (has_beam && has_dish)
      return fail(t.get("dish")->source(), "\"beam\" and \"dish\" exclude each other");
    // Looks at the keys of this table only, not at a beam the request may already hold.
    beam_given_ = has_beam || has_dish;
    if (band) {
      std::string error;
      if (!parse_band(*band, s.fmin_ghz, s.fmax_ghz, error))
        return fail(t.get("band")->source(), "\"band\": " + error);
    }
    if (velocity && !lte::convention_from_name(*velocity, s.convention))
      return fail(t.get("velocity")->source(),
                  "\"velocity\" is radio, optical or relativistic, not \"" + *velocity + "\"");
    if (s.observed) {
      // With both keys present the message points at band.
      if (band || has_channel)
        return fail(t.get(band ? "band" : "channel")->source(),
                    "\"observed\" gives the channels: no \"band\" or \"channel\" with it");
      s.observed = resolve(*s.observed);
    } else if (!s.velocity_band) {
      if (!band) return fail(t.source(), "missing key \"band\" in [spectrum]");
      if (!has_channel) return fail(t.source(), "missing key \"channel\" in [spectrum]");
    }
    return true;
  }

  // The velocity keys of [spectrum]: rest_ghz (as --rest), vband and
  // vchannel (as --vband and --vchannel, instead of band and channel),
  // xaxis and eta_mb (as --xaxis and --eta-mb).
  bool read_velocity_axis(const toml::table& t) {
    Spectrum& s = request_.spectrum;
    std::optional<std::string> vband;
    std::optional<std::string> xaxis;
    if (!text(t, "vband", vband) || !text(t, "xaxis", xaxis)) return false;
    bool has_rest = false;
    bool has_vchannel = false;
    bool has_eta = false;
    double rest = 0;
    double eta = 1;
    if (!number(t, "rest_ghz", Range::positive, rest, has_rest) ||
        !number(t, "vchannel", Range::positive, s.vchannel_kms, has_vchannel) ||
        !number(t, "eta_mb", Range::positive, eta, has_eta))
      return false;
    if (has_rest) {
      // The test is whether the request already holds a rest frequency, not whether the two
      // differ: the same number given twice is refused as well.
      if (request_.outputs.rest_ghz)
        return fail(t.get("rest_ghz")->source(),
                    "\"rest_ghz\": the rest frequency is given by --rest too");
      request_.outputs.rest_ghz = rest;
    }
    if (has_eta) {
      // number() has already required a value above 0, so what passes is 0 < eta_mb <= 1: 0.75 is
      // taken, 75 meant as a percentage is not.
      if (!(eta <= 1.0))
        return fail(t.get("eta_mb")->source(),
                    "\"eta_mb\": the main-beam efficiency must be at most 1");
      s.eta_mb = eta;
    }
    if (xaxis) {
      if (*xaxis == "velocity") s.xaxis = Spectrum::XAxis::velocity;
      else if (*xaxis == "frequency") s.xaxis = Spectrum::XAxis::frequency;
      else
        return fail(t.get("xaxis")->source(),
                    "\"xaxis\" is velocity or frequency, not \"" + *xaxis + "\"");
    }
    // Either key alone is enough to choose channels in velocity, and the other then becomes
    // required. Errors point at vband if it is there, otherwise at vchannel.
    if (!vband && !has_vchannel) return true;
    const toml::node* at = t.get(vband ? "vband" : "vchannel");
    for (const char* other : {"band", "channel", "observed"})
      if (t.get(other))
        return fail(at->source(), std::string("\"vband\" and \"vchannel\" give the channels in "
                                              "velocity: no \"") +
                                      other + "\" with them");
    if (!vband) return fail(t.source(), "missing key \"vband\" in [spectrum]");
    if (!has_vchannel) return fail(t.source(), "missing key \"vchannel\" in [spectrum]");
    // Has to follow the storing of rest_ghz above, so that the key of this table satisfies it just
    // as a rest frequency already in the request does.
    if (!request_.outputs.rest_ghz)
      return fail(at->source(), "\"vband\" needs the rest frequency of the velocities: "
                                "\"rest_ghz\" (or --rest)");
    std::string error;
    if (!parse_velocity_band(*vband, s.vmin_kms, s.vmax_kms, error))
      return fail(at->source(), "\"vband\": " + error);
    s.velocity_band = true;
    return true;
  }

  // A number of a component or species that ltefit may fit: a number, or
  // with allow_free a table { start, min, max } or { same_as }, recorded
  // in request_.free_values (the held value is the start; 0 for same_as).
  bool fittable(const toml::table& table, std::string_view key, Range range, double& out,
                bool& present, std::size_t component, std::optional<std::size_t> species) {
    const toml::node* node = table.get(key);
    // Null both for an absent key and for a plain number; number() then tells the two apart.
    const toml::table* free = node ? node->as_table() : nullptr;
    if (!free) return number(table, key, range, out, present);
    present = true;
    const std::size_t line = node->source().begin.line;
    if (!allow_free_)
      return fail(line, std::string(key) + ": a free value is for ltefit; ltespec needs a number");
    FreeValue v;
    v.component = component;
    v.species = species;
    v.key = std::string(key);
    v.line = line;
    if (!only_known(*free, {"start", "min", "max", "same_as"}, "a free value")) return false;
    if (!text(*free, "same_as", v.same_as)) return false;
    bool has_start = false, has_min = false, has_max = false;
    double start = 0, lo = 0, hi = 0;
    // `start` must meet the key's own range, while `min` and `max` need only be finite: for tex_k,
    // min = 0 is accepted although start = 0 is not.
    if (!number(*free, "start", range, start, has_start) ||
        !number(*free, "min", Range::any, lo, has_min) ||
        !number(*free, "max", Range::any, hi, has_max))
      return false;
    // A tied value follows another one, so it has no start or bounds of its own. Whether the name
    // exists is not checked here: it may belong to a component further down that has not been read
    // yet.
    if (v.same_as) {
      if (has_start || has_min || has_max)
        return fail(line, std::string(key) + ": \"same_as\" takes no \"start\", \"min\" or \"max\"");
      out = 0;
    } else {
      if (!has_start) return fail(line, std::string(key) + ": a free value needs \"start\"");
      // Both bounds are strict, so { start = 20, min = 20 } is refused and the start lies inside
      // the interval, not on its edge. A bound that is not given leaves the field of FreeValue at
      // its default.
      if (has_min && !(lo < start))
        return fail(line, std::string(key) + ": \"min\" must be below \"start\"");
      if (has_max && !(start < hi))
        return fail(line, std::string(key) + ": \"max\" must be above \"start\"");
      v.start = start;
      if (has_min) v.min = lo;
      if (has_max) v.max = hi;
      out = start;
    }
    request_.free_values.push_back(std::move(v));
    return true;
  }

  // A free value counts as present, so { start = 20 } satisfies a required key.
  bool required_fittable(const toml::table& table, std::string_view key, Range range,
                         double& out, const char* where, std::size_t component,
                         std::optional<std::size_t> species) {
    bool present = false;
    if (!fittable(table, key, range, out, present, component, species)) return false;
    if (!present)
      return fail(table.source(), "missing key " + about(key, std::string("in ") + where));
    return true;
  }

  // A name given twice where each must be one: the first's line in `seen`.
  bool first_of_name(const std::string& name, const toml::table& t,
                     std::map<std::string, std::size_t>& seen, const char* what) {
    // `t` must have a "name" key, since its node is used without a test; the callers see to this
    // by asking explicit_name first.
    const std::size_t line = t.get("name")->source().begin.line;
    // emplace() leaves an existing entry alone and returns its place, which is how the message
    // knows the line of the first use.
    const auto [at, inserted] = seen.emplace(name, line);
    if (!inserted)
      return fail(line, "\"name\": " + std::string(what) + " \"" + name +
                            "\" is already named on line " + std::to_string(at->second));
    return true;
  }

  // One species: `t` is a [[component.species]] table, or the component
  // itself in its one-species form.
  bool read_species(const toml::table& t, const char* where, std::size_t component,
                    std::optional<std::size_t> index, Species& sp) {
    std::optional<std::string> file;
    std::optional<std::string> name;
    if (!text(t, "file", file) || !text(t, "partition_table", sp.partition_table) ||
        !text(t, "name", name))
      return false;
    if (!file) return fail(t.source(), std::string("missing key \"file\" in ") + where);
    if (!required_fittable(t, "column_cm2", Range::non_negative, sp.column_cm2, where, component,
                           index))
      return false;
    sp.file = resolve(*file);
    if (sp.partition_table) sp.partition_table = resolve(*sp.partition_table);
    sp.name = name ? *name : file_stem(*file);
    sp.explicit_name = name.has_value();
    return true;
  }

  bool read_component(const toml::table& t) {
    const char* where = "[[component]]";
    if (!only_known(t, {"file", "column_cm2", "tex_k", "fwhm_kms", "vlsr_kms", "size_arcsec",
                        "partition_table", "name", "species"},
                    where))
      return false;
    // The position this component will have once it is appended at the end. Free values recorded
    // on the way refer to it, so components must be appended in the order they are read, as
    // species are within their component.
    const std::size_t index = request_.components.size();
    Component c;
    bool has_size = false;
    bool has_vlsr = false;
    // These keys describe the gas as a whole, so both forms share them and their free values carry
    // no species number.
    if (!required_fittable(t, "tex_k", Range::positive, c.tex_k, where, index, std::nullopt) ||
        !required_fittable(t, "fwhm_kms", Range::positive, c.fwhm_kms, where, index,
                           std::nullopt) ||
        !fittable(t, "vlsr_kms", Range::any, c.vlsr_kms, has_vlsr, index, std::nullopt) ||
        !number(t, "size_arcsec", Range::positive, c.size_arcsec, has_size))
      return false;
    const toml::node* species = t.get("species");
    if (species) {
      // The species form: the molecules in [[component.species]] tables,
      // none in the component itself.
      const toml::array* tables = species->as_array();
      if (!tables || !tables->is_array_of_tables() || tables->empty())
        return fail(species->source(), "\"species\" must be tables: [[component.species]]");
      // only_known() lets these keys through because the one-species form uses them, so the
      // species form has to refuse them itself.
      for (const char* key : {"file", "column_cm2", "partition_table"})
        if (const toml::node* one = t.get(key))
          return fail(one->source(),
                      about(key, "goes in [[component.species]] when the component has them"));
      std::optional<std::string> name;
      if (!text(t, "name", name)) return false;
      c.explicit_name = name.has_value();
      if (name) c.name = *name;
      // New for each component, so a species name may come back in another component.
      std::map<std::string, std::size_t> names;
      for (const toml::node& node : *tables) {
        const toml::table& st = *node.as_table();
        const char* swhere = "[[component.species]]";
        if (!only_known(st, {"file", "column_cm2", "partition_table", "name"}, swhere))
          return false;
        Species sp;
        if (!read_species(st, swhere, index, c.species.size(), sp)) return false;
        if (sp.explicit_name && !first_of_name(sp.name, st, names, "a species")) return false;
        c.species.push_back(std::move(sp));
      }
    } else {
      // The component's table doubles as its species table: one "name" serves both, and the
      // species number is 0.
      Species sp;
      if (!read_species(t, where, index, 0, sp)) return false;
      c.name = sp.name;
      c.explicit_name = sp.explicit_name;
      c.species.push_back(std::move(sp));
    }
    // Names taken from a file are not compared: two unnamed components may both use co.lamda.
    if (c.explicit_name && !first_of_name(c.name, t, component_names_, "a component"))
      return false;
    // A free value is tested by its start, and a tied one by the 0 held in its place. The error
    // below uses the key's node without a test, so the default vlsr_kms of a Component must be a
    // possible velocity.
    if (!lte::possible_velocity(request_.spectrum.convention, c.vlsr_kms)) {
      std::string v;
      cmdline::append_shortest(v, c.vlsr_kms);
      const bool optical = request_.spectrum.convention == lte::VelocityConvention::optical;
      return fail(t.get("vlsr_kms")->source(),
                  "\"vlsr_kms\": no frequency answers " + v + " km/s in the " +
                      std::string(lte::convention_name(request_.spectrum.convention)) +
                      " convention: " + (optical ? "v must be above -c" : "|v| must be below c") +
                      " (299792.458 km/s)");
    }
    if (has_size && !beam_given_)
      return fail(t.get("size_arcsec")->source(),
                  "\"size_arcsec\" needs a beam: \"beam\" or \"dish\" in [spectrum]");
    request_.components.push_back(std::move(c));
    return true;
  }

  std::string path_;
  Request& request_;
  std::filesystem::path folder_;
  std::string message_;
  bool beam_given_ = false;
  bool allow_free_ = false;
  std::map<std::string, std::size_t> component_names_;  // explicit names, and their lines
};

}  // namespace

ModelStatus read_model_text(const std::string& path, std::string_view text, Request& request,
                            std::string& message, bool allow_free) {
  std::size_t line = 0;
  std::string what;
  // Text beyond the limits is turned away before the parser sees it.
  if (!within_toml_limits(text, line, what)) {
    message = path + ":" + std::to_string(line) + ": " + what;
    return ModelStatus::unreadable;
  }
  const toml::parse_result parsed = toml::parse(text, path);
  // `parsed` holds either a table or an error, so table() may be called only after this test.
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    message = path + ":" + std::to_string(e.source().begin.line) + ": " +
              std::string(e.description());
    return ModelStatus::unreadable;
  }
  Reader reader(path, request, allow_free);
  if (!reader.read(parsed.table())) {
    message = reader.message();
    return ModelStatus::unreadable;
  }
  return ModelStatus::read;
}

ModelStatus read_model_file(const std::string& path, Request& request, std::string& message,
                            bool allow_free) {
  std::string text;
  if (path == "-") {
    // The bytes are taken as they are, blanks and newlines included, so the line numbers of
    // messages match the input.
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::error_code ec;
    // On some platforms a directory opens like a file and fails only when read, which would leave
    // an empty text. If the test itself fails, as for a path that does not exist, it answers false
    // and the open below reports the error.
    if (std::filesystem::is_directory(path, ec)) {
      message = path + ": cannot read: Is a directory";
      return ModelStatus::unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      message = path + ": cannot open: " + std::strerror(errno);
      return ModelStatus::unreadable;
    }
    std::ostringstream all;
    // Inserting an empty file sets the failbit of `all` but leaves its string empty, so an empty
    // file goes on as empty text and is judged by read_model_text.
    all << in.rdbuf();
    text = all.str();
  }
  return read_model_text(path, text, request, message, allow_free);
}

}  // namespace ltespec
