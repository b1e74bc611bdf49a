// The catalogue card reader: fields by column (touching ones included),
// letter codes, the layouts of real files, and the cards it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_fixture.hpp"
#include "molfile/catalogue.hpp"
#include "molfile/letter_code.hpp"

namespace {

using molfile::Catalogue;
using molfile::CatalogueCard;
using molfile::NumberError;
using molfile::ReadError;
using molfile_test::catalogue_fixture;
using molfile_test::co_card;
using molfile_test::with_columns;

// Reads text that must be accepted. ASSERT_TRUE cannot be used in a function that returns a value,
// so after a failure the test goes on with whatever the reader left in cat; check the card count
// with ASSERT before indexing. Warnings are not collected here: a test that cares about them calls
// read_catalogue itself with the fourth argument.
Catalogue read_ok(const std::string& text) {
  Catalogue cat;
  ReadError err;
  EXPECT_TRUE(molfile::read_catalogue(text, cat, err)) << err.line << ": " << err.what;
  return cat;
}

// A capital stands for the leading digits 10 to 35, so A23 is 10 * 100 + 23 = 1023 and Z9 is 35 *
// 10 + 9 = 359. A small letter stands for 1 to 26 and makes the whole value negative: a23 is -(1 *
// 100 + 23) = -123 and z9 is -(26 * 10 + 9) = -269. At least one digit must follow the letter, and
// nothing but digits. Z99999999 would be 3599999999, beyond a 32-bit int.
TEST(CatalogueLetterCodes, LeadingDigitsAsLetters) {
  const struct {
    const char* text;
    NumberError error;
    int value;
  } cases[] = {
      {"A0", NumberError::none, 100},   {"Z9", NumberError::none, 359},
      {"A23", NumberError::none, 1023}, {"Z99", NumberError::none, 3599},
      {"B5", NumberError::none, 115},   {"a0", NumberError::none, -10},
      {"a9", NumberError::none, -19},   {"b0", NumberError::none, -20},
      {"z9", NumberError::none, -269},  {"a23", NumberError::none, -123},
      {"-9", NumberError::none, -9},    {"12", NumberError::none, 12},
      {"+5", NumberError::none, 5},     {"0", NumberError::none, 0},
      {"A", NumberError::syntax, 0},    {"A-1", NumberError::syntax, 0},
      {"AB", NumberError::syntax, 0},   {"1A", NumberError::syntax, 0},
      {"A 1", NumberError::syntax, 0},  {"", NumberError::syntax, 0},
      {"*1", NumberError::syntax, 0},   {"Z99999999", NumberError::out_of_range, 0},
      {"A1234567890", NumberError::out_of_range, 0},
  };
  for (const auto& c : cases) {
    // No row expects -999, so finding it afterwards shows that a failed parse left the output
    // variable untouched. The value column of the failing rows is not used.
    int v = -999;
    EXPECT_EQ(molfile::parse_letter_coded(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == NumberError::none ? c.value : -999) << c.text;
  }
}

// Letter codes where the catalogues use them: GUP of 1000 and above, and
// quantum numbers of 100 and above or below -9, fields touching.
TEST(CatalogueLetterCodes, InTheCard) {
  // The second argument of with_columns is the card column, counted from 1, where the new text
  // starts. The tests build their variants by overwriting fields of the one good CO card this way.
  std::string card = with_columns(co_card, 42, "A23");        // GUP 1023
  card = with_columns(card, 52, "1303");                      // three quantum numbers
  // Each state has six fields of two columns, the upper from column 56 and the lower from column
  // 68. QNFMT 1303 ends in 3, so the first three of each are used: A0, a0, Z9 are 100, -10, 359
  // and b0, 9, -9 are -20, 9, -9.
  card = with_columns(card, 56, "A0a0Z9      b0 9-9      ");  // QN' and QN"
  const Catalogue cat = read_ok(card + "\n");
  ASSERT_EQ(cat.cards.size(), 1u);
  EXPECT_EQ(cat.cards[0].gup, 1023);
  EXPECT_EQ(cat.cards[0].label, "100,-10,359 - -20,9,-9");
}

// Cards one after another whose fields take each width and form, and
// whose DR, TAG and QNFMT change from card to card and back (laboratory
// lines between the others, another count of quantum numbers): each card
// reads as it would alone.
TEST(CatalogueCards, EachCardReadAsAlone) {
  // The rows go into one text and are read in one call, so that anything the reader carried over
  // from the card before would show. QNFMT goes from 101 to 1404 to 1406 and back to 101, and the
  // TAG changes sign while naming the same species, as one file must.
  const struct {
    // The columns: FREQ 1-13, ERR 14-21, LGINT 22-29, DR 30-31, ELO 32-41,
    // GUP 42-44, TAG 45-51, QNFMT 52-55, quantum numbers 56-80.
    const char* columns[9];
    double freq_mhz, err_mhz, lgint, elo_cm;
    int dr, gup, tag, qnfmt;
    const char* label;
  } cases[] = {
      {{"       1.2345", "  0.0001", "-10.6817", " 3", "    0.0000", "  1", "  28001", " 101",
       " 1           0           "}, 1.2345, 0.0001, -10.6817, 0.0, 3, 1, 28001, 101, "1 - 0"},
      {{"      12.3456", "   .0005", " -9.9842", " 3", "    9.7413", " 15", " -28001", " 101",
       " 2           1           "}, 12.3456, 0.0005, -9.9842, 9.7413, 3, 15, -28001, 101, "2 - 1"},
      {{"    1234.5678", "  1.0000", "  -.5000", " 3", "   98.7654", "123", "  28001", " 101",
       "12          11           "}, 1234.5678, 1.0, -0.5, 98.7654, 3, 123, 28001, 101, "12 - 11"},
      {{"   12345.6789", " 12.3456", "  0.0000", " 2", " 1234.5678", "A23", "  28001", "1404",
       " 5 1 4 0     4 1 3 0     "}, 12345.6789, 12.3456, 0.0, 1234.5678, 2, 1023, 28001, 1404,
       "5,1,4,0 - 4,1,3,0"},
      {{"  123456.7891", "   .0050", "-12.3456", " 2", "12345.6789", " 99", " -28001", "1404",
       "A0 9B1 0    99 8A0 0     "}, 123456.7891, 0.005, -12.3456, 12345.6789, 2, 99, -28001, 1404,
       "100,9,111,0 - 99,8,100,0"},
      {{"12345678.1234", "  0.0001", " -1.0000", " 2", "    1.0000", "  7", "  28001", "1406",
       " 1 2 3 4 5 6 0 1 2 3 4 5 "}, 12345678.1234, 0.0001, -1.0, 1.0, 2, 7, 28001, 1406,
       "1,2,3,4,5,6 - 0,1,2,3,4,5"},
      {{"  123456.7892", "  0.0001", " -1.0000", " 3", "    1.0000", "  7", "  28001", "1406",
       "-1-9 3a0 512 0 1 2 3 4 5 "}, 123456.7892, 0.0001, -1.0, 1.0, 3, 7, 28001, 1406,
       "-1,-9,3,-10,5,12 - 0,1,2,3,4,5"},
      {{"  123456.7893", "  0.0001", " -1.0000", " 3", "    1.0000", "  7", " -28001", " 101",
       " 3           2           "}, 123456.7893, 0.0001, -1.0, 1.0, 3, 7, -28001, 101, "3 - 2"},
  };
  std::string text;
  for (const auto& c : cases) {
    // The nine fields have widths 13, 8, 8, 2, 10, 3, 7, 4 and 25, together 80. No blank is added
    // between them, so a field typed one character short would shift those after it into the wrong
    // columns.
    for (const char* field : c.columns) text += field;
    text += "\n";
  }
  const Catalogue cat = read_ok(text);
  ASSERT_EQ(cat.cards.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const CatalogueCard& card = cat.cards[i];
    SCOPED_TRACE(c.columns[0]);
    // The numbers are compared exactly, not within a tolerance: the reader must give the same
    // double as the compiler does for the same decimal literal.
    EXPECT_EQ(card.freq_mhz, c.freq_mhz);
    EXPECT_EQ(card.err_mhz, c.err_mhz);
    EXPECT_EQ(card.lgint, c.lgint);
    EXPECT_EQ(card.elo_cm, c.elo_cm);
    EXPECT_EQ(card.dr, c.dr);
    EXPECT_EQ(card.gup, c.gup);
    // A card keeps the sign of its TAG, while Catalogue::tag holds the species number without it.
    EXPECT_EQ(card.tag, c.tag);
    EXPECT_EQ(card.qnfmt, c.qnfmt);
    // Every FREQ in the table is written with four digits after the point.
    EXPECT_EQ(card.freq_decimals, 4);
    EXPECT_EQ(card.label, c.label);
    EXPECT_EQ(card.line, static_cast<int>(i) + 1);
  }
}

// The H2O cards: FREQ, ERR and LGINT touching ("2.8510-18.6204"), GUP
// touching TAG ("7210.5493141"), TAG touching QNFMT and the quantum
// numbers ("180031404221013 0"), the last card without a line end.
TEST(CatalogueCards, JplWaterWithTouchingFields) {
  const Catalogue cat = read_ok(catalogue_fixture("h2o_18003_cards.cat"));
  // The cards carry both 18003 and -18003; the tag of the catalogue is the positive number for
  // either.
  EXPECT_EQ(cat.tag, 18003);
  const struct {
    double freq_mhz, err_mhz, lgint, elo_cm;
    int gup, tag;
    const char* label;
  } expected[] = {
      {8006.5805, 2.8510, -18.6204, 6219.6192, 45, 18003, "22,4,18,0 - 21,7,15,0"},
      {22235.0798, 0.0001, -5.8825, 446.5107, 39, -18003, "6,1,6,0 - 5,2,3,0"},
      {27206.4582, 6.3643, -19.1265, 7210.5493, 141, 18003, "23,6,17,0 - 24,5,20,0"},
      {373514.7088, 6.1926, -17.5865, 7386.7750, 135, 18003, "22,10,13,0 - 23,7,16,0"},
      {556935.9877, 0.0003, -0.8189, 23.7944, 9, -18003, "1,1,0,0 - 1,0,1,0"},
      {826549.8880, 0.2000, -9.9788, 4174.2875, 111, -18003, "18,4,15,0 - 17,5,12,0"},
  };
  ASSERT_EQ(cat.cards.size(), std::size(expected));
  for (std::size_t i = 0; i < cat.cards.size(); ++i) {
    const CatalogueCard& c = cat.cards[i];
    const auto& e = expected[i];
    SCOPED_TRACE(e.label);
    EXPECT_EQ(c.freq_mhz, e.freq_mhz);
    EXPECT_EQ(c.err_mhz, e.err_mhz);
    EXPECT_FALSE(c.freq_in_wavenumbers);
    EXPECT_EQ(c.lgint, e.lgint);
    EXPECT_EQ(c.dr, 3);
    EXPECT_EQ(c.elo_cm, e.elo_cm);
    EXPECT_EQ(c.gup, e.gup);
    EXPECT_EQ(c.tag, e.tag);
    // The last digit, 4, is the count of quantum numbers per state, hence the four values on
    // either side of each label.
    EXPECT_EQ(c.qnfmt, 1404);
    EXPECT_EQ(c.label, e.label);
    EXPECT_EQ(c.line, static_cast<int>(i) + 1);
  }
}

// A card in cm^-1 (ERR < 0): FREQ and ERR times c in MHz per cm^-1.
TEST(CatalogueCards, FrequencyInWavenumbers) {
  // FREQ becomes 100 cm^-1, and the minus sign of ERR in the next step says so. The expected
  // results are 100 * 29979.2458 = 2997924.58 MHz and 0.001 * 29979.2458 = 29.9792458 MHz, the
  // uncertainty coming out positive.
  std::string card = with_columns(co_card, 1, "     100.0000");
  card = with_columns(card, 14, " -0.0010");
  const Catalogue cat = read_ok(card);
  ASSERT_EQ(cat.cards.size(), 1u);
  EXPECT_TRUE(cat.cards[0].freq_in_wavenumbers);
  EXPECT_EQ(cat.cards[0].freq_mhz, 100.0 * 29979.2458);
  EXPECT_EQ(cat.cards[0].err_mhz, 0.001 * 29979.2458);
  // The sign is the flag, also on an uncertainty of 0: "-0.0000".
  const Catalogue zero = read_ok(with_columns(card, 14, " -0.0000"));
  // A reader that tested ERR < 0 after conversion would miss this case, because -0.0 is not below
  // 0, and would take 100 cm^-1 for 100 MHz.
  EXPECT_TRUE(zero.cards[0].freq_in_wavenumbers);
  EXPECT_EQ(zero.cards[0].freq_mhz, 100.0 * 29979.2458);
  EXPECT_EQ(zero.cards[0].err_mhz, 0.0);
  // The comparison above cannot tell -0.0 from 0.0, since they are equal, so the sign bit is
  // looked at on its own.
  EXPECT_FALSE(std::signbit(zero.cards[0].err_mhz));
}

// The forms real files take all read as the same cards: CR LF, no line
// end after the last card, blanks after column 80, cards cut after their
// last non-blank column (their blank fields read as 0), blank lines
// before, between and after the cards.
TEST(CatalogueCards, LayoutsOfRealFiles) {
  const std::string one = co_card;
  const std::string two = "  230538.0000   .0005 -4.1197 2    3.8450  5 -28001 101 2           1           ";
  // What is cut off is blank, so nothing is lost: this card must read just like the full one.
  const std::string cut_one = one.substr(0, 69);  // through the lower state's J
  // This cut also loses the lower state's J in columns 68-69. The table below puts it back before
  // comparing; the block after the loop reads the card without it.
  const std::string cut_two = two.substr(0, 57);  // through the upper state's J
  // The reference for the comparisons below: both cards at full width with plain line ends.
  const Catalogue plain = read_ok(one + "\n" + two + "\n");
  ASSERT_EQ(plain.cards.size(), 2u);
  EXPECT_EQ(plain.cards[1].label, "2 - 1");

  const struct {
    const char* what;
    std::string text;
    int second_line;
  } cases[] = {
      {"CR LF", one + "\r\n" + two + "\r\n", 2},
      {"no final line end", one + "\n" + two, 2},
      {"no final line end after CR", one + "\r\n" + two + "\r", 2},
      {"blanks after column 80", one + "      \n" + two + "   \t \n", 2},
      {"text after column 80", one + "CO\n" + two + " CO, v=0\n", 2},
      {"cards cut short", cut_one + "\n" + with_columns(cut_two, 68, " 1") + "\n", 2},
      {"blank lines", "\n   \n" + one + "\n\n \t\r\n" + two + "\n\n\n", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Catalogue cat = read_ok(c.text);
    ASSERT_EQ(cat.cards.size(), 2u);
    EXPECT_EQ(cat.tag, 28001);
    EXPECT_EQ(cat.cards[1].line, c.second_line);
    for (std::size_t i = 0; i < 2; ++i) {
      const CatalogueCard& a = cat.cards[i];
      // Field by field, the card must equal the reference. The line number is left out because it
      // depends on the layout; it is checked against second_line above.
      const CatalogueCard& b = plain.cards[i];
      EXPECT_EQ(a.freq_mhz, b.freq_mhz);
      EXPECT_EQ(a.err_mhz, b.err_mhz);
      EXPECT_EQ(a.lgint, b.lgint);
      EXPECT_EQ(a.dr, b.dr);
      EXPECT_EQ(a.elo_cm, b.elo_cm);
      EXPECT_EQ(a.gup, b.gup);
      EXPECT_EQ(a.tag, b.tag);
      EXPECT_EQ(a.qnfmt, b.qnfmt);
      EXPECT_EQ(a.label, b.label);
    }
  }
  // A card cut inside its lower state's quantum numbers: the blank field
  // is left blank (not 0), with a warning.
  {
    Catalogue cat;
    ReadError err;
    molfile::ReadWarnings warnings;
    ASSERT_TRUE(molfile::read_catalogue(cut_two, cat, err, &warnings));
    EXPECT_EQ(cat.cards[0].label, "2 - ");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].line, 1);
  }
  // A blank ERR is 0 MHz, a blank DR 0.
  const Catalogue blank = read_ok(with_columns(with_columns(co_card, 14, "        "), 30, "  "));
  // ERR and DR may be blank, whereas the cases in Refused show that a blank FREQ, LGINT, ELO, GUP
  // or QNFMT is an error. A blank ERR has no minus sign, so FREQ stays in MHz.
  EXPECT_EQ(blank.cards[0].err_mhz, 0.0);
  EXPECT_EQ(blank.cards[0].dr, 0);
  EXPECT_FALSE(blank.cards[0].freq_in_wavenumbers);
}

TEST(CatalogueCards, Refused) {
  // The same card at another frequency, so that it can follow co_card without being refused as a
  // repeat.
  const std::string second = with_columns(co_card, 1, "  230538.0000");
  const struct {
    const char* what;
    std::string text;
    // Counted from 1 with blank lines included; 0 where the fault is the whole file's, as when it
    // holds no card.
    int line;
    // The message quotes the field as it stands in the card, blanks included, with a tab shown as
    // \x09, and names its columns. Some rows need working out: b23 is -(2 * 100 + 23) = -223, so
    // GUP is not above 0, and 1.0e305 cm^-1 fits a double but its value in MHz, about 3e309, does
    // not.
    std::string message;
  } cases[] = {
      {"FREQ not a number", with_columns(co_card, 1, "  1152x1.2018"), 1,
       "cannot read FREQ \"  1152x1.2018\" (columns 1-13) as a number"},
      {"FREQ blank", with_columns(co_card, 1, "             "), 1, "FREQ (columns 1-13) is blank"},
      {"FREQ zero", with_columns(co_card, 1, "       0.0000"), 1,
       "FREQ \"       0.0000\" (columns 1-13) is not above 0"},
      {"FREQ negative", with_columns(co_card, 1, "    -115.2018"), 1,
       "FREQ \"    -115.2018\" (columns 1-13) is not above 0"},
      {"FREQ beyond a double", with_columns(co_card, 1, "        1e999"), 1,
       "FREQ \"        1e999\" (columns 1-13) is out of range"},
      {"FREQ in cm^-1 beyond a double in MHz",
       with_columns(with_columns(co_card, 1, "      1.0e305"), 14, "  -.0005"), 1,
       "FREQ \"      1.0e305\" (columns 1-13) in cm^-1 is too large for MHz"},
      {"ERR not a number", with_columns(co_card, 14, "   .00O5"), 1,
       "cannot read ERR \"   .00O5\" (columns 14-21) as a number"},
      {"LGINT not a number", with_columns(co_card, 22, " -5.01-5"), 1,
       "cannot read LGINT \" -5.01-5\" (columns 22-29) as a number"},
      {"LGINT blank", with_columns(co_card, 22, "        "), 1, "LGINT (columns 22-29) is blank"},
      {"DR not a number", with_columns(co_card, 30, " x"), 1,
       "cannot read DR \" x\" (columns 30-31) as a whole number"},
      {"ELO blank", with_columns(co_card, 32, "          "), 1, "ELO (columns 32-41) is blank"},
      {"ELO with a tab", with_columns(co_card, 32, "\t    .0000"), 1,
       "cannot read ELO \"\\x09    .0000\" (columns 32-41) as a number"},
      {"GUP zero", with_columns(co_card, 42, "  0"), 1, "GUP \"  0\" (columns 42-44) is not above 0"},
      {"GUP negative in a letter code", with_columns(co_card, 42, "b23"), 1,
       "GUP \"b23\" (columns 42-44) is not above 0"},
      {"GUP a letter alone", with_columns(co_card, 42, "  A"), 1,
       "cannot read GUP \"  A\" (columns 42-44) as a whole number"},
      {"GUP blank", with_columns(co_card, 42, "   "), 1, "GUP (columns 42-44) is blank"},
      {"TAG not a number", with_columns(co_card, 45, " -28O01"), 1,
       "cannot read TAG \" -28O01\" (columns 45-51) as a whole number"},
      {"QNFMT blank (the card cut after TAG)", co_card.substr(0, 51), 1,
       "QNFMT (columns 52-55) is blank"},
      {"QNFMT with no quantum number", with_columns(co_card, 52, " 100"), 1,
       "QNFMT \" 100\" (columns 52-55) does not end in a count of 1 to 6 quantum numbers per state"},
      {"QNFMT with seven", with_columns(co_card, 52, " 107"), 1,
       "QNFMT \" 107\" (columns 52-55) does not end in a count of 1 to 6 quantum numbers per state"},
      {"an upper quantum number", with_columns(co_card, 56, " *"), 1,
       "cannot read QN' (upper state) \" *\" (columns 56-57) as a whole number"},
      {"a lower quantum number",
       with_columns(with_columns(co_card, 52, " 102"), 70, "1."), 1,
       "cannot read QN\" (lower state) \"1.\" (columns 70-71) as a whole number"},
      {"a second species, after a blank line",
       co_card + "\n\n" + with_columns(second, 45, " -28002") + "\n", 3,
       "TAG -28002 is another species than 28001 of line 1; a catalogue file holds the lines "
       "of one species"},
      {"ELO below 0", with_columns(co_card, 32, "   -1.0000"), 1,
       "ELO \"   -1.0000\" (columns 32-41) is out of range: a lower-state energy below 0"},
      {"the same card twice", co_card + "\n" + second + "\n" + co_card + "\n", 3,
       "this card repeats the line of line 1 (the same frequency and quantum numbers)"},
      {"a comment line first", "# CO from JPL\n" + co_card + "\n", 1,
       "a catalogue file holds cards only; this line starts with \"#\""},
      {"a fault after good cards", co_card + "\r\n" + with_columns(second, 42, "  0") + "\r\n", 2,
       "GUP \"  0\" (columns 42-44) is not above 0"},
      {"an empty file", "", 0, "the file holds no catalogue card"},
      {"blank lines only", "\n  \r\n\t\n", 0, "the file holds no catalogue card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    // A value the reader must overwrite. If the tag began at 0, the check for 0 below would pass
    // even when a failed read left the catalogue alone.
    cat.tag = 7;
    ReadError err;
    EXPECT_FALSE(molfile::read_catalogue(c.text, cat, err));
    EXPECT_EQ(err.line, c.line);
    EXPECT_EQ(err.what, c.message);
    EXPECT_TRUE(cat.cards.empty());
    EXPECT_EQ(cat.tag, 0);
  }
  // The same species with and without a laboratory frequency is one.
  EXPECT_EQ(read_ok(co_card + "\n" + with_columns(second, 45, "  28001")).cards.size(), 2u);
}

// A card that repeats another is found whatever the order of the cards:
// in order of frequency, with a few behind the others (a card in cm^-1
// does that), or in none; the repeat named is the first by its later
// card.  Cards here are CO's with frequencies 1 to 9 MHz ("a" is 1) and
// the quantum numbers of J = 1-0, "a'" with J = 2-1.
TEST(CatalogueCards, RepeatsFoundInAnyOrder) {
  // Builds the text with one card per line, so a card's place in the list is its line number. The
  // first letter gives the frequency, and seven blanks, one digit and ".0000" fill the 13 columns
  // of FREQ. Letters past i would give two digits and push into ERR.
  const auto cards = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
      std::string card = with_columns(co_card, 1, "       " + std::to_string(n[0] - 'a' + 1) + ".0000");
      // Any second character in the name switches the quantum numbers to J = 2-1. Such a card
      // shares the frequency but is another line, so "a" and "a'" do not repeat each other.
      if (n.size() > 1) card = with_columns(with_columns(card, 56, " 2"), 68, " 1");
      text += card + "\n";
    }
    return text;
  };
  const struct {
    const char* what;
    std::vector<std::string> cards;
    int line, earlier;  // 0: none repeats
  } cases[] = {
      {"in order, no repeat", {"a", "a'", "b", "c"}, 0, 0},
      {"in order, one after the other", {"a", "b", "b", "c"}, 3, 2},
      {"in order, another line of the frequency between", {"a", "a'", "a", "b"}, 3, 1},
      {"one behind, repeating a card before", {"a", "c", "a", "d"}, 3, 1},
      {"one behind, a card of its frequency after it", {"b", "c", "a", "a'", "d"}, 0, 0},
      {"two behind, one repeating the other", {"c", "a", "d", "a"}, 4, 2},
      {"two repeats, the first by its later card", {"c", "a", "d", "d", "a"}, 4, 3},
      {"in no order", {"i", "h", "g", "f", "e", "d", "c", "b", "a", "h"}, 10, 2},
      {"in no order, no repeat", {"i", "h", "g", "f", "e", "d", "c", "b", "a", "a'"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    ReadError err;
    const bool ok = molfile::read_catalogue(cards(c.cards), cat, err);
    EXPECT_EQ(ok, c.line == 0) << err.what;
    // With no repeat expected there is no error to compare.
    if (c.line == 0) continue;
    EXPECT_EQ(err.line, c.line);
    EXPECT_EQ(err.what, "this card repeats the line of line " + std::to_string(c.earlier) +
                            " (the same frequency and quantum numbers)");
  }
}

// Recognition is looser than reading. A card with an unreadable FREQ, GUP or quantum number still
// counts as a catalogue, though read_catalogue refuses it, so a caller can go on to the reader and
// get an error that names the field. A leading "#" does not decide it: with a card after it the
// text is a catalogue, with a level count after it, not.
TEST(CatalogueCards, ToldByContent) {
  const struct {
    const char* what;
    std::string text;
    // True means that the text has the look of a catalogue, not that read_catalogue would accept
    // it.
    bool catalogue;
  } cases[] = {
      {"JPL cards", catalogue_fixture("co_28001.cat"), true},
      {"cards after blank lines, CR LF", "\r\n  \r\n" + co_card + "\r\n", true},
      {"a card whose quantum numbers do not read", with_columns(co_card, 56, "**"), true},
      {"a LAMDA file", "!MOLECULE\nCO\n!MOLECULAR WEIGHT\n28.0\n", false},
      {"a transition data file", " Number of levels: \n 21\n", false},
      {"the JPL query form's header line", "                  28001  CO           \n" + co_card, true},
      {"the CDMS search form's wider columns (refused as such by the reader)",
       "  115271.2018     0.0005    -7.1425 2    0.0000  3 -28503 101 1           0\n", true},
      {"a CDMS search-form page", catalogue_fixture("cdms_28503_searchform.html"), true},
      {"a comment line first", "# CO\n" + co_card, true},
      {"a first card whose FREQ does not read", with_columns(co_card, 1, "  1152x1.2018"), true},
      {"a first card whose GUP does not read", with_columns(co_card, 42, " x3"), true},
      {"a data file whose title starts with #", "# CO\n 3\n", false},
      {"a card cut before TAG", co_card.substr(0, 44), false},
      {"an empty file", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(molfile::looks_like_catalogue(c.text), c.catalogue) << c.what;
}

// Blank quantum-number fields never read as 0.  A card wider than 80
// columns (CDMS hyperfine cards of 95: each state in 20 columns, the lower
// from column 76) is read in its wider layout; a card whose width does not
// show one keeps the field blank, with one warning for the file.
TEST(CatalogueCards, QuantumNumbersOfWiderCards) {
  // Keeps the CO card through QNFMT, dropping its quantum numbers, and sets QNFMT to 304, four per
  // state.
  std::string card = with_columns(co_card.substr(0, 55), 52, " 304");
  card = with_columns(card, 56, " 1 1 1 2");
  // The lower state goes to columns 76-83, and the blank written at column 95 gives the card its
  // full width: 55 columns, then 20 for each state. That trailing blank matters, as the reader
  // tells the layout by the width.
  const std::string wide = with_columns(with_columns(card, 76, " 1 1 0 1"), 95, " ");
  // A slightly higher frequency, and in the next step a 1 for the 2 in columns 62-63, the fourth
  // upper quantum number. The second label must then differ in that place alone.
  std::string wide2 = with_columns(wide, 1, "  115271.3018");
  wide2 = with_columns(wide2, 62, " 1");
  const struct {
    const char* what;
    std::string text;
    // Blank quantum numbers keep their commas, so a lower state of four blank fields shows as
    // ",,,". The card cut to 83 columns ends up so, because its digits in columns 76-83 are not
    // read as quantum numbers.
    std::vector<std::string> labels;
    // In the 80-column row both cards have a blank lower state, but the single warning is expected
    // on the first of them.
    int warned_line;  // 0: no warning
  } cases[] = {
      {"95 columns", wide + "\n" + wide2 + "\n", {"1,1,1,2 - 1,1,0,1", "1,1,1,1 - 1,1,0,1"}, 0},
      {"95 columns, CR LF", wide + "\r\n", {"1,1,1,2 - 1,1,0,1"}, 0},
      {"80 columns, the lower state blank",
       with_columns(card, 80, " ") + "\n" + with_columns(with_columns(card, 80, " "), 1, "  115272.0000"),
       {"1,1,1,2 - ,,,", "1,1,1,2 - ,,,"}, 1},
      {"a 95-column card cut after its last digit (its width lost)",
       wide.substr(0, 83) + "\n", {"1,1,1,2 - ,,,"}, 1},
      {"a standard card with text after column 80", with_columns(with_columns(card, 68, " 1 1 0 1"), 81, "NH3"),
       {"1,1,1,2 - 1,1,0,1"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    ReadError err;
    molfile::ReadWarnings warnings;
    ASSERT_TRUE(molfile::read_catalogue(c.text, cat, err, &warnings)) << err.what;
    ASSERT_EQ(cat.cards.size(), c.labels.size());
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(cat.cards[i].label, c.labels[i]);
    ASSERT_EQ(warnings.size(), c.warned_line == 0 ? 0u : 1u);
    if (c.warned_line != 0) {
      EXPECT_EQ(warnings[0].line, c.warned_line);
      // The wording is left free apart from the word "blank".
      EXPECT_NE(warnings[0].what.find("blank"), std::string::npos) << warnings[0].what;
    }
  }
}

// The JPL query output: a header line ("28001  CO") before the cards, and
// a last line saying the form stopped; each passed over with a note.  The
// CDMS search-form page: refused, named, with what to do instead.
TEST(CatalogueCards, QueryOutputs) {
  {
    Catalogue cat;
    ReadError err;
    molfile::ReadWarnings warnings;
    ASSERT_TRUE(molfile::read_catalogue(catalogue_fixture("jpl_query_co.data"), cat, err, &warnings))
        << err.what;
    EXPECT_EQ(cat.cards.size(), 3u);
    EXPECT_EQ(cat.tag, 28001);
    EXPECT_EQ(cat.cards[0].line, 2);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].line, 1);
    EXPECT_EQ(warnings[0].what, "the header line of a JPL query output, \"28001  CO\", is passed over");
    EXPECT_EQ(warnings[1].line, 5);
    EXPECT_EQ(warnings[1].what,
              "the query output ends with a note, passed over: \"THIS form is currently limited to 3 "
              "lines. Please limit your search.\"; lines beyond it are not in the file");
  }
  // The same message is expected for the whole page and for one of its rows alone.
  const std::string page_message =
      "a CDMS search-form page, not a catalogue file: its intensity column depends on the "
      "temperature the query asked for (at 0 K it holds log10 A, not the intensity at 300 K), "
      "which the page does not say; save the species' .cat file from CDMS instead";
  const struct {
    const char* what;
    std::string text;
    int line;
  } refused[] = {
      {"the page", catalogue_fixture("cdms_28503_searchform.html"), 10},
      {"its rows alone", "\n  115271.2018     0.0005    -7.1425 2    0.0000  3 -28503 101 1           0              CO, v=0\n", 2},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    ReadError err;
    // looks_like_catalogue answers true for this page, as ToldByContent checks, so it is the
    // reader that turns it away and says which file to get.
    EXPECT_FALSE(molfile::read_catalogue(c.text, cat, err));
    EXPECT_EQ(err.line, c.line);
    EXPECT_EQ(err.what, page_message);
  }
}

}  // namespace
