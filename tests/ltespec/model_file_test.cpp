// The model file: what it holds, relative names, and a table of bad
// models, each an error naming the file, the line and the key.
#include "ltespec/model_file.hpp"
#include "ltespec/toml_limits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ltespec_test_support.hpp"

namespace {

using ltespec::ModelStatus;
using ltespec::Request;

constexpr const char* spectrum_table = "[spectrum]\nband = \"100:101\"\nchannel = 0.5\n";
constexpr const char* component_table =
    "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = 1\n";

// The reader gets the text and a path separately. The path has a folder here so that the joining
// of relative names shows; the second read uses a bare name and leaves out the optional keys.
TEST(ModelFile, ReadsEveryKeyAndTakesNamesFromTheModelsFolder) {
  const std::string text =
      "# a comment\n"
      "[spectrum]\n"
      "band = \"115.2:115.3\"\n"
      "channel = 1\n"          // an integer
      "tbg = 0\n"
      "dish = 12.5\n"
      "velocity = \"optical\"\n"
      "\n"
      "[[component]]\n"
      "file = \"co.lamda\"\n"
      "column_cm2 = 1e16\n"
      "tex_k = 20.5\n"
      "fwhm_kms = 2\n"
      "vlsr_kms = -3\n"
      "size_arcsec = 10\n"
      "name = \"core\"\n"
      "\n"
      "[[component]]\n"
      "file = \"/abs/x.cat\"\n"
      "partition_table = \"tables/x.txt\"\n"
      "column_cm2 = 0\n"
      "tex_k = 100\n"
      "fwhm_kms = 0.5\n";
  Request r;
  std::string message;
  // An assertion that stops the test, since a failed read would leave nothing worth comparing
  // below; the message says why it failed.
  ASSERT_EQ(ltespec::read_model_text("models/m.toml", text, r, message), ModelStatus::read)
      << message;
  // Exact comparison is sound here: the decimal in the text and the literal should both become the
  // double nearest to 115.2, with no arithmetic in between.
  EXPECT_EQ(r.spectrum.fmin_ghz, 115.2);
  EXPECT_EQ(r.spectrum.fmax_ghz, 115.3);
  EXPECT_EQ(r.spectrum.channel_mhz, 1.0);
  // A tbg of 0 must be kept as given. It differs from the default of 2.725 checked further down,
  // so a reader that took 0 for "not set" would fail here.
  EXPECT_EQ(r.spectrum.background_k, 0.0);
  EXPECT_EQ(r.spectrum.beam.dish_m, 12.5);
  // The model gives a dish and no beam, and the beam's width stays 0: the reader records the dish
  // and does not turn it into a width.
  EXPECT_EQ(r.spectrum.beam.fwhm_arcsec, 0.0);
  EXPECT_EQ(r.spectrum.convention, lte::VelocityConvention::optical);
  ASSERT_EQ(r.components.size(), 2u);
  const auto& a = r.components[0];
  // A relative name is taken from the folder of the model's path: "models/m.toml" and "co.lamda"
  // give "models/co.lamda".
  EXPECT_EQ(a.species.at(0).file, "models/co.lamda");
  EXPECT_EQ(a.name, "core");
  EXPECT_EQ(a.species.at(0).column_cm2, 1e16);
  EXPECT_EQ(a.tex_k, 20.5);
  EXPECT_EQ(a.fwhm_kms, 2.0);
  EXPECT_EQ(a.vlsr_kms, -3.0);
  EXPECT_EQ(a.size_arcsec, 10.0);
  EXPECT_FALSE(a.species.at(0).partition_table.has_value());
  const auto& b = r.components[1];
  // An absolute name is left as it stands, while the relative partition table in the same
  // component still gets the model's folder.
  EXPECT_EQ(b.species.at(0).file, "/abs/x.cat");
  EXPECT_EQ(b.species.at(0).partition_table, "models/tables/x.txt");
  // With no name key, the component takes the file's name without folder and extension:
  // "/abs/x.cat" gives "x".
  EXPECT_EQ(b.name, "x");
  EXPECT_EQ(b.vlsr_kms, 0.0);
  EXPECT_EQ(b.size_arcsec, 0.0);
  // Defaults of [spectrum].
  Request d;
  // The model's path has no folder this time, so the molecule's file must come back as plain
  // "co.lamda", with nothing put before it.
  ASSERT_EQ(ltespec::read_model_text("m.toml", std::string(spectrum_table) + component_table, d,
                                     message),
            ModelStatus::read);
  EXPECT_EQ(d.spectrum.background_k, 2.725);
  EXPECT_EQ(d.spectrum.convention, lte::VelocityConvention::radio);
  EXPECT_EQ(d.components[0].species.at(0).file, "co.lamda");
}

// Each case is a whole model with one thing wrong and the start of the message it must give. A
// missing key is reported on the header of its table, a bad value on the line of its key.
TEST(ModelFile, BadModelsNameTheFileTheLineAndTheKey) {
  // Copies as std::string, because two const char pointers cannot be joined with +.
  const std::string s = spectrum_table;
  const std::string c = component_table;
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      // Unknown keys and tables.
      {s + c + "colour = 3\n", "m.toml:9: unknown key \"colour\" in [[component]]"},
      {"[spectrum]\nband = \"100:101\"\nchanel = 0.5\n" + c,
       "m.toml:3: unknown key \"chanel\" in [spectrum]"},
      {"title = \"x\"\n" + s + c,
       "m.toml:1: unknown key \"title\" (the tables are [spectrum] and [[component]])"},
      // Missing keys: the line of the table's header.
      {s + "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\nfwhm_kms = 1\n",
       "m.toml:4: missing key \"tex_k\" in [[component]]"},
      {s + "[[component]]\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = 1\n",
       "m.toml:4: missing key \"file\" in [[component]]"},
      {"[spectrum]\nband = \"100:101\"\n" + c, "m.toml:1: missing key \"channel\" in [spectrum]"},
      {"[spectrum]\nchannel = 0.5\n" + c, "m.toml:1: missing key \"band\" in [spectrum]"},
      {c, "m.toml:1: no [spectrum] table"},
      {s, "m.toml:1: no [[component]] table"},
      // Wrong types.
      {s + c + "vlsr_kms = \"5\"\n", "m.toml:9: \"vlsr_kms\" must be a number"},
      {s + "[[component]]\nfile = 7\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = 1\n",
       "m.toml:5: \"file\" must be a string"},
      {"[spectrum]\nband = 100\nchannel = 0.5\n" + c, "m.toml:2: \"band\" must be a string"},
      {"spectrum = 3\n" + c, "m.toml:1: \"spectrum\" must be a table: [spectrum]"},
      {s + "[component]\nfile = \"co.lamda\"\n",
       "m.toml:4: \"component\" must be tables: [[component]]"},
      // Out of range.
      {s + "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 0\nfwhm_kms = 1\n",
       "m.toml:7: \"tex_k\" must be above 0"},
      {s + "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = -1\ntex_k = 20\nfwhm_kms = 1\n",
       "m.toml:6: \"column_cm2\" must be 0 or above"},
      {s + "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = nan\n",
       "m.toml:8: \"fwhm_kms\" must be a finite number"},
      {"[spectrum]\nband = \"100:101\"\nchannel = 0.5\ntbg = -inf\n" + c,
       "m.toml:4: \"tbg\" must be a finite number"},
      {"[spectrum]\nband = \"101:100\"\nchannel = 0.5\n" + c,
       "m.toml:2: \"band\": the band FMIN:FMAX must have 0 <= FMIN < FMAX, not \"101:100\""},
      {"[spectrum]\nband = \"100-101\"\nchannel = 0.5\n" + c,
       "m.toml:2: \"band\": the band is FMIN:FMAX in GHz, two numbers, not \"100-101\""},
      {s + "velocity = \"doppler\"\n" + c,
       "m.toml:4: \"velocity\" is radio, optical or relativistic, not \"doppler\""},
      {s + "beam = 10\ndish = 12\n" + c, "m.toml:5: \"beam\" and \"dish\" exclude each other"},
      {s + c + "size_arcsec = 5\n",
       "m.toml:9: \"size_arcsec\" needs a beam: \"beam\" or \"dish\" in [spectrum]"},
      {s + "observed = \"obs.csv\"\n" + c,
       "m.toml:2: \"observed\" gives the channels: no \"band\" or \"channel\" with it"},
      {s + c + "name = \"\"\n", "m.toml:9: \"name\" must not be empty"},
      // A velocity no frequency answers, as --vlsr refuses it.
      {s + c + "vlsr_kms = 299792.458\n",
       "m.toml:9: \"vlsr_kms\": no frequency answers 299792.458 km/s in the radio convention: |v| must be below c (299792.458 km/s)"},
      {s + "velocity = \"relativistic\"\n" + c + "vlsr_kms = -3e5\n",
       "m.toml:10: \"vlsr_kms\": no frequency answers -3e+05 km/s in the relativistic convention: |v| must be below c (299792.458 km/s)"},
      {s + "velocity = \"optical\"\n" + c + "vlsr_kms = -299792.458\n",
       "m.toml:10: \"vlsr_kms\": no frequency answers -299792.458 km/s in the optical convention: v must be above -c (299792.458 km/s)"},
      // Not TOML: the parser's own sentence, with the line (a key given
      // twice, a key without its value).
      {s + "channel = 0.7\n" + c, "m.toml:4: "},
      {s + c + "tex_k 20\n", "m.toml:9: "},
  };
  for (const auto& k : cases) {
    // A fresh request and message for each case, so that nothing left by an earlier model can hide
    // a failure.
    Request r;
    std::string message;
    EXPECT_EQ(ltespec::read_model_text("m.toml", k.text, r, message), ModelStatus::unreadable)
        << k.text;
    // Only the start is compared, so a case may give the whole message or just the file and line.
    // If the message is shorter than expected, substr returns what there is and the comparison
    // fails.
    EXPECT_EQ(message.substr(0, k.message.size()), k.message) << k.text;
    // An expected text ending in a blank stops where the parser's own sentence begins. Its wording
    // is not fixed here, but more than five further characters must follow, so a bare "m.toml:4: "
    // does not pass.
    if (k.message.back() == ' ') {
      EXPECT_GT(message.size(), k.message.size() + 5) << message;
    }
  }
}

// A component is one gas holding one species or several; the one-species
// form keeps the molecule in the component itself.
TEST(ModelFile, ComponentsHoldSpecies) {
  // The numbers beside the headers are lines of the model's text. The three components cover three
  // spellings: [[component.species]] tables, an inline array of tables, and the molecule's keys in
  // the component itself.
  const std::string text = std::string(spectrum_table) +
                           "[[component]]\n"            // 4
                           "name = \"cloud\"\n"
                           "tex_k = 15\n"
                           "fwhm_kms = 2\n"
                           "[[component.species]]\n"    // 8
                           "file = \"co.lamda\"\n"
                           "column_cm2 = 1e17\n"
                           "[[component.species]]\n"    // 11
                           "file = \"cat/13co.cat\"\n"
                           "partition_table = \"cat/catdir.cat\"\n"
                           "column_cm2 = 1.4e15\n"
                           "name = \"13CO\"\n"
                           "[[component]]\n"            // 16
                           "tex_k = 30\n"
                           "fwhm_kms = 1\n"
                           "species = [{ file = \"cs.dat\", column_cm2 = 3 }]\n" +
                           component_table;
  Request r;
  std::string message;
  ASSERT_EQ(ltespec::read_model_text("m/m.toml", text, r, message), ModelStatus::read) << message;
  ASSERT_EQ(r.components.size(), 3u);
  const auto& cloud = r.components[0];
  EXPECT_EQ(cloud.name, "cloud");
  // explicit_name tells a name written in the model from one made up by the reader, which the text
  // of the name alone cannot show.
  EXPECT_TRUE(cloud.explicit_name);
  EXPECT_EQ(cloud.tex_k, 15.0);
  ASSERT_EQ(cloud.species.size(), 2u);
  EXPECT_EQ(cloud.species[0].file, "m/co.lamda");
  EXPECT_EQ(cloud.species[0].column_cm2, 1e17);
  EXPECT_FALSE(cloud.species[0].explicit_name);
  EXPECT_EQ(cloud.species[1].file, "m/cat/13co.cat");
  // Names inside a species follow the same rule as those of a component: the model's folder "m"
  // goes before "cat/catdir.cat".
  EXPECT_EQ(cloud.species[1].partition_table, "m/cat/catdir.cat");
  EXPECT_EQ(cloud.species[1].column_cm2, 1.4e15);
  EXPECT_EQ(cloud.species[1].name, "13CO");
  EXPECT_TRUE(cloud.species[1].explicit_name);
  // Unnamed: the component's name is made when the molecules are known.
  EXPECT_FALSE(r.components[1].explicit_name);
  // The inline form, species = [{ ... }], must give the same structure as a [[component.species]]
  // table, and its integer 3 must be read as 3.0.
  ASSERT_EQ(r.components[1].species.size(), 1u);
  EXPECT_EQ(r.components[1].species[0].column_cm2, 3.0);
  // The one-species form.
  ASSERT_EQ(r.components[2].species.size(), 1u);
  // The keys file and column_cm2 written in the component end up in species 0, so code using the
  // request finds molecules in one place whichever form was used.
  EXPECT_EQ(r.components[2].species[0].file, "m/co.lamda");
  EXPECT_EQ(r.components[2].species[0].column_cm2, 1e16);
  // Plain numbers leave no free values behind, even in the keys that may be free.
  EXPECT_TRUE(r.free_values.empty());
}

// ltefit's free values: recorded where asked for, refused by ltespec.
TEST(ModelFile, FreeValuesAreForLtefitOnly) {
  // Four free values: two in the first component, one in its second species, and one tied by
  // same_as to the component named "warm". The numbers beside them are the lines the request must
  // record.
  const std::string text = std::string(spectrum_table) +
                           "[[component]]\n"                                         // 4
                           "name = \"warm\"\n"
                           "tex_k = { start = 20, min = 3, max = 300 }\n"            // 6
                           "fwhm_kms = 2\n"
                           "vlsr_kms = { start = -1.5 }\n"                           // 8
                           "[[component.species]]\n"
                           "file = \"co.lamda\"\n"
                           "column_cm2 = 1e17\n"
                           "[[component.species]]\n"
                           "file = \"cs.dat\"\n"
                           "column_cm2 = { start = 1e13, min = 1e10, max = 1e16 }\n"  // 14
                           "[[component]]\n"
                           "file = \"co.lamda\"\n"
                           "column_cm2 = 1e15\n"
                           "tex_k = { same_as = \"warm\" }\n"                        // 18
                           "fwhm_kms = 1\n";
  Request r;
  std::string message;
  // The last argument allows free values. Left out, as in the refused read at the end of this
  // test, it means they are errors.
  ASSERT_EQ(ltespec::read_model_text("m.toml", text, r, message, true), ModelStatus::read)
      << message;
  // A start value is also stored in the ordinary field, so the request holds a usable number there
  // before any fit.
  EXPECT_EQ(r.components[0].tex_k, 20.0);
  EXPECT_EQ(r.components[0].vlsr_kms, -1.5);
  EXPECT_EQ(r.components[0].species[1].column_cm2, 1e13);
  // A value tied by same_as has no start of its own and the field stays 0, which a plain tex_k
  // could not be, as it must be above 0. The link is found in free_values alone.
  EXPECT_EQ(r.components[1].tex_k, 0.0);
  // No species means the key belongs to the component itself; a number is the index of the species
  // within that component. Entries are compared by position, so their order counts: here it is the
  // order in the text.
  const struct {
    std::size_t component;
    std::optional<std::size_t> species;
    const char* key;
    std::optional<double> start, min, max;
    std::optional<std::string> same_as;
    std::size_t line;
  } expected[] = {
      {0, std::nullopt, "tex_k", 20.0, 3.0, 300.0, std::nullopt, 6},
      {0, std::nullopt, "vlsr_kms", -1.5, std::nullopt, std::nullopt, std::nullopt, 8},
      {0, 1, "column_cm2", 1e13, 1e10, 1e16, std::nullopt, 14},
      {1, std::nullopt, "tex_k", std::nullopt, std::nullopt, std::nullopt, "warm", 18},
  };
  // Stops on a different count, because the loop below indexes both lists with the same i.
  ASSERT_EQ(r.free_values.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& f = r.free_values[i];
    const auto& e = expected[i];
    EXPECT_EQ(f.component, e.component) << i;
    EXPECT_EQ(f.species, e.species) << i;
    EXPECT_EQ(f.key, e.key) << i;
    EXPECT_EQ(f.start, e.start) << i;
    EXPECT_EQ(f.min, e.min) << i;
    EXPECT_EQ(f.max, e.max) << i;
    EXPECT_EQ(f.same_as, e.same_as) << i;
    EXPECT_EQ(f.line, e.line) << i;
  }
  // The one-species form: its column is that of species 0.
  Request one;
  ASSERT_EQ(ltespec::read_model_text("m.toml",
                                     std::string(spectrum_table) +
                                         "[[component]]\nfile = \"co.lamda\"\ntex_k = 20\n"
                                         "fwhm_kms = 1\ncolumn_cm2 = { start = 1e15 }\n",
                                     one, message, true),
            ModelStatus::read)
      << message;
  ASSERT_EQ(one.free_values.size(), 1u);
  // column_cm2 was written in the component, yet the free value must point to species 0, where the
  // column is stored.
  EXPECT_EQ(one.free_values[0].species, std::optional<std::size_t>(0));
  EXPECT_EQ(one.components[0].species[0].column_cm2, 1e15);
  Request refused;
  EXPECT_EQ(ltespec::read_model_text("m.toml", text, refused, message), ModelStatus::unreadable);
  EXPECT_EQ(message, "m.toml:6: tex_k: a free value is for ltefit; ltespec needs a number");
}

TEST(ModelFile, BadSpeciesAndFreeValuesNameTheLine) {
  const std::string s = spectrum_table;
  // A component without a molecule. Keys that belong to it must be added before any
  // [[component.species]] header, or TOML gives them to the species.
  const std::string gas = "[[component]]\ntex_k = 20\nfwhm_kms = 1\n";  // lines 4-6
  const std::string co = "[[component.species]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\n";
  // allow_free is passed on to the reader, so one table covers both programs' rules. Bounds are
  // strict: a min of 1 with a start of 1 is refused. The key's own range holds for the start too,
  // so a tex_k starting at -1 fails. With gas alone the reader expects the one-species form, and
  // so reports "file" missing from [[component]]. For two equal names, the message stands on the
  // second and quotes the line of the first: 14 and 10 when two species follow gas.
  const struct {
    std::string text;
    bool allow_free;
    std::string message;
  } cases[] = {
      // Both forms in one component.
      {s + "[[component]]\ntex_k = 20\nfwhm_kms = 1\nfile = \"cs.dat\"\n" + co, false,
       "m.toml:7: \"file\" goes in [[component.species]] when the component has them"},
      {s + "[[component]]\ntex_k = 20\nfwhm_kms = 1\ncolumn_cm2 = 1\n" + co, false,
       "m.toml:7: \"column_cm2\" goes in [[component.species]] when the component has them"},
      // A species' keys.
      {s + gas + "[[component.species]]\ncolumn_cm2 = 1e16\n", false,
       "m.toml:7: missing key \"file\" in [[component.species]]"},
      {s + gas + "[[component.species]]\nfile = \"co.lamda\"\n", false,
       "m.toml:7: missing key \"column_cm2\" in [[component.species]]"},
      {s + gas + co + "tex_k = 3\n", false, "m.toml:10: unknown key \"tex_k\" in [[component.species]]"},
      {s + gas + "species = 3\n", false, "m.toml:7: \"species\" must be tables: [[component.species]]"},
      {s + gas, false, "m.toml:4: missing key \"file\" in [[component]]"},
      // Names given twice.
      {s + gas + co + "name = \"a\"\n" + co + "name = \"a\"\n", false,
       "m.toml:14: \"name\": a species \"a\" is already named on line 10"},
      {s + gas + "name = \"a\"\n" + co + gas + "name = \"a\"\n" + co, false,
       "m.toml:14: \"name\": a component \"a\" is already named on line 7"},
      {s + component_table + "name = \"a\"\n" + component_table + "name = \"a\"\n", false,
       "m.toml:15: \"name\": a component \"a\" is already named on line 9"},
      // Free values: for ltefit only, on the keys it may fit.
      {s + gas + "vlsr_kms = { start = 1 }\n" + co, false,
       "m.toml:7: vlsr_kms: a free value is for ltefit; ltespec needs a number"},
      {s + gas + co + "column_cm2 = { same_as = \"x\" }\n", false, "m.toml:"},  // given twice
      {s + gas + "[[component.species]]\nfile = \"co.lamda\"\ncolumn_cm2 = { same_as = \"x\" }\n",
       false, "m.toml:9: column_cm2: a free value is for ltefit; ltespec needs a number"},
      {s + gas + "size_arcsec = { start = 1 }\n" + co, true,
       "m.toml:7: \"size_arcsec\" must be a number: only column_cm2, tex_k, vlsr_kms and "
       "fwhm_kms may be free values (ltefit)"},
      {"[spectrum]\nband = \"100:101\"\nchannel = { start = 1 }\n" + gas + co, true,
       "m.toml:3: \"channel\" must be a number: only column_cm2, tex_k, vlsr_kms and fwhm_kms "
       "may be free values (ltefit)"},
      {s + gas + "name = { same_as = \"b\" }\n" + co, true, "m.toml:7: \"name\" must be a string"},
      {s + gas + "vlsr_kms = { min = 1 }\n" + co, true,
       "m.toml:7: vlsr_kms: a free value needs \"start\""},
      {s + gas + "vlsr_kms = { start = 1, min = 1 }\n" + co, true,
       "m.toml:7: vlsr_kms: \"min\" must be below \"start\""},
      {s + gas + "vlsr_kms = { start = 1, max = 0 }\n" + co, true,
       "m.toml:7: vlsr_kms: \"max\" must be above \"start\""},
      {s + gas + "vlsr_kms = { same_as = \"b\", start = 1 }\n" + co, true,
       "m.toml:7: vlsr_kms: \"same_as\" takes no \"start\", \"min\" or \"max\""},
      {s + gas + "vlsr_kms = { start = 1, step = 1 }\n" + co, true,
       "m.toml:7: unknown key \"step\" in a free value"},
      {s + "[[component]]\ntex_k = { start = -1 }\nfwhm_kms = 1\n" + co, true,
       "m.toml:5: \"start\" must be above 0"},
      {s + gas + "vlsr_kms = { same_as = 3 }\n" + co, true, "m.toml:7: \"same_as\" must be a string"},
  };
  for (const auto& k : cases) {
    Request r;
    std::string message;
    EXPECT_EQ(ltespec::read_model_text("m.toml", k.text, r, message, k.allow_free),
              ModelStatus::unreadable)
        << k.text;
    // A prefix again: the case with column_cm2 given twice is refused as bad TOML, and only the
    // file's name is expected of its message.
    EXPECT_EQ(message.substr(0, k.message.size()), k.message) << k.text;
  }
}

// Typos that the TOML parser refuses, run through the built program: in
// the configuration the package ships (its own C++ runtime) as in any
// other, one line naming the file and the line, and status 2.  A key of
// 50,000 parts or values nested thousands deep are refused before the
// parser sees them, which would use up the stack.
TEST(ModelFile, TyposAndMonstrousKeysAreOneLineAndStatusTwoInTheProgram) {
  const std::string s = spectrum_table;
  const std::string c = component_table;
  std::string long_key = "a";
  // Gives 50,001 parts in one key, far over the limit of 64, in about 100 kB of text.
  for (int i = 0; i < 50000; ++i) long_key += ".b";
  const struct {
    std::string text;
    // Where an unclosed array is noticed is left to the parser, so that case names the file
    // without a line.
    std::string start;  // the message begins so
  } cases[] = {
      {"[spectrum]\nband = \"100:101\"\nchannel = 0,02\n" + c, "m.toml:3: "},
      {"[spectrum]\nband = \"100:101\"\nchannel = .5\n" + c, "m.toml:3: "},
      {"[spectrum]\nband = \"100:101\"\nchannel = 5.\n" + c, "m.toml:3: "},
      {"[spectrum]\nband = \"100:101\"\nchannel = 1e\n" + c, "m.toml:3: "},
      {"[spectrum]\nband = 100:101\nchannel = 0.5\n" + c, "m.toml:2: "},
      {"[spectrum]\nband = \"100:101\nchannel = 0.5\n" + c, "m.toml:2: "},
      {s + c + "name = [\"a\", \"b\"\n", "m.toml:"},
      {s + "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 7 K\nfwhm_kms = 1\n",
       "m.toml:7: "},
      {s + c + long_key + " = 1\n",
       "m.toml:9: a key of more than 64 dotted parts"},
      {s + c + "x = " + std::string(5000, '[') + std::string(5000, ']') + "\n",
       "m.toml:9: values or tables nested more than 64 deep"},
  };
  testsupport::TempDir dir;
  for (const auto& k : cases) {
    testsupport::write_file(dir / "m.toml", k.text);
    // The model is named relative to the temporary folder, so the message starts with "m.toml" and
    // not with a path that changes from run to run.
    const auto r = ltespec_test::run_ltespec(dir, {"--model", "m.toml"});
    // A run that died of a used-up stack would not end with status 2, so this also shows that the
    // deep cases were refused in order.
    EXPECT_EQ(r.status, 2) << k.start << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    const std::string expected = "ltespec: " + k.start;
    EXPECT_EQ(r.err.substr(0, expected.size()), expected) << r.err;
    // Exactly one newline: a parser's message spread over several lines must not reach the user as
    // such.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Dotted keys and nesting up to the limits are left to the reader; quoted
// dots and brackets, in strings of one line or several, count for nothing.
TEST(ModelFile, TheLimitsCountOnlyKeysAndNestingOutsideStrings) {
  std::size_t line = 0;
  std::string what;
  std::string key = "a";
  // Starts at 1 because "a" is already one part, so the key has exactly max_key_parts parts. The
  // blanks around the dots are legal TOML and must not upset the count.
  for (std::size_t i = 1; i < ltespec::max_key_parts; ++i) key += " . b";
  EXPECT_TRUE(ltespec::within_toml_limits(key + " = 1\n", line, what)) << what;
  EXPECT_FALSE(ltespec::within_toml_limits("x = 1\n" + key + ".\"c\" = 1\n", line, what));
  EXPECT_EQ(line, 2u);
  // Far more dots and brackets than the limits allow, but inside strings and a comment. In the
  // multi-line string, the backslash escapes the first of three quotes, so the two left do not
  // close it; the string ends one line later.
  const std::string quoted = "s = \"" + std::string(200, '.') + std::string(200, '[') + "\"\n" +
                             "m = \"\"\"\n" + std::string(200, '{') + "\\\"\"\"\n.\"\"\"\n" +
                             "l =  + std::string(100, '[') + \n# " +
                             std::string(100, '[') + "\nv = 1.5\n";
  EXPECT_TRUE(ltespec::within_toml_limits(quoted, line, what)) << what;
  // The 65 brackets are never closed: going deeper than 64 is enough for a refusal, without a
  // matching end.
  EXPECT_FALSE(ltespec::within_toml_limits(quoted + "y = " + std::string(65, '[') + "\n", line,
                                           what));
  EXPECT_EQ(line, 8u);
}

// Compares the whole of the error output, where the tests above look at its start: the program's
// name, the reader's message and one newline.
TEST(ModelFile, AnErrorEndsTheRunWithStatusTwo) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "m.toml", std::string(spectrum_table) + component_table +
                                              "tex_k_typo = 1\n");
  const auto r = ltespec_test::run_ltespec(dir, {"--model", "m.toml"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ltespec: m.toml:9: unknown key \"tex_k_typo\" in [[component]]\n");
  // A model that cannot be opened has no line to name, so the message gives the file and the
  // system's reason. The status is 2 as for a bad model, whereas a bad observed spectrum ends with
  // 1.
  const auto missing = ltespec_test::run_ltespec(dir, {"--model", "nosuch.toml"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "ltespec: nosuch.toml: cannot open: No such file or directory\n");
}

}  // namespace
