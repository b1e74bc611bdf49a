// Partition-function tables in their three layouts, the tables refused,
// and Q(T) between and beyond the tabulated temperatures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue_fixture.hpp"
#include "molfile/partition_table.hpp"

namespace {

using molfile::PartitionTable;
using molfile::ReadError;
using molfile_test::catalogue_fixture;

// EXPECT_TRUE rather than ASSERT_TRUE, because a fatal gtest assertion cannot be used in a
// function that returns a value. After a failed read the caller therefore still gets a table and
// goes on to its own checks.
PartitionTable read_ok(const std::string& text, int tag) {
  PartitionTable t;
  ReadError err;
  EXPECT_TRUE(molfile::read_partition_table(text, tag, t, err)) << err.line << ": " << err.what;
  return t;
}

// Expected values are worked out with std::pow from the logarithms as written, because the tests
// compare Q with EXPECT_EQ and allow no rounding difference. Writing rounded decimals here instead
// would make those comparisons fail.
std::vector<double> powers_of_ten(const std::vector<double>& log_q) {
  std::vector<double> q;
  for (const double l : log_q) q.push_back(std::pow(10.0, l));
  return q;
}

// Each layout gives its row's temperatures ascending and Q = 10^(log Q as
// written), exactly; the species is found by the absolute value of the
// tag, and partition_at gives the tabulated Q at a tabulated T exactly.
TEST(PartitionTable, ThreeLayouts) {
  const std::string jpl = catalogue_fixture("jpl_catdir_rows.cat");
  const std::string cdms = catalogue_fixture("cdms_partfunc_rows.cat");
  // Ascending, though the rows themselves start with the value at 300 K, so the reader has to turn
  // the order round for temperatures and Q together.
  const std::vector<double> jpl_t = {9.375, 18.75, 37.5, 75, 150, 225, 300};
  const std::vector<double> cdms_t = {2.725, 5, 9.375, 18.75, 37.5, 75, 150, 225, 300, 500, 1000};
  // A missing cell takes its temperature with it: "---" at 150 K leaves {75, 300}, with both
  // vectors still the same length. The logarithm is decided for each header cell, so one row can
  // give 100.5 as it stands and 10^1.5 from 1.5. A plain table has no tags, and the tag asked for
  // plays no part in reading it.
  const struct {
    const char* what;
    std::string text;
    int tag;
    std::vector<double> t;
    std::vector<double> q;
    std::string source;
  } cases[] = {
      {"JPL species directory, CO", jpl, -28001, jpl_t,
       powers_of_ten({0.5733, 0.8526, 1.1429, 1.4386, 1.7370, 1.9123, 2.0369}),
       "JPL species directory (catdir.cat), tag 28001"},
      {"JPL, a row ending in a blank after the version", jpl, 18003, jpl_t,
       powers_of_ten({0.0994, 0.4819, 0.9335, 1.3649, 1.8040, 2.0645, 2.2507}),
       "JPL species directory (catdir.cat), tag 18003"},
      {"JPL, values touching", jpl, 76012, jpl_t,
       powers_of_ten({-4.0, -0.0891, 2.1448, 3.4826, 4.3511, 4.7292, 4.9583}),
       "JPL species directory (catdir.cat), tag 76012"},
      {"CDMS table, CO", cdms, 28503, cdms_t,
       powers_of_ten({0.1478, 0.3389, 0.5733, 0.8526, 1.1429, 1.4386, 1.737, 1.9123, 2.0369,
                      2.2584, 2.5595}),
       "CDMS partition-function table, tag 28503"},
      {"CDMS table, nan at 1000 K passed over", cdms, 44501,
       {2.725, 5, 9.375, 18.75, 37.5, 75, 150, 225, 300, 500},
       powers_of_ten({0.4286, 0.663, 0.92, 1.2119, 1.5084, 1.8072, 2.1071, 2.2831, 2.4088, 2.6411}),
       "CDMS partition-function table, tag 44501"},
      {"CDMS table, --- passed over",
       "| tag | lg(Q(300)) | lg(Q(150)) | lg(Q(75)) |\n| 5 | 2.0 | --- | 1.0 |\n", 5, {75, 300},
       powers_of_ten({1.0, 2.0}), "CDMS partition-function table, tag 5"},
      {"plain table, comments, blanks, CR LF", "# CO, T Q\r\n\r\n  9.375 3.7437\r\n18.75\t7.1220  # K\r\n300 108.87\r\n",
       0, {9.375, 18.75, 300}, {3.7437, 7.1220, 108.87}, "plain table of T and Q"},
      {"plain table, two rows, no line end", "150 54.7\n300 108.87", 28001, {150, 300}, {54.7, 108.87},
       "plain table of T and Q"},
      {"CDMS table whose header says Q(T), not its logarithm",
       "| tag | Q(300) | Q(150) | log(Q(75)) |\n| 5 | 100.5 | 50 | 1.5 |\n", 5, {75, 150, 300},
       {std::pow(10.0, 1.5), 50, 100.5}, "CDMS partition-function table, tag 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PartitionTable t = read_ok(c.text, c.tag);
    EXPECT_EQ(t.t_k, c.t);
    EXPECT_EQ(t.q, c.q);
    // The source names the tag without its sign: asking for -28001 reports tag 28001.
    EXPECT_EQ(t.source, c.source);
    for (std::size_t i = 0; i < t.t_k.size(); ++i) {
      const molfile::PartitionLookup at = molfile::partition_at(t, c.t[i]);
      EXPECT_EQ(at.q, c.q[i]);
      // The first and last temperatures count as inside the table, so outside is 0 at both ends.
      EXPECT_EQ(at.outside, 0);
    }
  }
}

// The species' name of its row, as the programs name a catalogue's
// species: the JPL name (columns 8-20) and the CDMS "molecule" cell,
// trimmed; none from a plain table or a CDMS table without the column.
TEST(PartitionTable, TheSpeciesNameOfItsRow) {
  const std::string jpl = catalogue_fixture("jpl_catdir_rows.cat");
  const std::string cdms = catalogue_fixture("cdms_partfunc_rows.cat");
  // The header words are not tied to one spelling: "Tag" with "Name" serves as well as "tag" with
  // "molecule". A missing name is no error, it leaves species empty.
  const struct {
    std::string text;
    int tag;
    std::string species;
  } cases[] = {
      {jpl, 28001, "CO"},
      {jpl, 27004, "C-13-N"},
      {cdms, 28503, "CO, v=0"},
      {cdms, -44501, "CS, v=0-4"},
      {"| Tag | Name | lg(Q(300)) | lg(Q(150)) |\n| 5 | X, v=1 | 2.0 | 1.5 |\n", 5, "X, v=1"},
      {"| tag | lg(Q(300)) | lg(Q(150)) |\n| 5 | 2.0 | 1.5 |\n", 5, ""},
      {"150 54.7\n300 108.87\n", 28001, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(read_ok(c.text, c.tag).species, c.species) << c.tag;
}

TEST(PartitionTable, Refused) {
  const std::string jpl = catalogue_fixture("jpl_catdir_rows.cat");
  const std::string cdms = catalogue_fixture("cdms_partfunc_rows.cat");
  // The layout goes by columns: seven values of 7 characters each, from 300 K in columns 27-33
  // down to 9.375 K in columns 69-75. Cutting the row at 68 characters therefore drops exactly the
  // last value, and substr(40) resumes at column 41, the value for 150 K. Changing the spacing
  // here shifts the columns quoted in the messages.
  const std::string co_row = " 28001 CO               91 2.0369 1.9123 1.7370 1.4386 1.1429 0.8526 0.5733 4*";
  const struct {
    const char* what;
    std::string text;
    int tag;
    int line;
    std::string message;
  } cases[] = {
      {"JPL, no row for the tag", jpl, 28503, 0,
       "no row for tag 28503 in this JPL species directory"},
      {"CDMS, no row for the tag", cdms, 28001, 0,
       "no row for tag 28001 in this CDMS partition-function table"},
      {"JPL, a misaligned row", jpl, 39002, 5,
       "Q of tag 39002 does not increase with T: log10 Q is 3.9193 at 75 K but 3.3703 at 150 K "
       "(is the row misaligned?)"},
      {"CDMS, a misaligned row", cdms, 33511, 3,
       "Q of tag 33511 does not increase with T: log10 Q is 3.6452 at 18.75 K but 3.4926 at 150 K "
       "(is the row misaligned?)"},
      {"JPL, a row cut short", co_row.substr(0, 68) + "\n", 28001, 1,
       "the row for tag 28001 has no value for 9.375 K (columns 69-75); it holds fewer values "
       "than its 7 temperatures"},
      {"JPL, a value that does not read", " 28001 CO               91 2.0369 1.91x3" + co_row.substr(40),
       28001, 1, "cannot read log10 Q at 225 K \"1.91x3\" (columns 34-40) of tag 28001 as a number"},
      {"JPL, two rows for the tag", co_row + "\n" + co_row + "\n", 28001, 2,
       "tag 28001 has a second row here (the first is on line 1)"},
      {"JPL, a Q too large to hold", " 28001 CO               91 999.99 1.9123 1.7370 1.4386 1.1429 0.8526 0.5733 4*",
       28001, 1, "log10 Q 999.99 at 300 K of tag 28001 gives a Q too large to hold"},
      {"JPL, a Q of 0", " 28001 CO               91 2.0369 1.9123 1.7370 1.4386 1.1429 0.8526 -999.9 4*",
       28001, 1, "log10 Q -999.9 at 9.375 K of tag 28001 gives a Q of 0"},
      {"CDMS, a row with fewer values than its temperatures",
       "| tag | lg(Q(300)) | lg(Q(150)) | lg(Q(75)) |\n| 5 | 2.0 | 1.5\n", 5, 2,
       "the row for tag 5 ends before its value for 75 K; it holds fewer values than the header's 3 "
       "temperatures"},
      {"CDMS, a row of missing values", "| tag | lg(Q(300)) |\n| 5 | nan |\n", 5, 2,
       "the row for tag 5 holds no value of Q"},
      {"CDMS, a header without temperatures", "| tag | molecule | Q |\n| 5 | X | 1 |\n", 5, 1,
       "the header row of this '|' table names no temperature (a cell such as lg(Q(300)))"},
      {"CDMS, a header without a tag column", "| lg(Q(300)) |\n| 1 |\n", 5, 1,
       "the header row of this '|' table names no \"tag\" column"},
      {"plain, a temperature not increasing", "# T Q\n10 3\n20 7\n20 8\n", 0, 4,
       "the temperature 20 K is not above 20 K of line 3; a plain table lists T increasing"},
      {"plain, temperatures descending", "300 108\n\n150 54\n", 0, 3,
       "the temperature 150 K is not above 300 K of line 1; a plain table lists T increasing"},
      {"plain, Q of 0", "10 3\n20 0\n", 0, 2, "Q \"0\" is not above 0"},
      {"plain, Q negative", "10 -3\n", 0, 1, "Q \"-3\" is not above 0"},
      {"plain, a temperature of 0", "0 1\n", 0, 1, "the temperature \"0\" is not above 0"},
      {"plain, Q falling", "10 3\n20 2.5\n", 0, 2,
       "Q 2.5 at 20 K is below 3 at 10 K; Q must not fall as T rises"},
      {"plain, one value", "10 3\n20\n", 0, 2,
       "a row of a plain partition table holds T and Q; this one holds one value"},
      {"plain, three values", "10 3 4\n", 0, 1,
       "a row of a plain partition table holds T and Q; this one holds more than two"},
      {"plain, a value that does not read", "10 3\n20 7,5\n", 0, 2,
       "cannot read Q \"7,5\" as a number"},
      {"plain, one row (Q could not follow T)", "# T Q\n300 108.87", 28001, 2,
       "a plain partition table needs at least two rows (T and Q), to follow Q with T; this one "
       "holds one"},
      {"CDMS, a header cell that is neither Q(T) nor lg(Q(T))",
       "| tag | lg(Q(300)) | ln(Q(150)) |\n| 5 | 2.0 | 1.5 |\n", 5, 1,
       "the header cell \"ln(Q(150))\" of this '|' table is neither Q(T) nor lg(Q(T)) (log10)"},
      {"plain, nothing but comments", "# T Q\n\n", 0, 0, "the partition table holds no row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PartitionTable t;
    // A marker to show that a refused read has not replaced the table, not even in part of its
    // description.
    t.source = "untouched";
    ReadError err;
    EXPECT_FALSE(molfile::read_partition_table(c.text, c.tag, t, err));
    EXPECT_EQ(err.line, c.line);
    EXPECT_EQ(err.what, c.message);
    EXPECT_EQ(t.source, "untouched");
  }
}

// Between tabulated temperatures Q follows a power law, so a table of a
// power law gives it back everywhere, beyond the table too (each segment
// its own exponent); outside says on which side T lies.
TEST(PartitionAt, PowerLawsBetweenAndBeyond) {
  // Filled by hand, without the reader, so the rows must be kept as the reader gives them:
  // temperatures ascending, and one Q for each.
  PartitionTable t;
  t.t_k = {10, 100, 1000};
  t.q = {std::pow(10.0, 1.5), std::pow(100.0, 1.5), std::pow(1000.0, 1.5)};
  const auto law = [](double temp) { return std::pow(temp, 1.5); };
  // The list includes each tabulated temperature, where two segments meet or the table ends, and
  // 1000.1 just past the end, where outside must change to 1 while Q carries on smoothly.
  const struct {
    double t;
    int outside;
  } cases[] = {{1, -1}, {2.725, -1}, {10, 0}, {31.6, 0}, {99.9, 0}, {100, 0},
               {500, 0}, {1000, 0}, {1000.1, 1}, {5000, 1}};
  for (const auto& c : cases) {
    const molfile::PartitionLookup at = molfile::partition_at(t, c.t);
    // The ratio is checked, not the difference, since Q runs from 1 at 1 K to about 350000 at 5000
    // K and one absolute tolerance could not suit both.
    EXPECT_NEAR(at.q / law(c.t), 1.0, 1e-13) << c.t;
    EXPECT_EQ(at.outside, c.outside) << c.t;
  }
  // Two exponents: Q ~ T below 100 K, ~ T^2 above.
  t.q = {10, 100, 10000};
  // Below the table the first segment's exponent, 1, carries on: 10 * (5/10) = 5.
  EXPECT_NEAR(molfile::partition_at(t, 5).q, 5.0, 1e-12);
  EXPECT_NEAR(molfile::partition_at(t, 50).q, 50.0, 1e-12);
  // Starts from the row at 100 K with exponent 2: 100 * (200/100)^2 = 400.
  EXPECT_NEAR(molfile::partition_at(t, 200).q, 400.0, 1e-10);
  // Beyond the table the last segment carries on: 10000 * (2000/1000)^2 = 40000. The tolerance
  // grows with Q and stays near 2e-13 of it.
  EXPECT_NEAR(molfile::partition_at(t, 2000).q, 40000.0, 1e-8);
  // A constant Q (one level) stays constant.
  t.q = {2, 2, 2};
  // Equal neighbours give an exponent of 0, and the result must be exactly 2, with no rounding
  // from the power law.
  EXPECT_EQ(molfile::partition_at(t, 3).q, 2.0);
  EXPECT_EQ(molfile::partition_at(t, 300).q, 2.0);
  // One row: that Q everywhere.
  PartitionTable one;
  // With a single row there is no segment to take an exponent from, yet outside must still tell
  // the side.
  one.t_k = {300};
  one.q = {108.87};
  EXPECT_EQ(molfile::partition_at(one, 20).q, 108.87);
  EXPECT_EQ(molfile::partition_at(one, 20).outside, -1);
  EXPECT_EQ(molfile::partition_at(one, 300).outside, 0);
  EXPECT_EQ(molfile::partition_at(one, 400).outside, 1);
  // No temperature above 0, no table: no Q.
  EXPECT_TRUE(std::isnan(molfile::partition_at(one, 0).q));
  // The answer is NaN, which compares unequal even to itself, so only isnan can check it.
  EXPECT_TRUE(std::isnan(molfile::partition_at(PartitionTable{}, 20).q));
}

// CO from the JPL species directory against the level sum of its rotor
// (B = 57635.968 MHz, D = 0.1835 MHz, J up to 60): within 0.45 % between
// 9.375 and 300 K (the widest step, 9.375 to 18.75 K, is the worst; the
// README gives the figures), within 0.05 % from 75 K; below the table the
// power law falls short (1.19 for 1.405 at 2.725 K).
TEST(PartitionAt, CarbonMonoxideAgainstItsLevelSum) {
  const PartitionTable t = read_ok(catalogue_fixture("jpl_catdir_rows.cat"), 28001);
  // The reference value: the sum over J of (2J+1) exp(-E/kT), with E = B x - D x^2 and x = J(J+1),
  // worked out independently of the table.
  const auto level_sum = [](double temp) {
    // h over k in CGS units, times 1e6 Hz per MHz: about 4.8e-5 K per MHz. The level J = 1, at 2B,
    // thus lies about 5.5 K above the ground.
    const double k_per_mhz = 6.62607015e-27 * 1e6 / 1.380649e-16;
    double q = 0;
    // Stopping at J = 60 costs nothing that matters here: that level lies near 10000 K, so even at
    // 300 K its term is below 1e-12.
    for (int j = 0; j <= 60; ++j) {
      const double x = j * (j + 1.0);
      q += (2 * j + 1) * std::exp(-(57635.968 * x - 0.1835 * x * x) * k_per_mhz / temp);
    }
    return q;
  };
  double worst = 0, worst_from_75 = 0;
  // Equal steps in log T, about 0.1 % each, sample every interval of the table evenly although
  // each covers a different span in kelvin.
  for (double lt = std::log(9.375); lt <= std::log(300.0); lt += 0.001) {
    const double temp = std::exp(lt);
    const double rel = std::fabs(molfile::partition_at(t, temp).q / level_sum(temp) - 1);
    worst = std::max(worst, rel);
    if (temp >= 75) worst_from_75 = std::max(worst_from_75, rel);
  }
  // Together with the next check this holds the worst error between 0.40 and 0.45 %. A better
  // interpolation would fail too, a sign that the stated figure has to change with it.
  EXPECT_LT(worst, 4.5e-3);
  EXPECT_GT(worst, 4.0e-3);  // the figure the README states
  EXPECT_LT(worst_from_75, 5e-4);
  const molfile::PartitionLookup cold = molfile::partition_at(t, 2.725);
  EXPECT_EQ(cold.outside, -1);
  // The exponent of the first segment is (0.8526 - 0.5733) / log10(2), about 0.928, so Q is 3.744
  // * (2.725/9.375)^0.928, about 1.19.
  EXPECT_NEAR(cold.q, 1.19, 0.005);
  // Here J = 0 gives 1, J = 1 about 0.394 and J = 2 about 0.011. The sum can never drop below the
  // 1 of its ground level, a floor the power law does not have.
  EXPECT_NEAR(level_sum(2.725), 1.405, 0.001);
}

}  // namespace
