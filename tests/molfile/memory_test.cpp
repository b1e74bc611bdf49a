// How much memory the readers take for what they read: a count far
// beyond the lines that follow it stores nothing, however many lines
// there are; a file read takes a bounded multiple of its size.  Every
// allocation of this program is counted (operator new is replaced here,
// which is why these tests are a program of their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <tuple>

#include "molfile/catalogue.hpp"
#include "molfile/data_file.hpp"
#include "molfile/lamda.hpp"

namespace {

// Bytes allocated now, and the most at once since peak_reset(); blocks
// allocated in all.
std::size_t live = 0;
std::size_t peak = 0;
std::size_t blocks = 0;

// Each block carries its size in front of it.
constexpr std::size_t header = alignof(std::max_align_t);

void* counted(std::size_t n) {
  void* block = std::malloc(n + header);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = n;
  ++blocks;
  live += n;
  peak = std::max(peak, live);
  return static_cast<char*>(block) + header;
}

void released(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - header;
  live -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

// The most bytes held at once while `read` runs, beyond those held before.
template <typename Read>
std::size_t peak_of(Read read) {
  const std::size_t before = live;
  peak = live;
  read();
  return peak - before;
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete(void* p, std::size_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t) noexcept { released(p); }

namespace {

using molfile::Molecule;
using molfile::ReadError;

// A count followed by a megabyte of short lines, too few for it: what the
// reader stores must not grow with the lines, since the count cannot be
// right.
TEST(ReaderMemory, ACountTheLinesDoNotBearOutStoresNothing) {
  const std::size_t lines = 1'000'000;
  struct Case {
    const char* what;
    std::string text;
    bool lamda;
  };
  const Case cases[] = {
      {"a data file: empty label lines", " title\n 1000000000\n labels\n" + std::string(lines, '\n'),
       false},
      {"a data file: all the labels, then too few level lines",
       " title\n " + std::to_string(lines / 2) + "\n labels\n" + std::string(lines / 2, '\n') +
           " levels\n" + [&] {
         std::string s;
         for (std::size_t i = 0; i < lines / 8; ++i) s += "1 0 1\n";
         return s;
       }(),
       false},
      {"a LAMDA file: short level lines",
       "!M\nXY\n!W\n30\n!N\n1000000000\n!L\n" + [&] {
         std::string s;
         for (std::size_t i = 1; i <= lines / 8; ++i) s += std::to_string(i) + " 0 1\n";
         return s;
       }(),
       true},
      {"a LAMDA file: short transition lines",
       "!M\nXY\n!W\n30\n!N\n2\n1 0 1\n2 1 1\n!T\n1000000000\n" + [&] {
         std::string s;
         for (std::size_t i = 1; i <= lines / 16; ++i) s += std::to_string(i) + " 2 1 0\n";
         return s;
       }(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Molecule mol;
    ReadError err;
    bool ok = true;
    const std::size_t used = peak_of([&] {
      ok = c.lamda ? molfile::read_lamda(c.text, mol, err) : molfile::read_data_file(c.text, mol, err);
    });
    EXPECT_FALSE(ok);
    EXPECT_LT(used, c.text.size() / 10) << used << " bytes for " << c.text.size() << ": " << err.what;
  }
}

// A file whose counts are right, of the shortest lines its layout allows,
// is stored in a bounded multiple of its size: no vector grown past its
// count.
TEST(ReaderMemory, AFileReadTakesABoundedMultipleOfItsSize) {
  const int n = 100'000;
  std::string lamda = "!M\nXY\n!W\n30\n!N\n" + std::to_string(n) + "\n!L\n";
  for (int i = 1; i <= n; ++i) lamda += std::to_string(i) + " " + std::to_string(i) + " 1\n";
  lamda += "!T\n" + std::to_string(n - 1) + "\n";
  for (int i = 1; i < n; ++i) lamda += std::to_string(i) + " " + std::to_string(i + 1) + " 1 0\n";
  std::string data = " t\n " + std::to_string(n) + "\n l\n" + std::string(static_cast<std::size_t>(n), '\n') + " l\n";
  for (int i = 1; i <= n; ++i) data += "1 " + std::to_string(i) + " 1\n";
  data += " t\n";
  for (int i = 1; i < n; ++i) data += std::to_string(i + 1) + " " + std::to_string(i) + " 0\n";

  for (const auto& [what, text, lamda_file] :
       {std::tuple{"LAMDA", &lamda, true}, std::tuple{"data file", &data, false}}) {
    SCOPED_TRACE(what);
    Molecule mol;
    ReadError err;
    bool ok = false;
    const std::size_t used = peak_of([&] {
      ok = lamda_file ? molfile::read_lamda(*text, mol, err) : molfile::read_data_file(*text, mol, err);
    });
    ASSERT_TRUE(ok) << err.line << ": " << err.what;
    EXPECT_EQ(mol.levels.size(), static_cast<std::size_t>(n));
    EXPECT_LT(used, 12 * text->size()) << used << " bytes for " << text->size();
    std::printf("%s of %zu bytes: %zu bytes stored, %.1f per byte\n", what, text->size(), used,
                static_cast<double>(used) / static_cast<double>(text->size()));
  }
}

// A catalogue's labels ("12,3,10,0 - 11,3,9,0", longer than a
// std::string holds in itself) are held in the cards and in the model's
// lines without an allocation each: a model of 10^6 lines would otherwise
// make 10^6 of them.
TEST(ReaderMemory, ACatalogueModelMakesNoAllocationPerLine) {
  const int n = 2'000;
  std::string text;
  for (int i = 0; i < n; ++i) {
    const int j = 10 + i % 80, ka = i % 7;
    char card[96];
    std::snprintf(card, sizeof card, "%13.4f%8.4f%8.4f%2d%10.4f%3d%7d%4d%2d%2d%2d%2d    %2d%2d%2d%2d\n",
                  1000.0 + i, 0.05, -5.0, 3, 10.0 + i, 2 * j + 1, 18503, 1404, j, ka, j - ka, 0,
                  j - 1, ka, j - ka - 1, 0);
    text += card;
  }
  molfile::Catalogue cat;
  molfile::PartitionTable table;
  molfile::Model model;
  ReadError err;
  ASSERT_TRUE(molfile::read_partition_table("9.375 10\n300 3000\n", 18503, table, err)) << err.what;
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read ? "read_catalogue" : "catalogue_model");
    const std::size_t before = blocks;
    const bool ok = read ? molfile::read_catalogue(text, cat, err)
                         : molfile::catalogue_model(cat, table, model, err);
    ASSERT_TRUE(ok) << err.line << ": " << err.what;
    EXPECT_LT(blocks - before, 20u);
  }
  ASSERT_EQ(model.lines.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(std::string_view(model.lines[1].label), "11,1,10,0 - 10,1,9,0");
}

}  // namespace
