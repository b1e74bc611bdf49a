// The measured-lines CSV: how rows name their lines, what is passed over
// with a note, and a table of files refused with the line and the reason.
#include "rotdiag/measured_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three lines of a linear rotor, and a fourth 0.6 MHz from the second.
molfile::Model model() {
  // The labels follow J while the level numbers start at 1, so "2 - 1" runs from level 3 to level
  // 2. A test that names a line both ways has to keep that shift of one.
  molfile::Model m;
  const char* labels[] = {"1 - 0", "2 - 1", "3 - 2", "7 - 6"};
  const double freq_ghz[] = {115.2712018, 230.538, 345.7959899, 230.5386};
  for (int i = 0; i < 4; ++i) {
    molfile::ModelLine l;
    l.freq_hz = freq_ghz[i] * 1e9;
    l.label = labels[i];
    // For i = 0 to 2 this gives 2, 3 and 4, with the lower level one below. The fourth line breaks
    // the run and takes 8 and 7 to suit its label "7 - 6".
    l.upper = i == 3 ? 8 : i + 2;
    l.lower = i == 3 ? 7 : i + 1;
    l.eu_k = 5.0 * (i + 1);
    l.gu = 2.0 * i + 3.0;
    // Any A above 0 will do here; it must not be 0, since a W measured for such a line is refused.
    l.a = 1e-6;
    m.lines.push_back(l);
  }
  return m;
}

// A failed read is reported but does not stop the test, so callers check the size or use at()
// before they index the lines.
rotdiag::MeasuredFile read_ok(const std::string& text, double match_mhz = 0.5) {
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  EXPECT_TRUE(rotdiag::read_measured(text, model(), match_mhz, out, err))
      << "line " << err.line << ": " << err.what;
  return out;
}

TEST(MeasuredFile, RowsNameLinesByLabelLevelsOrFrequency) {
  // The rows also mix in what the reader must tolerate: a comment before the header, blanks around
  // a column name, a CRLF ending, an unknown column and quoted fields.
  const std::string text =
      "# CO, made up\n"
      "label, upper ,lower,freq_ghz,w_kkms,sigma_kkms,comment\r\n"
      "1 - 0,,,,2.5,0.1,by label\r\n"
      "\n"
      "  # a comment after a blank line\n"
      ",3,2,,3.5,0.2,by levels\n"
      ",,,345.7960,\"4.5\",0.3,\"by frequency, quoted\"\n"
      "7-6,,,,-0.1,0.2,label without blanks; W below 0 with sigma\n";
  const rotdiag::MeasuredFile f = read_ok(text);
  ASSERT_EQ(f.lines.size(), 4u);
  EXPECT_TRUE(f.with_sigma);
  // Indices into model().lines. Levels 3 and 2 give index 1; 345.7960 GHz lies about 0.01 MHz from
  // the third line, well inside the 0.5 MHz default; "7-6" matches "7 - 6" although its blanks
  // differ.
  const std::size_t expected_line[] = {0, 1, 2, 3};
  // Rows count every physical line of the text from 1: the comment is 1, the header 2, and the
  // blank line and second comment take 4 and 5, so the second measured row is 6.
  const int expected_row[] = {3, 6, 7, 8};
  const double expected_w[] = {2.5, 3.5, 4.5, -0.1};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f.lines[i].line, expected_line[i]);
    EXPECT_EQ(f.lines[i].row, expected_row[i]);
    EXPECT_EQ(f.lines[i].w_kkms, expected_w[i]);
  }
  EXPECT_EQ(f.lines[1].sigma_kkms, 0.2);
  EXPECT_TRUE(f.notes.empty());
}

TEST(MeasuredFile, BlankWIsPassedOverWithANote) {
  const rotdiag::MeasuredFile f = read_ok("label,w_kkms\n1 - 0,1\n2 - 1,\n3 - 2,3\n");
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_FALSE(f.with_sigma);
  // With no sigma column the field stays 0, so with_sigma, not the value, tells whether an
  // uncertainty was given.
  EXPECT_EQ(f.lines[0].sigma_kkms, 0.0);
  ASSERT_EQ(f.notes.size(), 1u);
  EXPECT_EQ(f.notes[0].line, 3);
  EXPECT_NE(f.notes[0].what.find("w_kkms is blank"), std::string::npos);
}

// --match decides: 0.5 MHz finds 230.538 alone (0.1 MHz off; the other
// line is 0.7 MHz off), 1 MHz finds both.
TEST(MeasuredFile, FrequencyMatchWidth) {
  const std::string text = "freq_ghz,w_kkms\n230.5379,1\n";
  EXPECT_EQ(read_ok(text, 0.5).lines.at(0).line, 1u);
  // Read directly, because read_ok expects success.
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  EXPECT_FALSE(rotdiag::read_measured(text, model(), 1.0, out, err));
  EXPECT_EQ(err.line, 2);
  EXPECT_NE(err.what.find("more than one line"), std::string::npos) << err.what;
}

TEST(MeasuredFile, RefusedFiles) {
  struct Case {
    const char* name;
    const char* text;
    // Counted from 1; 0 where the reason concerns the whole file, as with no header or no measured
    // line.
    int line;
    const char* what;  // a part of the sentence
  };
  // Each text holds one fault, so the reason is unambiguous. In "repeated line" the first row uses
  // a label and the second levels 2 and 1: both resolve to the first line, so repeats are found by
  // the line meant, not by how it is written.
  const Case cases[] = {
      {"empty", "", 0, "no header row"},
      {"only comments", "# nothing\n\n", 0, "no header row"},
      {"no w column", "label,sigma_kkms\n1 - 0,1\n", 1, "no w_kkms column"},
      {"no way to name lines", "w_kkms,sigma_kkms\n1,1\n", 1, "no column for the lines"},
      {"upper without lower", "upper,w_kkms\n2,1\n", 1, "upper without lower"},
      {"column twice", "label,w_kkms,w_kkms\n1 - 0,1,1\n", 1, "w_kkms twice"},
      {"unclosed quote", "label,w_kkms\n\"1 - 0,1\n", 2, "not closed"},
      {"text after quote", "label,w_kkms\n\"1 - 0\"x,1\n", 2, "follows a closing quote"},
      {"too few fields", "label,w_kkms,sigma_kkms\n1 - 0,1\n", 2, "2 fields where the header has 3"},
      {"too many fields", "label,w_kkms\n1 - 0,1,2\n", 2, "3 fields where the header has 2"},
      {"unknown label", "label,w_kkms\n1 - 0,1\n9 - 8,1\n", 3, "no line of the molecule is labelled \"9 - 8\""},
      {"unknown levels", "upper,lower,w_kkms\n5,1,1\n", 2, "from level 5 to level 1"},
      {"level not whole", "upper,lower,w_kkms\n2.5,1,1\n", 2, "not a level number"},
      {"no line near", "freq_ghz,w_kkms\n100,1\n", 2, "within 0.5 MHz of 100 GHz (the nearest, \"1 - 0\""},
      {"no name at all", "label,freq_ghz,w_kkms\n,,1\n", 2, "names no line"},
      {"repeated line", "label,upper,lower,w_kkms\n1 - 0,,,1\n,2,1,2\n", 3, "measured already on line 2"},
      {"W not a number", "label,w_kkms\n1 - 0,1.5K\n", 2, "w_kkms \"1.5K\" is not a number"},
      {"W infinite", "label,w_kkms\n1 - 0,inf\n", 2, "is not a number"},
      {"sigma not a number", "label,w_kkms,sigma_kkms\n1 - 0,1,x\n", 2, "sigma_kkms \"x\" is not a number"},
      {"sigma zero", "label,w_kkms,sigma_kkms\n1 - 0,1,0\n", 2, "sigma_kkms 0 is not above 0"},
      {"sigma negative", "label,w_kkms,sigma_kkms\n1 - 0,1,-0.1\n", 2, "not above 0"},
      {"sigma missing on a later row", "label,w_kkms,sigma_kkms\n1 - 0,1,0.1\n2 - 1,1,\n", 3,
       "blank here but given on line 2"},
      {"sigma given on a later row", "label,w_kkms,sigma_kkms\n1 - 0,1,\n2 - 1,1,0.1\n", 3,
       "given here but blank on line 2"},
      {"W not above 0 without sigma", "label,w_kkms\n1 - 0,1\n2 - 1,-0.2\n", 3,
       "w_kkms -0.2 is not above 0 and has no sigma_kkms"},
      {"W negative zero without sigma", "label,w_kkms\n1 - 0,-0\n", 2, "w_kkms 0 is not above 0"},
      {"all rows blank", "label,w_kkms\n1 - 0,\n", 0, "no measured line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so no message or line number carries over from the one before.
    rotdiag::MeasuredFile out;
    molfile::ReadError err;
    EXPECT_FALSE(rotdiag::read_measured(c.text, model(), 0.5, out, err));
    EXPECT_EQ(err.line, c.line);
    EXPECT_NE(err.what.find(c.what), std::string::npos) << err.what;
  }
}

// A line whose A is 0 does not radiate: a W measured for it cannot be
// fitted, and the row is refused (not left to give a NaN slope).
TEST(MeasuredFile, ALineThatDoesNotRadiateIsRefused) {
  molfile::Model m = model();
  m.lines[1].a = 0.0;
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  EXPECT_FALSE(rotdiag::read_measured("label,w_kkms\n1 - 0,1\n2 - 1,2\n", m, 0.5, out, err));
  EXPECT_EQ(err.line, 3);
  EXPECT_EQ(err.what, "the line \"2 - 1\" has A = 0 in the molecule's file: it does not radiate");
}

// A catalogue's lines have no level numbers.
TEST(MeasuredFile, CatalogueLinesAreNotNamedByLevels) {
  molfile::Model m = model();
  m.kind = molfile::FileKind::catalogue;
  // With the model unchanged, levels 2 and 1 would name "1 - 0"; the refusal therefore comes from
  // the catalogue's kind and zeroed levels.
  for (molfile::ModelLine& l : m.lines) l.upper = l.lower = 0;
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  EXPECT_FALSE(rotdiag::read_measured("upper,lower,w_kkms\n2,1,1\n", m, 1.0, out, err));
  EXPECT_NE(err.what.find("no level numbers"), std::string::npos) << err.what;
}

}  // namespace
