// The free-form scanner takes a record in whatever pieces the unit's
// buffer gives: fed in pieces of any size, it must end as it does on
// whole records, with the same values, error and offending text.  Checked
// over every saved input of the list_reader fuzz target and a few edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/list_values.hpp"
#include "recio/list_scanner.hpp"
#include "support/process.hpp"

namespace {

using fuzz::items_into;
using fuzz::split_records;
using fuzz::Values;
using recio::ListItem;
using recio::ListScanner;

struct Outcome {
  bool done = false;
  ListScanner::Error error = ListScanner::Error::none;
  std::size_t filled = 0;
  std::string value;
  std::size_t record = 0;
  bool operator==(const Outcome&) const = default;
};

// A read as read_list does it over `records`, each fed in pieces of
// `piece` characters (0: whole).
Outcome scan(const std::vector<std::string_view>& records, std::span<const ListItem> items,
             std::size_t piece) {
  ListScanner s(items);
  Outcome o;
  for (std::size_t r = 0; r < records.size(); ++r) {
    o.record = r;
    const std::string_view rec = records[r];
    std::size_t pos = 0;
    do {
      if (piece == 1) {
        EXPECT_EQ(s.feed({}), 0u) << "an empty piece was used";
      }
      const std::size_t n = piece == 0 ? rec.size() : std::min(piece, rec.size() - pos);
      const std::size_t used = s.feed(rec.substr(pos, n));
      EXPECT_TRUE(used == n || s.done() || s.failed()) << "a piece was left unused";
      pos += n;
    } while (pos < rec.size() && !s.done() && !s.failed());
    if (!s.done() && !s.failed()) s.end_record();
    if (s.failed() || s.done()) break;
  }
  o.done = s.done();
  o.error = s.error();
  o.filled = s.items_filled();
  if (s.failed()) o.value = s.value_text();
  return o;
}

void expect_pieces_agree(std::string_view text, const std::vector<int>& kinds) {
  const std::vector<std::string_view> records = split_records(text);
  Values whole_values;
  const Outcome whole = scan(records, items_into(whole_values, kinds), 0);
  const std::size_t pieces[] = {1, 2, 3, 5, 8, 13, 64};
  for (const std::size_t piece : pieces) {
    SCOPED_TRACE(piece);
    Values values;
    EXPECT_EQ(scan(records, items_into(values, kinds), piece), whole);
    EXPECT_TRUE(values == whole_values) << "other values read in pieces";
  }
}

}  // namespace

// The saved inputs use the target's layout: the item count in the low four
// bits of the first byte, two bits of type per item in the next two, a
// byte that does not matter here, then the records.
TEST(ListScannerPieces, AgreeWithWholeRecordsOnEverySavedFuzzInput) {
  std::size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LIST_READER_CORPUS)) {
    const std::string bytes = testsupport::read_file(entry.path());
    if (bytes.size() < 4) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned type_bits = static_cast<unsigned>(data[1] | (data[2] << 8));
    std::vector<int> kinds;
    for (std::size_t k = 0; k < (data[0] & 0x0Fu) % 9; ++k)
      kinds.push_back(static_cast<int>((type_bits >> (2 * k)) & 3));
    expect_pieces_agree(std::string_view(bytes).substr(4), kinds);
    ++inputs;
  }
  EXPECT_GT(inputs, 40u);
}

TEST(ListScannerPieces, AgreeAtTheEdgesOfValues) {
  const std::string long_value(4096, '7');
  struct Case {
    std::string text;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"12 , 3.5e2\t-7", {0, 1, 2}},
      {"1,\n,2", {0, 0}},
      {"1,\n2", {0, 0}},
      {"1 ,, 2", {0, 0}},
      {",5", {0}},
      {"3*1.0 2", {2, 2}},
      {"1 2 3 4", {0, 0}},
      {long_value + " 1", {2, 0}},
      {long_value + "7 1", {2, 0}},
      {"1e39 5", {1, 1}},
      {"\n\n  \n4", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    expect_pieces_agree(c.text, c.kinds);
  }
}
