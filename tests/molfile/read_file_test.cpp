// Reading a whole file into memory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "lamda_fixture.hpp"
#include "molfile/file_text.hpp"
#include "molfile/lamda.hpp"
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

// A file read through a descriptor that stands inside it (standard input
// read in part before the program started) gives the rest of it: fewer
// bytes than its size, and no file shortened.
TEST(ReadFile, FromWhereTheDescriptorStands) {
  TempDir dir;
  testsupport::write_file(dir / "a.dat", "skipped\nthe rest\n");
  const int fd = ::open((dir / "a.dat").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 8, SEEK_SET), 8);
  std::string text;
  ReadError err;
  EXPECT_TRUE(molfile::read_descriptor(fd, text, err)) << err.what;
  ::close(fd);
  EXPECT_EQ(text, "the rest\n");
}

// FileText reads the file into memory: what another program does to the
// file afterwards, shortening it included, does not change the text read
// (a mapped file would end the process with SIGBUS here).  The descriptor
// stays open with it.
TEST(FileText, KeepsItsTextWhenTheFileIsShortened) {
  TempDir dir;
  const std::string bytes = std::string(100000, 'z') + "\nlast\n";
  testsupport::write_file(dir / "a.dat", bytes);
  molfile::FileText file;
  ReadError err;
  ASSERT_TRUE(file.open((dir / "a.dat").string(), err)) << err.what;
  ASSERT_TRUE(file.read_all(err)) << err.what;
  EXPECT_GE(file.descriptor(), 0);
  ASSERT_EQ(::truncate((dir / "a.dat").c_str(), 0), 0);
  std::size_t zs = 0;
  for (const char c : file.text()) zs += c == 'z';  // every page touched
  EXPECT_EQ(zs, 100000u);
  EXPECT_EQ(file.text(), bytes);
}

// Shortened while it is read, between two parts: refused with a message.
TEST(FileText, AFileShortenedBetweenTwoReadsIsRefused) {
  TempDir dir;
  testsupport::write_file(dir / "a.dat", std::string(100000, 'z'));
  molfile::FileText file;
  ReadError err;
  ASSERT_TRUE(file.open((dir / "a.dat").string(), err)) << err.what;
  EXPECT_FALSE(file.complete());
  const std::size_t read = file.text().size();
  ASSERT_EQ(::truncate((dir / "a.dat").c_str(), static_cast<off_t>(read + 10)), 0);
  EXPECT_FALSE(file.read_all(err));
  EXPECT_EQ(err.line, 0);
  EXPECT_EQ(err.what, "the file was shortened while it was read (" + std::to_string(read + 10) +
                          " of 100000 bytes); not read");
}

// FileText gives the whole file, a regular one or anything else.
TEST(FileText, GivesTheWholeFile) {
  TempDir dir;
  std::string bytes = "!MOLECULE\r\nXY\n";
  bytes += std::string(1, '\0') + std::string(100000, 'y') + "\nlast";
  testsupport::write_file(dir / "a.dat", bytes);
  testsupport::write_file(dir / "empty.dat", "");
  molfile::ReadError err;
  molfile::FileText file;
  ASSERT_TRUE(file.open((dir / "a.dat").string(), err)) << err.what;
  EXPECT_FALSE(file.complete());
  EXPECT_TRUE(bytes.starts_with(file.text()));
  ASSERT_TRUE(file.read_all(err)) << err.what;
  EXPECT_TRUE(file.complete());
  EXPECT_EQ(file.text(), bytes);
  // Opened again on another file, it lets the first go.
  ASSERT_TRUE(file.open((dir / "empty.dat").string(), err)) << err.what;
  EXPECT_TRUE(file.complete());
  EXPECT_EQ(file.text(), "");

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

namespace {

// A LAMDA file read from a FileText is read only as far as the reader
// needs, in parts, and gives the very answer the whole text gives: the
// molecule, or the refusal, and the warnings.
TEST(LamdaFromAFile, ReadAsFarAsNeededWithTheWholeFilesAnswer) {
  std::string notes;  // 40 KB before the molecule: three parts at least
  for (int i = 0; i < 1000; ++i) notes += "! a note before the molecule, long enough\n";
  std::string rates;  // a megabyte after the transitions, never read
  for (int i = 0; i < 25000; ++i) rates += "    1     2     1  1.0E-11  1.1E-11  1.2E-11\n";
  const std::string& plain = molfile_test::plain_lamda;
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = plain;
    return s.replace(s.find(from), from.size(), to);
  };
  const struct {
    const char* what;
    std::string text;
    bool rest_unread;
  } cases[] = {
      {"a molecule and its rates", notes + plain + rates, true},
      {"a refused transition", notes + replaced("1.000e-05", "-1.000e-05") + rates, true},
      {"a warning", notes + replaced("239.8339664", "250.0") + rates, true},
      {"a level count beyond the file", notes + replaced("\n4\n", "\n400000\n") + rates, false},
      {"cut inside the last value", notes + plain.substr(0, plain.find("34.53") + 4), false},
      {"no newline at all", std::string(50000, 'x'), false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::write_file(dir / "a.lamda", c.text);
    molfile::Molecule whole, parts;
    ReadError whole_err, parts_err;
    molfile::ReadWarnings whole_warnings, parts_warnings;
    const bool ok = molfile::read_lamda(c.text, whole, whole_err, &whole_warnings);
    molfile::FileText file;
    ASSERT_TRUE(file.open((dir / "a.lamda").string(), parts_err));
    const molfile::FileRead read = molfile::read_lamda(file, parts, parts_err, &parts_warnings);
    EXPECT_EQ(read, ok ? molfile::FileRead::read : molfile::FileRead::refused);
    EXPECT_EQ(parts_err.line, whole_err.line);
    EXPECT_EQ(parts_err.what, whole_err.what);
    ASSERT_EQ(parts_warnings.size(), whole_warnings.size());
    for (std::size_t k = 0; k < whole_warnings.size(); ++k) {
      EXPECT_EQ(parts_warnings[k].line, whole_warnings[k].line);
      EXPECT_EQ(parts_warnings[k].what, whole_warnings[k].what);
    }
    EXPECT_EQ(parts.name, whole.name);
    ASSERT_EQ(parts.levels.size(), whole.levels.size());
    ASSERT_EQ(parts.lines.size(), whole.lines.size());
    for (std::size_t k = 0; k < whole.lines.size(); ++k) {
      EXPECT_EQ(parts.lines[k].a, whole.lines[k].a);
      EXPECT_EQ(parts.lines[k].freq_ghz, whole.lines[k].freq_ghz);
    }
    EXPECT_EQ(file.complete(), !c.rest_unread);
    if (c.rest_unread) {
      EXPECT_LT(file.text().size(), 100000u);
    }
  }
}

}  // namespace
