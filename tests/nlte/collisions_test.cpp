// The collision part of a LAMDA file: what is read, and every fault
// refused with its line.
#include <gtest/gtest.h>

#include <string>

#include "molfile/lamda.hpp"
#include "nlte_fixtures.hpp"

namespace {

using nlte_test::rotor;

// Only the first match is changed, so a pattern must be long enough to meet the intended place
// first: "!NUMBER OF COLL TRANS\n3\n" takes in the count to pass over para-H2's block, which
// announces 6.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns a string. A pattern that is not found fails the test, and the text goes back
  // unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CollisionPart, ReadsPartnersTemperaturesAndRates) {
  molfile::Molecule mol;
  molfile::ReadError err;
  ASSERT_TRUE(molfile::read_lamda_with_collisions(rotor, mol, err)) << err.line << err.what;
  // ASSERT here and for the transitions, since the indexing that follows would run past the end of
  // a shorter vector.
  ASSERT_EQ(mol.partners.size(), 2u);
  const molfile::CollisionPartner& para = mol.partners[0];
  EXPECT_EQ(para.id, 2);
  EXPECT_EQ(para.description, "XY-pH2");  // the inline comment is not part of it
  EXPECT_EQ(para.line, 21);
  EXPECT_EQ(para.temperatures, (std::vector<double>{10.0, 20.0, 40.0}));
  ASSERT_EQ(para.transitions.size(), 6u);
  EXPECT_EQ(para.transitions[1].upper, 3);
  EXPECT_EQ(para.transitions[1].lower, 1);
  EXPECT_EQ(para.transitions[1].line, 28);
  EXPECT_EQ(para.rate(0, 2), 4.0e-11);
  EXPECT_EQ(para.rate(1, 1), 6.0e-12);
  const molfile::CollisionPartner& ortho = mol.partners[1];
  EXPECT_EQ(ortho.id, 3);
  EXPECT_EQ(ortho.temperatures, (std::vector<double>{10.0, 40.0}));
  EXPECT_EQ(ortho.rate(2, 1), 5.0e-11);
  EXPECT_EQ(molfile::partner_name(ortho.id), "oH2");
}

// The reader of the lines alone is not changed by the collision part, and
// a file that ends after its radiative transitions has no partners.
TEST(CollisionPart, LinesAloneAndFilesWithoutRates) {
  molfile::Molecule mol;
  molfile::ReadError err;
  ASSERT_TRUE(molfile::read_lamda(replaced(rotor, "6 4 3 2.0e-11", "6 4 3 -2.0e-11"), mol, err));
  EXPECT_TRUE(mol.partners.empty());
  // The cut falls just before the partners' heading, so the text ends with the newline of its
  // third radiative transition.
  const std::string lines_only = rotor.substr(0, rotor.find("!NUMBER OF COLL PARTNERS"));
  // mol has already been through the read above, so the count of 3 lines also requires that a
  // second read does not add to the first.
  ASSERT_TRUE(molfile::read_lamda_with_collisions(lines_only, mol, err)) << err.what;
  EXPECT_TRUE(mol.partners.empty());
  EXPECT_EQ(mol.lines.size(), 3u);
}

TEST(CollisionPart, FaultsAreRefusedWithTheirLine) {
  const struct {
    const char* from;
    const char* to;
    // No replacement adds or removes a newline, so these are also the line numbers of the
    // unchanged rotor.
    int line;
    // A part of the message, not the whole. The value counts include the three leading integers: a
    // rate line with two rates holds 5 values, one with four holds 7, and three temperatures need
    // 6.
    const char* said;
  } cases[] = {
      {"2 XY-pH2", "8 XY-pH2", 21, "LAMDA numbers partners 1 to 7"},
      {"2 XY-pH2", "0 XY-pH2", 21, "partners 1 to 7"},
      {"3 XY-oH2", "2 XY-oH2", 34, "is given twice: first at line 21"},
      {"2 XY-pH2", "X XY-pH2", 21, "cannot read \"X\" as the number of collision partner 1 of 2"},
      {" 10.0 20.0 40.0", " 10.0 40.0 20.0", 26, "does not lie above the one before it"},
      {" 10.0 20.0 40.0", " 10.0 10.0 40.0", 26, "does not lie above"},
      {" 10.0 20.0 40.0", " 0.0 20.0 40.0", 26, "temperature 1 of para-H2 is 0 K; it must be above 0"},
      {" 10.0 20.0 40.0", " -5 20.0 40.0", 26, "it must be above 0"},
      {" 10.0 20.0 40.0", " 10.0 20.0", 26, "holds 2 values where 3 temperatures are announced"},
      {"2 3 1 5.0e-12", "2 3 1 -5.0e-12", 28, "rate 1 of collisional transition 2 of para-H2 is negative"},
      {"2 3 1 5.0e-12", "2 3 1 five", 28, "cannot read \"five\" as rate 1"},
      {"2 3 1 5.0e-12", "2 3 1 nan", 28, "cannot read \"nan\""},
      {"2 3 1 5.0e-12", "2 5 1 5.0e-12", 28, "the upper level of collisional transition 2 of para-H2 is 5, not a level (1 to 4)"},
      {"2 3 1 5.0e-12", "2 3 0 5.0e-12", 28, "is 0, not a level"},
      {"2 3 1 5.0e-12", "2 3 3 5.0e-12", 28, "are the same level, 3"},
      {"2 3 1 5.0e-12", "2 2 1 5.0e-12", 28, "repeats the levels of the one at line 27"},
      {"2 3 1 5.0e-12", "2 1 2 5.0e-12", 28, "repeats the levels of the one at line 27"},
      {"2 3 1 5.0e-12", "3 3 1 5.0e-12", 28, "collisional transition number 3 of para-H2 where 2 was expected"},
      {"2 3 1 5.0e-12 6.0e-12 7.0e-12", "2 3 1 5.0e-12 6.0e-12", 28, "holds 5 values where"},
      {"2 3 1 5.0e-12 6.0e-12 7.0e-12", "2 3 1 5.0e-12 6.0e-12 7.0e-12 8.0e-12", 28, "holds 7 values"},
      // Counts that the lines do not bear out.
      {"!NUMBER OF COLL TRANS\n6\n", "!NUMBER OF COLL TRANS\n7\n", 34, "holds 2 values"},
      {"!NUMBER OF COLL TRANS\n6\n", "!NUMBER OF COLL TRANS\n5\n", 32, "more rate lines than the 5 collisional transitions that para-H2 announces"},
      {"!NUMBER OF COLL TRANS\n3\n", "!NUMBER OF COLL TRANS\n2\n", 42, "more rate lines than the 2"},
      {"!NUMBER OF COLL PARTNERS\n2\n", "!NUMBER OF COLL PARTNERS\n3\n", 44, "the file ends before collision partner 3 of 3"},
      {"!NUMBER OF COLL PARTNERS\n2\n", "!NUMBER OF COLL PARTNERS\n-1\n", 19, "cannot be negative"},
      {"!NUMBER OF COLL PARTNERS\n2\n", "!NUMBER OF COLL PARTNERS\n2 3\n", 19, "alone on its line, found 2 values"},
      {"!NUMBER OF COLL TEMPS\n3\n", "!NUMBER OF COLL TEMPS\n0\n", 25, "at least 1 is needed"},
      {"!NUMBER OF COLL TEMPS\n3\n", "!NUMBER OF COLL TEMPS\n2000000000\n", 26, "holds 3 values where 2000000000"},
  };
  for (const auto& c : cases) {
    // New for each case, so that neither partners nor an error left by one case can satisfy the
    // checks of the next.
    molfile::Molecule mol;
    molfile::ReadError err;
    EXPECT_FALSE(molfile::read_lamda_with_collisions(replaced(rotor, c.from, c.to), mol, err))
        << c.to;
    EXPECT_EQ(err.line, c.line) << c.to << ": " << err.what;
    EXPECT_NE(err.what.find(c.said), std::string::npos) << c.to << ": " << err.what;
    EXPECT_TRUE(mol.partners.empty());
  }
}

}  // namespace
