// A program linked with its own C++ runtime (ROTLINES_STATIC_RUNTIME, as
// the package is built) must not load a shared library that uses the
// system's: an exception thrown in that library cannot be unwound by the
// program's runtime, and the run aborts.  ldd shows what a program loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

TEST(SharedRuntime, NoProgramWithItsOwnRuntimeLoadsASharedCxxLibrary) {
  if (!ROTLINES_STATIC_RUNTIME) GTEST_SKIP() << "the programs use the shared C++ runtime";
  std::string ldd;
  for (const char* p : {"/usr/bin/ldd", "/bin/ldd"})
    if (access(p, X_OK) == 0) ldd = p;
  if (ldd.empty()) GTEST_SKIP() << "ldd is not installed";
  const std::vector<std::string> programs = {PROGRAMS_WITH_RUNTIME};
  ASSERT_FALSE(programs.empty());
  testsupport::TempDir dir;
  for (const std::string& program : programs) {
    const auto r = testsupport::run_process(ldd, "", dir.path(), 20, {program});
    ASSERT_EQ(r.status, 0) << program << "\n" << r.err;
    EXPECT_EQ(r.out.find("libstdc++"), std::string::npos)
        << program << " loads the shared C++ runtime through a library:\n" << r.out;
  }
}

}  // namespace
