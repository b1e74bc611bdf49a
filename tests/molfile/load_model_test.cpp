// Reading any molecule file into one model: the digits of each line's
// frequency as the file writes them, transitions written twice, and the
// partition table read from standard input.
#include "molfile/load_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.hpp"
#include "support/process.hpp"

namespace {

using molfile::Format;
using molfile::LoadStatus;
using molfile::Model;
using molfile_test::catalogue_fixture;
using testsupport::TempDir;
using testsupport::write_file;

const std::string data_file =
    " title\n 3\n labels\n  J = 0\n  J = 1\n  J = 2\n levels\n 1   0.0   1\n 2   5.5   3\n"
    " 3   16.5  5\n transitions\n";

const std::string lamda_head =
    "!MOLECULE\nCO\n!MOLECULAR WEIGHT\n28.0\n!NUMBER OF ENERGY LEVELS\n3\n"
    "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n    1     0.000000000  1.0     0\n"
    "    2     3.845033413  3.0     1\n    3    11.534919938  5.0     2\n"
    "!NUMBER OF RADIATIVE TRANSITIONS\n2\n!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n";

// The decimals in GHz of each line's frequency as the file writes it: a
// catalogue's FREQ in MHz (4 decimals: 0.1 kHz, 7 in GHz), a LAMDA or data
// file's frequency as written, in fixed or exponent form; -1 where the
// file gives none (the frequency worked out from the energies).
TEST(LoadModel, FrequencyDecimalsAsWritten) {
  const struct {
    const char* what;
    std::string text;
    std::vector<int> decimals;
  } cases[] = {
      {"catalogue", catalogue_fixture("co_28001.cat"), {7, 7, 7, 7}},
      {"catalogue, FREQ with 3 and 6 decimals",
       molfile_test::with_columns(molfile_test::co_card, 1, "   115271.201") + "\n" +
           molfile_test::with_columns(molfile_test::co_card, 1, " 230538.00001"),
       {6, 8}},
      {"LAMDA", lamda_head + "    1     2     1   7.203e-08     115.2712018      5.53\n"
                             "    2     3     2   6.910e-07     2.305380E+02     16.60\n",
       {7, 4}},
      {"data file", data_file + " 2 1 7.2e-08 115.27\n 3 2 6.9e-07\n", {2, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "in.txt", c.text);
    write_file(dir / "q.txt", "9.375 3.7\n300 108.9\n");
    Model model;
    const bool catalogue = c.decimals.size() > 2 || std::string(c.what).find("catalogue") == 0;
    const auto r = molfile::load_model((dir / "in.txt").string(), Format::detect,
                                       catalogue ? std::optional<std::string>((dir / "q.txt").string())
                                                 : std::nullopt,
                                       model);
    ASSERT_EQ(r.status, LoadStatus::loaded) << r.message;
    ASSERT_EQ(model.lines.size(), c.decimals.size());
    for (std::size_t i = 0; i < c.decimals.size(); ++i)
      EXPECT_EQ(model.lines[i].freq_decimals, c.decimals[i]) << "line " << i;
  }
}

// A transition written twice in a data file would count twice in every
// sum over lines: the second is left out, with a warning naming both
// lines (the file is read as linepop reads it, which keeps both).
TEST(LoadModel, TransitionWrittenTwice) {
  TempDir dir;
  write_file(dir / "in.dat", data_file + " 2 1 7.2e-08\n 3 2 6.9e-07\n 2 1 7.2e-08\n");
  Model model;
  const auto r = molfile::load_model((dir / "in.dat").string(), Format::detect, std::nullopt, model);
  ASSERT_EQ(r.status, LoadStatus::loaded) << r.message;
  EXPECT_EQ(model.lines.size(), 2u);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], (dir / "in.dat").string() +
                               ":14: the transition 2 -> 1 is written twice (lines 12 and 14); "
                               "the second is left out");
}

// A CDMS search-form page is refused as one, whether told by its content
// or read as a catalogue, before the partition table is asked for.
TEST(LoadModel, SearchFormPageRefusedByName) {
  TempDir dir;
  write_file(dir / "co.html", catalogue_fixture("cdms_28503_searchform.html"));
  for (const Format f : {Format::detect, Format::catalogue}) {
    Model model;
    const auto r = molfile::load_model((dir / "co.html").string(), f, std::nullopt, model);
    EXPECT_EQ(r.status, LoadStatus::refused);
    EXPECT_EQ(r.message.rfind((dir / "co.html").string() + ":10: a CDMS search-form page", 0), 0u)
        << r.message;
  }
}

}  // namespace
