// Reading a whole file.
#include <gtest/gtest.h>

#include <string>

#include "molfile/read_file.hpp"
#include "support/process.hpp"

namespace {

using molfile::ReadError;
using testsupport::TempDir;

TEST(ReadFile, KeepsEveryByte) {
  TempDir dir;
  std::string bytes = "!MOLECULE\r\nXY\r\n";
  bytes += std::string(1, '\0') + "\xff\n";
  bytes += std::string(200000, 'x');  // more than one read
  testsupport::write_file(dir / "a.dat", bytes);
  std::string text = "old";
  ReadError err;
  ASSERT_TRUE(molfile::read_file((dir / "a.dat").string(), text, err)) << err.what;
  EXPECT_EQ(text, bytes);
}

TEST(ReadFile, SaysWhyItCannot) {
  TempDir dir;
  std::string text;
  ReadError err;
  err.line = 7;
  EXPECT_FALSE(molfile::read_file((dir / "none.dat").string(), text, err));
  EXPECT_EQ(err.line, 0);
  EXPECT_EQ(err.what, "cannot open: No such file or directory");
  EXPECT_FALSE(molfile::read_file(dir.path().string(), text, err));
  EXPECT_EQ(err.what, "cannot read: Is a directory");
  EXPECT_TRUE(text.empty());
}

}  // namespace
