// Reading a whole file: read into memory, or mapped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "molfile/file_text.hpp"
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

namespace {

// FileText maps a regular file and reads anything else; both give the
// whole file.
TEST(FileText, GivesTheWholeFile) {
  TempDir dir;
  std::string bytes = "!MOLECULE\r\nXY\n";
  bytes += std::string(1, '\0') + std::string(100000, 'y') + "\nlast";
  testsupport::write_file(dir / "a.dat", bytes);
  testsupport::write_file(dir / "empty.dat", "");
  molfile::ReadError err;
  molfile::FileText mapped;
  ASSERT_TRUE(mapped.open((dir / "a.dat").string(), err)) << err.what;
  EXPECT_EQ(mapped.text(), bytes);
  // Opened again on another file, it lets the first go.
  ASSERT_TRUE(mapped.open((dir / "empty.dat").string(), err)) << err.what;
  EXPECT_EQ(mapped.text(), "");

  molfile::FileText missing;
  EXPECT_FALSE(missing.open((dir / "none.dat").string(), err));
  EXPECT_EQ(err.what, "cannot open: No such file or directory");
  EXPECT_FALSE(missing.open(dir.path().string(), err));
  EXPECT_EQ(err.what, "cannot read: Is a directory");
  EXPECT_EQ(missing.text(), "");
}

TEST(FileText, ReadsAPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string bytes = "through a pipe\n";
  ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  std::string text;
  molfile::ReadError err;
  EXPECT_TRUE(molfile::read_descriptor(fds[0], text, err)) << err.what;
  ::close(fds[0]);
  EXPECT_EQ(text, bytes);
}

}  // namespace
