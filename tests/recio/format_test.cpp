// Formatted output: edits, rounding, field overflow and format errors.
#include "recio/format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recio/list_item.hpp"
#include "recio/text.hpp"

namespace recio {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The record a format gives for the items; the format must be accepted.
std::string format_ok(std::string_view format,
                      const std::vector<ListItem>& items) {
  std::string record;
  const FormatResult r = format_record(format, items, record);
  EXPECT_EQ(r.error, FormatError::none) << "format " << format;
  return record;
}

// ---------------------------------------------------------------------------
// The report's formats.

constexpr std::string_view head_format =
    "(' Integral T dV = relative intensity',' * total column density',"
    "' / ',E12.5)";
constexpr std::string_view columns_format =
    "(' frequen ',' deg',' energy ','  col density',' src fun',"
    "'   frac pop ','  rel inten ','   transition')";
constexpr std::string_view row_format =
    "(1X,F8.2,F4.0,1X,F7.2,1X,E11.4,1X,F6.2,1X,E11.4,1X,E11.4,2X,A8,'-',A8)";

TEST(FormatReport, HeadLine) {
  EXPECT_EQ(format_ok(head_format, {2.718281828e13}),
            " Integral T dV = relative intensity * total column density /"
            "  0.27183E+14");
  // No transitions: the divisor is the reciprocal of zero.
  const double rmax = 0.0;
  EXPECT_EQ(format_ok(head_format, {1.0 / rmax}),
            " Integral T dV = relative intensity * total column density /"
            "     Infinity");
}

TEST(FormatReport, ColumnHeadings) {
  const std::string record = format_ok(columns_format, {});
  EXPECT_EQ(record,
            " frequen  deg energy   col density src fun   frac pop "
            "  rel inten    transition");
  EXPECT_EQ(record.size(), 79u);
}

TEST(FormatReport, Rows) {
  const Text<10> j1("  J = 1"), j0("  J = 0"), j20("  J = 20"), j19("  J = 19");
  const std::string row = format_ok(
      row_format, {115.2712018, 3.0f, 5.532f, 1.93456e14, 0.8765, 0.4321, 1.0,
                   j1, j0});
  EXPECT_EQ(row,
            "   115.27  3.    5.53  0.1935E+15   0.88  0.4321E+00  0.1000E+01"
            "    J = 1 -  J = 0 ");
  EXPECT_EQ(row.size(), 83u);

  // 100000 GHz and 10000 K overflow their fields; an A coefficient of zero
  // makes an infinite column density; with rmax 0 the intensity is NaN.
  const std::string wild = format_ok(
      row_format,
      {100000.0, 41.0f, 10000.0f, inf, -1.5, 1e-120, nan, j20, j19});
  EXPECT_EQ(wild,
            " ******** 41. *******    Infinity  -1.50  0.1000-119         NaN"
            "    J = 20-  J = 19");
  EXPECT_EQ(wild.size(), 83u);
}

// ---------------------------------------------------------------------------
// One numeric value under one edit.

struct NumberCase {
  const char* format;
  double value;
  const char* expected;
};

void check_numbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    EXPECT_EQ(format_ok(c.format, {c.value}), c.expected)
        << c.format << " of " << c.value;
  }
}

TEST(FormatFixed, LayoutSignAndOptionalZero) {
  check_numbers({
      {"(F4.0)", 3.0, "  3."},
      {"(F10.3)", 123.4567, "   123.457"},
      {"(F5.2)", 0.5, " 0.50"},
      {"(F4.2)", 0.5, "0.50"},
      {"(F3.2)", 0.5, ".50"},
      {"(F5.2)", -0.5, "-0.50"},
      {"(F4.2)", -0.5, "-.50"},
      {"(F3.2)", -0.5, "***"},
      {"(F5.2)", 0.0, " 0.00"},
      {"(F3.2)", 0.0, ".00"},
      // A negative value that rounds to zero keeps its sign.
      {"(F5.2)", -0.001, "-0.00"},
      {"(F4.2)", -0.001, "-.00"},
      {"(F3.2)", -0.001, "***"},
      {"(F5.2)", -0.0, "-0.00"},
      // With d = 0 a zero before the point is the number's only digit.
      {"(F2.0)", 0.3, "0."},
      {"(F1.0)", 0.3, "*"},
      {"(F3.0)", -0.3, "-0."},
      {"(F2.0)", -0.3, "**"},
      {"(F2.0)", 7.0, "7."},
  });
}

TEST(FormatFixed, RoundsTheBinaryValueOnce) {
  check_numbers({
      // 1.005 is stored just below the tie, 99.995 just above it.
      {"(F5.2)", 1.005, " 1.00"},
      {"(F6.2)", 99.995, "100.00"},
      {"(F8.2)", 99999.995, "99999.99"},  // stored below the tie
      // Exact ties go to the even digit.
      {"(F5.2)", 0.125, " 0.12"},
      {"(F4.0)", 2.5, "  2."},
      {"(F4.0)", 3.5, "  4."},
      // Every digit of the binary value is there to be shown.
      {"(F25.20)", 0.1, "   0.10000000000000000555"},
      {"(F8.2)", 5e-324, "    0.00"},
      {"(F8.2)", -5e-324, "   -0.00"},
  });
  // A single widens to double exactly, an integer too.
  EXPECT_EQ(format_ok("(F12.9)", {0.1f}), " 0.100000001");
  EXPECT_EQ(format_ok("(F6.2)", {3}), "  3.00");
}

TEST(FormatFixed, OverflowFillsTheField) {
  check_numbers({
      {"(F7.2)", 9999.99, "9999.99"},
      {"(F7.2)", 10000.0, "*******"},
      {"(F6.2)", 999.995, "******"},  // rounds up to 1000.00
      {"(F7.2)", 9999.995, "*******"},
      {"(F8.2)", 100000.0, "********"},
      {"(F8.2)", -9999.999, "********"},
      {"(F8.2)", 1e300, "********"},
      {"(F3.5)", 0.0, "***"},
  });
}

TEST(FormatExponent, Layout) {
  check_numbers({
      {"(E11.4)", 1.0, " 0.1000E+01"},
      {"(E10.4)", 1.0, "0.1000E+01"},
      {"(E9.4)", 1.0, ".1000E+01"},
      {"(E8.4)", 1.0, "********"},
      {"(E11.4)", -1.0, "-0.1000E+01"},
      {"(E10.4)", -1.0, "-.1000E+01"},
      {"(E9.4)", -1.0, "*********"},
      {"(E11.4)", 0.0, " 0.0000E+00"},
      {"(E11.4)", -0.0, "-0.0000E+00"},
      {"(E11.4)", 123456.0, " 0.1235E+06"},
      {"(E11.4)", -0.00012346, "-0.1235E-03"},
      {"(E11.4)", -0.00012345, "-0.1234E-03"},  // stored below the tie
      {"(E12.5)", 1.0 / 3.0, " 0.33333E+00"},
      {"(E7.1)", 0.05, "0.5E-01"},
      {"(E6.1)", 0.05, ".5E-01"},
  });
  EXPECT_EQ(format_ok("(E12.5)", {INT_MIN}), "-0.21475E+10");
}

TEST(FormatExponent, RoundingAcrossADigitBoundary) {
  check_numbers({
      // 9.99995 and 0.99995 are stored just above the tie: they round up
      // to the next power of ten and the exponent moves with them.
      {"(E11.4)", 9.99995, " 0.1000E+02"},
      {"(E11.4)", 0.99995, " 0.1000E+01"},
      {"(E11.4)", 9.99949999, " 0.9999E+01"},
      {"(E7.1)", 0.95, "0.9E+00"},  // stored below the tie
      {"(E7.1)", 0.96, "0.1E+01"},
      {"(E8.2)", 0.125, "0.12E+00"},  // an exact tie goes to even
  });
}

TEST(FormatExponent, ThreeDigitExponentsDropTheLetter) {
  check_numbers({
      {"(E11.4)", 1e-100, " 0.1000E-99"},
      {"(E11.4)", 1e-101, " 0.1000-100"},
      {"(E11.4)", 9.999e98, " 0.9999E+99"},
      {"(E11.4)", 1e99, " 0.1000+100"},
      {"(E11.4)", 9.9996e98, " 0.1000+100"},  // rounding carries into it
      {"(E11.4)", 1e300, " 0.1000+301"},
      {"(E11.4)", -DBL_MAX, "-0.1798+309"},
      {"(E11.4)", DBL_MIN, " 0.2225-307"},
      {"(E11.4)", 5e-324, " 0.4941-323"},  // the smallest denormal
      {"(E9.4)", 1e-101, ".1000-100"},
      {"(E8.4)", 1e-101, "********"},
  });
}

TEST(FormatNumbers, NonFiniteValues) {
  check_numbers({
      {"(F11.4)", inf, "   Infinity"},
      {"(E8.1)", inf, "Infinity"},
      {"(F7.2)", inf, "    Inf"},
      {"(F3.0)", inf, "Inf"},
      {"(F2.0)", inf, "**"},
      {"(E9.2)", -inf, "-Infinity"},
      {"(F8.2)", -inf, "    -Inf"},
      {"(F4.0)", -inf, "-Inf"},
      {"(F3.0)", -inf, "***"},
      {"(E11.4)", nan, "        NaN"},
      {"(E11.4)", -nan, "        NaN"},
      {"(F3.0)", nan, "NaN"},
      {"(F2.0)", nan, "**"},
  });
}

TEST(FormatNumbers, WidestFieldsStayInBounds) {
  const std::string fixed = format_ok("(F200.200)", {-DBL_MAX});
  EXPECT_EQ(fixed, std::string(200, '*'));
  // 10^198 has 199 digits: with the point it exactly fills F200.0.
  const std::string just_fits = format_ok("(F200.0)", {1e198});
  ASSERT_EQ(just_fits.size(), 200u);
  EXPECT_EQ(just_fits.substr(0, 3), "100");
  EXPECT_EQ(just_fits.back(), '.');
  EXPECT_EQ(format_ok("(F200.0)", {1e199}), std::string(200, '*'));

  const std::string exponent = format_ok("(E200.193)", {-DBL_MAX});
  ASSERT_EQ(exponent.size(), 200u);
  EXPECT_EQ(exponent.substr(0, 8), "-0.17976");
  EXPECT_EQ(exponent.substr(196), "+309");
}

// ---------------------------------------------------------------------------
// Text, literals, blanks and the shape of a format.

TEST(FormatText, AwTakesTheLeftmostCharacters) {
  const Text<10> label("  J = 12");
  EXPECT_EQ(format_ok("(A8)", {label}), "  J = 12");
  EXPECT_EQ(format_ok("(A4)", {label}), "  J ");
  EXPECT_EQ(format_ok("(A8)", {"J=1"}), "     J=1");
  EXPECT_EQ(format_ok("(A3)", {""}), "   ");
  EXPECT_EQ(format_ok("(A)", {"as is "}), "as is ");
}

TEST(FormatShape, LiteralsBlanksGroupsAndCounts) {
  struct Case {
    const char* format;
    std::vector<ListItem> items;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"()", {}, ""},
      {"(3X)", {}, "   "},
      {"('It''s',1X,'x')", {}, "It's x"},
      {"('''')", {}, "'"},
      {"('',A1)", {"z"}, "z"},
      {"(\"say \"\"hi\"\" 'now'\")", {}, "say \"hi\" 'now'"},
      {"( 1x , f5.1 ,e9.2, 'a' )", {2.0, 2.0}, "   2.0 0.20E+01a"},
      {"(1X,(F4.1,('|')),A2)", {1.5, "ab"}, "  1.5|ab"},
      {"(2F5.1,2A2)", {1.0, 2.0, "a", "b"}, "  1.0  2.0 a b"},
      {"(1X,(),'x')", {}, " x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_ok(c.format, c.items), c.expected) << c.format;
  }
}

TEST(FormatShape, AppendsToTheRecord) {
  std::string record = "head:";
  const std::vector<ListItem> items = {1.0};
  EXPECT_EQ(format_record("(F4.1)", items, record).error, FormatError::none);
  EXPECT_EQ(record, "head: 1.0");
}

TEST(FormatShape, OutputStopsAtTheFirstDataEditWithoutAnItem) {
  EXPECT_EQ(format_ok("('a',1X,F5.1,'b',F5.1,'c')", {1.0}), "a   1.0b");
  EXPECT_EQ(format_ok("('a',1X,F5.1,'b')", {}), "a ");
  EXPECT_EQ(format_ok("(3F4.1,'x')", {1.0}), " 1.0");
  EXPECT_EQ(format_ok("(A2,'-',A2)", {"ab"}), "ab-");
}

// ---------------------------------------------------------------------------
// Errors: what is reported, where, and what was written before.

struct ErrorCase {
  const char* format;
  std::vector<ListItem> items;
  FormatError error;
  std::size_t pos;
  const char* written;
};

TEST(FormatErrors, ReportedWithTheirPosition) {
  double target = 0.0;
  const std::vector<ErrorCase> cases = {
      // Items that do not suit their edit.
      {"('a',F5.1)", {"text"}, FormatError::wrong_item, 5, "a"},
      {"(A4)", {1.0}, FormatError::wrong_item, 1, ""},
      {"(E9.2)", {"1.0"}, FormatError::wrong_item, 1, ""},
      {"(1X,2F4.1)", {1.0, "x"}, FormatError::wrong_item, 4, "  1.0"},
      {"(F5.1)", {&target}, FormatError::wrong_item, 1, ""},
      // Items left over: reported at the closing parenthesis.
      {"(F4.1)", {1.0, 2.0}, FormatError::too_many_items, 5, " 1.0"},
      {"()", {1}, FormatError::too_many_items, 1, ""},
      {"('a', (1X) ) ", {1}, FormatError::too_many_items, 11, "a "},
      // Syntax, at the offending character.
      {"", {}, FormatError::syntax, 0, ""},
      {"   ", {}, FormatError::syntax, 3, ""},
      {"F5.1", {}, FormatError::syntax, 0, ""},
      {"(F5.1", {1.0}, FormatError::syntax, 5, "  1.0"},
      {"((1X)", {}, FormatError::syntax, 5, " "},
      {"(F5.1))", {}, FormatError::syntax, 6, ""},
      {"(F5.1) x", {}, FormatError::syntax, 7, ""},
      {"(F5.1,)", {}, FormatError::syntax, 6, ""},
      {"(,F5.1)", {}, FormatError::syntax, 1, ""},
      {"(F5.1 1X)", {}, FormatError::syntax, 6, ""},
      {"(F5.1E3)", {}, FormatError::syntax, 5, ""},
      {"(F5)", {}, FormatError::syntax, 3, ""},
      {"(F.1)", {}, FormatError::syntax, 2, ""},
      {"(F5.)", {}, FormatError::syntax, 4, ""},
      {"(F 5.1)", {}, FormatError::syntax, 2, ""},
      {"(F0.1)", {}, FormatError::syntax, 2, ""},
      {"(F201.1)", {}, FormatError::syntax, 2, ""},
      {"(F5.201)", {}, FormatError::syntax, 4, ""},
      {"(E5.0)", {}, FormatError::syntax, 4, ""},
      {"(A0)", {}, FormatError::syntax, 2, ""},
      {"(X)", {}, FormatError::syntax, 1, ""},
      {"(0X)", {}, FormatError::syntax, 1, ""},
      {"(99999999999999999999X)", {}, FormatError::syntax, 1, ""},
      {"(0F5.1)", {}, FormatError::syntax, 1, ""},
      {"(2'a')", {}, FormatError::syntax, 2, ""},
      {"(2(1X))", {}, FormatError::syntax, 2, ""},
      {"(I5)", {}, FormatError::syntax, 1, ""},
      {"('abc)", {}, FormatError::syntax, 1, ""},
      {"(1X,'a''", {}, FormatError::syntax, 4, " "},
      // Output already written stays; a format is checked to its end even
      // after its items have run out.
      {"(1X,'a',Q)", {}, FormatError::syntax, 8, " a"},
      {"(F5.1,'a',Q)", {}, FormatError::syntax, 10, ""},
  };
  for (const ErrorCase& c : cases) {
    std::string record;
    const FormatResult r = format_record(c.format, c.items, record);
    EXPECT_EQ(r.error, c.error) << c.format;
    EXPECT_EQ(r.pos, c.pos) << c.format;
    EXPECT_EQ(record, c.written) << c.format;
  }
}

// Every truncation of a valid format is rejected, and no mangled format
// reads outside its text (run under the address sanitizer).
TEST(FormatErrors, TruncatedAndMangledFormats) {
  const Text<10> label("  J = 1");
  const std::vector<ListItem> items = {1.0,  3,    2.5f, 1e14, 0.5,
                                       1e-3, 1.0,  label, label};
  const std::string format(row_format);
  for (std::size_t n = 0; n < format.size(); ++n) {
    std::string record;
    const FormatResult r = format_record(format.substr(0, n), items, record);
    EXPECT_EQ(r.error, FormatError::syntax) << format.substr(0, n);
    EXPECT_LE(r.pos, n);
  }
  const std::string replacements = "()',.\" 09XFEA";
  for (std::size_t i = 0; i < format.size(); ++i) {
    for (const char c : replacements) {
      std::string mangled = format;
      mangled[i] = c;
      std::string record;
      const FormatResult r = format_record(mangled, items, record);
      EXPECT_LE(r.pos, mangled.size()) << mangled;
    }
  }
}

}  // namespace
}  // namespace recio
