// molconv then linepop on the hand-made fixture: the partition function is
// the sum over the LAMDA levels, the frequencies are c times the
// differences of the level energies in cm^-1, the column densities per
// unit intensity follow from the LAMDA A values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "molconv_run.hpp"
#include "support/process.hpp"

namespace {

using molconv_test::copy_fixture;
using molconv_test::run_molconv;
using testsupport::read_file;
using testsupport::TempDir;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(MolconvToLinepop, PartitionFunctionFrequenciesAndColumnDensities) {
  TempDir dir;
  copy_fixture(dir.path());
  ASSERT_EQ(run_molconv(dir.path(), {"xy.lamda", "xy.dat"}).status, 0);

  // Levels 0, 10, 30, 60 cm^-1 with weights 1, 3, 5, 7; hc/k =
  // 1.438768726464184 K cm, so E = 0, 14.38768726464184,
  // 43.16306179392552, 86.32612358785104 K and
  // Q(T) = 1 + 3 exp(-14.3877/T) + 5 exp(-43.1631/T) + 7 exp(-86.3261/T).
  struct Case {
    const char* tx;
    double q;
  };
  const Case cases[] = {{"10", 1.7796518821781069}, {"75", 8.502632843843985}, {"300", 13.439114297000266}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tx);
    const auto r = testsupport::run_process(LINEPOP_PATH, std::string("xy.dat\n") + c.tx + "\nreport.txt\n",
                                            dir.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> report = lines_of(read_file(dir / "report.txt"));
    ASSERT_EQ(report.size(), 11u);
    const std::string q_head = "  Partition function = ";
    ASSERT_TRUE(report[3].starts_with(q_head)) << report[3];
    const double q = std::strtod(report[3].c_str() + q_head.size(), nullptr);
    EXPECT_NEAR(q, c.q, 1e-14 * c.q);

    // Columns 1-21 (frequency in GHz = 29.979246592 GHz cm times
    // 10, 20, 30 and 30 cm^-1; degeneracy; upper energy), 23-33 (column
    // density per unit intensity, 8 pi k nu^2 / (h c^3 A) in cm^-2 per
    // K km/s) and 67-83 (the labels as the LAMDA file gives them).
    const char* rows[][3] = {
        {"   299.79  3.   14.39", "0.8734E+13", "J=1     -J=0     "},
        {"   599.58  5.   43.16", "0.4658E+13", "J=2     -J=1     "},
        {"   899.38  7.   86.33", "0.3144E+13", "J=3, a l-J=2     "},
        {"   899.38  5.   43.16", "0.1572E+19", "J=2     -J=0     "},
    };
    for (std::size_t j = 0; j < 4; ++j) {
      const std::string& row = report[7 + j];
      ASSERT_EQ(row.size(), 83u) << row;
      EXPECT_EQ(row.substr(0, 21), rows[j][0]);
      EXPECT_EQ(row.substr(22, 11), std::string(" ") + rows[j][1]);
      EXPECT_EQ(row.substr(66), rows[j][2]);
    }
  }
}

}  // namespace
