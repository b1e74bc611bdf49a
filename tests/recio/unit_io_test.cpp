// Records, free-form reads and writes, and text reads on real files.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "recio/record_io.hpp"
#include "support/process.hpp"

using namespace recio;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

namespace {

constexpr int in = 1;
constexpr int out = 3;

// Opens a file holding `content` on unit 1.
class Reading : public ::testing::Test {
 protected:
  void open_with(const std::string& content) {
    write_file(dir_ / "in.dat", content);
    open_unit(in, (dir_ / "in.dat").string(), Status::old);
  }
  void TearDown() override { close_unit(in); }
  TempDir dir_;
};

}  // namespace

TEST_F(Reading, ListReadRules) {
  // One read per line of `expected`; each list of values below is what the
  // reads find in the file above it.
  open_with(
      "20 30\n"              // one value; the 30 is discarded with the record
      "\n"                   // records without values are passed over
      "   \t \n"
      "20\n"
      "1.5D2\n"
      "3\n"
      " 1 , 2,3\n"           // one comma with blanks around it separates
      "4\t5\r\n"             // a tab is a blank; CR before the newline is not read
      "6,\n7 8\n"            // a value never spans records; reading goes on
      "-9 1e-2 x y z\n"
      "last");               // a last line without a newline is a record
  double d = 0;
  read_list(in, {&d});
  EXPECT_EQ(d, 20.0);
  read_list(in, {&d});
  EXPECT_EQ(d, 20.0);
  read_list(in, {&d});
  EXPECT_EQ(d, 150.0);
  read_list(in, {&d});
  EXPECT_EQ(d, 3.0);
  int a = 0, b = 0, c = 0;
  read_list(in, {&a, &b, &c});
  EXPECT_EQ(a * 100 + b * 10 + c, 123);
  float f = 0;
  read_list(in, {&a, &f});
  EXPECT_EQ(a, 4);
  EXPECT_EQ(f, 5.0f);
  read_list(in, {&a, &b, &c});
  EXPECT_EQ(a * 100 + b * 10 + c, 678);
  read_list(in, {&a, &d});
  EXPECT_EQ(a, -9);
  EXPECT_EQ(d, 0.01);
  Text<10> t;
  EXPECT_TRUE(read_text(in, t, AtEnd::report));
  EXPECT_EQ(t.view(), "last      ");
  EXPECT_FALSE(read_text(in, t, AtEnd::report));
}

TEST_F(Reading, ReadWithNoItemsSkipsExactlyOneRecord) {
  open_with(" Number of levels: \n 21\n\n 7\n");
  int n = 0;
  read_list(in);
  read_list(in, {&n});
  EXPECT_EQ(n, 21);
  read_list(in);  // the empty record
  read_list(in, {&n});
  EXPECT_EQ(n, 7);
}

TEST_F(Reading, TextReadsPadAndCut) {
  open_with("  J = 5\n  J = 12345678901\n\nx\r\n");
  Text<10> label;
  read_text(in, label);
  EXPECT_EQ(label.view(), "  J = 5   ");
  read_text(in, label);
  EXPECT_EQ(label.view(), "  J = 1234");
  read_text(in, label);
  EXPECT_EQ(label.view(), std::string(10, ' '));
  read_text(in, label);
  EXPECT_EQ(label.view(), "x         ");
  EXPECT_FALSE(read_text(in, label, AtEnd::report));
}

TEST_F(Reading, LongRecordsAcrossBufferRefills) {
  // Records far longer than any buffer, a CR that straddles a refill, and a
  // value at the very end of a long blank record.
  std::string content(200000, ' ');
  content += "42\n";
  content += std::string(65535, 'a') + "\r\n";
  content += std::string(300000, 'b') + "\n";
  content += "7\n";
  open_with(content);
  int n = 0;
  read_list(in, {&n});
  EXPECT_EQ(n, 42);
  Text<120> buf;
  read_text(in, buf);
  EXPECT_EQ(buf.view(), std::string(120, 'a'));
  read_text(in, buf);
  EXPECT_EQ(buf.view(), std::string(120, 'b'));
  read_list(in, {&n});
  EXPECT_EQ(n, 7);
}

TEST(InternalRead, ReadsFromTheTextAsOneRecord) {
  Text<120> buf(" 2  5.5321  3  extra");
  int level = 0;
  double energy = 0, degen = 0;
  read_list_internal(buf.view(), {&level, &energy, &degen});
  EXPECT_EQ(level, 2);
  EXPECT_EQ(energy, 5.5321);
  EXPECT_EQ(degen, 3.0);
}

TEST(ListWrite, RecordForms) {
  TempDir dir;
  const std::string path = (dir / "out.txt").string();
  open_unit(out, path + "   ", Status::unknown);  // trailing blanks are not part of the name
  write_list(out, {" J =", 5});
  write_list(out, {21});
  write_list(out);
  write_list(out, {" Tx = ", 20.0});
  write_list(out, {-3, "  ", 7.2050092045252367E-08, 1.5f});
  write_list(out, {" Partition function = ", std::numeric_limits<double>::infinity()});
  write_list(out, {"text", " and more "});
  Text<80> name("co.dat");
  write_text(out, name);
  close_unit(out);
  EXPECT_EQ(read_file(path),
            "  J = 5\n"
            " 21\n"
            "\n"
            "  Tx =  20.0\n"
            " -3   7.205009204525237E-08 1.5\n"
            "  Partition function =  Infinity\n"
            " text and more \n"
            "co.dat" + std::string(74, ' ') + "\n");
}

TEST(ListWrite, ReplacesEarlierContentEntirely) {
  TempDir dir;
  const std::string path = (dir / "out.txt").string();
  testsupport::write_file(path, "1\n2\n3\n4\n5\n");
  open_unit(out, path, Status::unknown);
  write_list(out, {9});
  EXPECT_EQ(read_file(path), "1\n2\n3\n4\n5\n");  // untouched until the unit is closed
  close_unit(out);
  EXPECT_EQ(read_file(path), " 9\n");
}

TEST(ListWrite, WrittenValuesReadBack) {
  TempDir dir;
  const std::string path = (dir / "rt.txt").string();
  const double values[] = {1163.5812345678901, 7.2050092045252367E-08, -0.0, 1e-310, 5.53213};
  open_unit(out, path, Status::unknown);
  for (double v : values) write_list(out, {2, "  ", v, "  ", 3});
  close_unit(out);
  open_unit(in, path, Status::old);
  for (double v : values) {
    int a = 0, b = 0;
    double back = 1;
    read_list(in, {&a, &back, &b});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v));
  }
  close_unit(in);
}

// A failing read from a text names the file and record it was read from,
// but only while the text is still what was read there.  A file's content
// is refused for it (status 1); a text of the program's own is a failure
// (status 2).
TEST_F(Reading, InternalReadFailuresNameTheirRecord) {
  open_with("x\n 1 y\n");
  Text<20> buf;
  read_text(in, buf);
  read_text(in, buf);
  set_end_handler(throw_run_ended);
  auto message_of = [&](std::string_view text, int status) {
    int a = 0, b = 0;
    ::testing::internal::CaptureStderr();
    try {
      read_list_internal(text, {&a, &b});
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.status, status);
    }
    return ::testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(message_of(buf.view(), refused_status),
            "recio: " + (dir_ / "in.dat").string() + ":2: cannot read \"y\" as an integer\n");
  buf = " 1 z";
  EXPECT_EQ(message_of(buf.view(), failure_status),
            "recio: internal record:1: cannot read \"z\" as an integer\n");
  set_end_handler(nullptr);
  open_with("");  // the failure released unit 1; TearDown closes it again
}

// An answer of blanks names no file: opening it fails, for reading and for
// writing alike, and nothing is created.
TEST(OpenUnit, AllBlankNameNamesNoFile) {
  set_end_handler(throw_run_ended);
  for (Status status : {Status::old, Status::unknown}) {
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(open_unit(in, Text<80>().view(), status), RunEnded);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("recio: ") + (status == Status::old ? "cannot open" : "cannot create") +
                       " \"\": No such file or directory\n");
  }
  set_end_handler(nullptr);
}
