// The measured-lines file read by the one CSV rule the programs share
// (cmdline/csv_reader.hpp): a UTF-8 byte-order mark before the header, a
// '#' comment anywhere, NaN (in any case) as a blank value.
#include <gtest/gtest.h>

#include <string>

#include "rotdiag/measured_file.hpp"

namespace {

molfile::Model two_lines() {
  molfile::Model m;
  const char* labels[] = {"1 - 0", "2 - 1"};
  for (int i = 0; i < 2; ++i) {
    molfile::ModelLine l;
    l.freq_hz = 115.2712018e9 * (i + 1);
    l.label = labels[i];
    l.upper = i + 2;
    l.lower = i + 1;
    l.eu_k = 5.5 * (i + 1) * (i + 2) / 2.0;
    l.gu = 2.0 * i + 3.0;
    l.a = 1e-7 * (i + 1);
    m.lines.push_back(l);
  }
  return m;
}

TEST(MeasuredFileCsvRule, ByteOrderMarkCommentsAndNaN) {
  const struct {
    const char* name;
    std::string text;
    std::size_t lines;  // measured
    std::size_t notes;  // rows passed over
    bool with_sigma;
  } cases[] = {
      {"plain", "label,w_kkms,sigma_kkms\n1 - 0,1,0.1\n2 - 1,2,0.2\n", 2, 0, true},
      {"byte-order mark", "\xEF\xBB\xBFlabel,w_kkms,sigma_kkms\n1 - 0,1,0.1\n2 - 1,2,0.2\n", 2, 0,
       true},
      {"byte-order mark, then a comment",
       "\xEF\xBB\xBF# measured\nlabel,w_kkms\n1 - 0,1\n2 - 1,2\n", 2, 0, false},
      {"W NaN is blank", "label,w_kkms\n1 - 0,1\n2 - 1,NaN\n", 1, 1, false},
      {"W nan is blank", "label,w_kkms\n1 - 0,nan\n2 - 1,2\n", 1, 1, false},
      {"W quoted NAN is blank", "label,w_kkms\n1 - 0,\"NAN\"\n2 - 1,2\n", 1, 1, false},
      {"sigma NaN on every row is no sigma", "label,w_kkms,sigma_kkms\n1 - 0,1,NaN\n2 - 1,2,nan\n",
       2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rotdiag::MeasuredFile out;
    molfile::ReadError err;
    ASSERT_TRUE(rotdiag::read_measured(c.text, two_lines(), 0.5, out, err))
        << "line " << err.line << ": " << err.what;
    EXPECT_EQ(out.lines.size(), c.lines);
    EXPECT_EQ(out.notes.size(), c.notes);
    EXPECT_EQ(out.with_sigma, c.with_sigma);
    for (const auto& note : out.notes)
      EXPECT_NE(note.what.find("w_kkms is blank"), std::string::npos) << note.what;
  }
  // A byte-order mark anywhere but at the start of the file is text.
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  EXPECT_FALSE(rotdiag::read_measured("label,w_kkms\n\xEF\xBB\xBF" "1 - 0,1\n", two_lines(), 0.5,
                                      out, err));
  EXPECT_EQ(err.line, 2);
}

}  // namespace
