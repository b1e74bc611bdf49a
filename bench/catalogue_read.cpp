// Times molfile's catalogue reader on a file held in memory:
//
//   catalogue_read FILE [RUNS]
//
// Reads FILE once into memory, then reads its cards RUNS times (default
// 5) and prints the cards, the median time of a read (wall, and the
// processor time of the process: user and system, the page faults of
// the cards' memory included; on a busy machine the wall time waits for
// a processor, the processor time does not), the processor time per
// card, and the memory the cards take: the resident set after the last
// read beyond the one before the first (the file's text already in
// memory), per card.  Under callgrind, with --toggle-collect on
// molfile::read_catalogue, the instructions counted are the reader's own.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "molfile/catalogue.hpp"
#include "molfile/read_file.hpp"

namespace {

// The resident set now, KiB (Linux: /proc/self/statm, in pages).
long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return -1;
  return resident * 4;
}

// The processor time of the process so far, ms.
double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: catalogue_read FILE [RUNS]\n");
    return 2;
  }
  const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
  std::string text;
  molfile::ReadError err;
  if (!molfile::read_file(argv[1], text, err)) {
    std::fprintf(stderr, "catalogue_read: %s: %s\n", argv[1], err.what.c_str());
    return 2;
  }
  const long before = resident_kib();
  std::vector<double> ms, cpu;
  std::size_t cards = 0;
  long after = 0;
  for (int i = 0; i < runs; ++i) {
    molfile::Catalogue cat;
    const double c0 = cpu_ms();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = molfile::read_catalogue(text, cat, err);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(cpu_ms() - c0);
    if (!ok) {
      std::fprintf(stderr, "catalogue_read: %s:%d: %s\n", argv[1], err.line, err.what.c_str());
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    cards = cat.cards.size();
    if (i == runs - 1) after = resident_kib();
  }
  const double cpu_median = median(cpu);
  std::printf("cards %zu\nwall_ms %.1f\ncpu_ms %.1f\ncpu_ns_per_card %.0f\nbytes_per_card %.0f\n"
              "file_mib %.1f\n",
              cards, median(ms), cpu_median, cpu_median * 1e6 / static_cast<double>(cards),
              static_cast<double>(after - before) * 1024.0 / static_cast<double>(cards),
              static_cast<double>(text.size()) / (1 << 20));
  return 0;
}
