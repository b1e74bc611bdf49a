// The model file's free and tied values as fitted parameters: their
// order, ties followed to a free or a held value (a species' column
// density to another species'), and the ties that lead nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ltefit/free_parameters.hpp"
#include "ltespec/model_file.hpp"
#include "ltespec/species_names.hpp"

namespace {

// Reads `body` (after a [spectrum] of one band) and resolves its free
// values; names as ltespec gives them, without loading the files.
bool resolve(const std::string& body, ltefit::FreeSet& set, std::string& message) {
  ltespec::Request request;
  const std::string text = "[spectrum]\nband = \"115.26:115.28\"\nchannel = 0.1\n" + body;
  if (ltespec::read_model_text("m.toml", text, request, message, true) !=
      ltespec::ModelStatus::read)
    return false;
  for (ltespec::Component& c : request.components) {
    for (ltespec::Species& s : c.species)
      if (s.name.empty()) s.name = ltespec::file_stem(s.file);
    if (c.name.empty()) c.name = c.species.front().name;
  }
  return ltefit::free_parameters(request, "m.toml", set, message);
}

TEST(FreeParameters, OrderedByComponentAndTiesFollowed) {
  ltefit::FreeSet set;
  std::string message;
  ASSERT_TRUE(resolve(R"(
[[component]]
name = "warm"
fwhm_kms = { start = 2, min = 0.5, max = 5 }
tex_k = { start = 30, min = 10, max = 100 }
[[component.species]]
file = "co.lamda"
name = "co"
column_cm2 = { start = 1e16 }
[[component.species]]
file = "13co.lamda"
name = "13co"
column_cm2 = { same_as = "co" }

[[component]]
name = "cold"
tex_k = 8
fwhm_kms = { same_as = "warm" }
vlsr_kms = { same_as = "warm" }
file = "c18o.lamda"
column_cm2 = { start = 1e15, min = 1e12, max = 1e18 }
)",
                      set, message))
      << message;
  std::vector<std::string> names;
  for (const auto& p : set.parameters) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"column_cm2(warm, co)", "tex_k(warm)",
                                             "fwhm_kms(warm)", "column_cm2(cold)"}));
  // Unwritten bounds: 1 to 1e30 cm-2, on a log scale.
  EXPECT_TRUE(set.parameters[0].log);
  EXPECT_EQ(set.parameters[0].min, 1.0);
  EXPECT_EQ(set.parameters[0].max, 1e30);
  ASSERT_EQ(set.ties.size(), 3u);
  for (const ltefit::Tie& t : set.ties) {
    if (t.slot.key == "column_cm2") {
      EXPECT_EQ(t.parameter, std::optional<std::size_t>(0));
    }
    if (t.slot.key == "fwhm_kms") {
      EXPECT_EQ(t.parameter, std::optional<std::size_t>(2));
    }
    // warm's velocity is held (0 by default): the tie takes it.
    if (t.slot.key == "vlsr_kms") {
      EXPECT_FALSE(t.parameter);
      EXPECT_EQ(t.held, 0.0);
    }
  }
}

TEST(FreeParameters, TiesThatLeadNowhereAreRefusedOnTheirLine) {
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"[[component]]\nname = \"a\"\nfile = \"co.lamda\"\ncolumn_cm2 = 1e15\nfwhm_kms = 1\n"
       "tex_k = { same_as = \"b\" }\n",
       "m.toml:9: tex_k: same_as \"b\" names no component"},
      {"[[component]]\nname = \"a\"\nfile = \"co.lamda\"\ncolumn_cm2 = 1e15\nfwhm_kms = 1\n"
       "tex_k = { same_as = \"b\" }\n"
       "[[component]]\nname = \"b\"\nfile = \"co.lamda\"\ncolumn_cm2 = 1e15\nfwhm_kms = 1\n"
       "tex_k = { same_as = \"a\" }\n",
       "comes back to this value"},
      {"[[component]]\nname = \"a\"\nfile = \"co.lamda\"\ncolumn_cm2 = 1e15\nfwhm_kms = 1\n"
       "tex_k = 20\n",
       "nothing to fit"},
  };
  for (const auto& c : cases) {
    ltefit::FreeSet set;
    std::string message;
    EXPECT_FALSE(resolve(c.body, set, message)) << c.body;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
