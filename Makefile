# A thin wrapper over CMake.
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
BUILD_DIR ?= build
# Installs from the distribution what the tests and the package need and
# the machine lacks (sudo when not root); INSTALL_DEPS=true skips it.
INSTALL_DEPS ?= bash tools/install_deps.sh

.PHONY: all deps configure build test test-sanitize test-capacity check-deps demo package fuzz bench plot-rotdiag plot-ltespec plot-nltemodel clean

all: build

deps:
	@$(INSTALL_DEPS)

configure:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# The programs alone, without the test suite; the build's output goes to
# $(BUILD_DIR)/build.log and is shown only when something fails.
build:
	@bash tools/quiet_build.sh $(BUILD_DIR) $(JOBS) programs -- -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# What is missing is installed first.  Without GoogleTest or a library
# the configuration leaves a line saying what to install; then there are
# no tests to build or run.  The build's and the tests' output go to logs
# in the build folder (build.log, test.log), shown when something fails;
# the run ends with "N passed, N failed".
test:
	@$(INSTALL_DEPS)
	@bash tools/quiet_test.sh $(BUILD_DIR) $(JOBS) -- -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

test-sanitize:
	@$(INSTALL_DEPS)
	@bash tools/quiet_test.sh build-asan $(JOBS) -- -DCMAKE_BUILD_TYPE=Debug -DROTLINES_STATIC_RUNTIME=OFF $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# The same tests on a build with raised capacities.
test-capacity:
	@$(INSTALL_DEPS)
	@bash tools/quiet_test.sh build-cap $(JOBS) -- -DCMAKE_BUILD_TYPE=Release -DLINEPOP_MAXLEV=120 -DROTLAD_MAXJ=60 $(CMAKE_FLAGS)

# Every header the build read and every library its programs load comes
# from a package that tools/install_deps.sh installs (after `make test`).
check-deps:
	@bash tools/check_deps.sh $(BUILD_DIR)

# rotlad on the carbon monoxide example, then linepop on its output at
# 20 K, shown as at a terminal; the files land in build/demo/.  Only the
# two programs are built, with the build's output kept in build/build.log.
demo:
	@bash tools/quiet_build.sh $(BUILD_DIR) $(JOBS) rotlad linepop -- -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	@bash tools/demo.sh $(BUILD_DIR)

# The Debian package of the programs and their manual pages, built apart
# from the tests in build-package/.
package:
	@$(INSTALL_DEPS)
	$(CMAKE) -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DROTLINES_TESTS=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB

# Runs each fuzz target for FUZZ_SECONDS (clang with libFuzzer).
FUZZ_SECONDS ?= 60
fuzz:
	bash fuzz/run.sh $(FUZZ_SECONDS)

# Wall time, instructions and memory of the programs on their largest inputs.
bench: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)
	bash bench/run.sh

# The README's rotation diagram (examples/rotdiag_co.png), drawn again from
# the example files: the exact LTE fit of examples/co_measured.csv.
plot-rotdiag: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target rotdiag
	$(BUILD_DIR)/rotdiag/rotdiag -m lte -w 2 --plot examples/rotdiag_co.png \
	  examples/co.lamda examples/co_measured.csv > /dev/null

# The README's spectrum (examples/ltespec_hyperfine.png), drawn again from
# the example files: two clumps of the example molecule HFX+ whose
# hyperfine components overlap (examples/hyperfine.toml).
plot-ltespec: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target ltespec
	$(BUILD_DIR)/ltespec/ltespec --model examples/hyperfine.toml --plot examples/ltespec_hyperfine.png

# The excitation temperatures of docs/nltemodel.md (examples/nltemodel_density.png),
# drawn again from the example files: CO's lines up to 461 GHz from
# n(H2) = 10 to 10^7 cm^-3, four models a decade, with the illustrative
# rates of examples/co_h2.lamda.
plot-nltemodel: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target nltemodel
	$(BUILD_DIR)/nltemodel/nltemodel -T 20 -n H2=1e1:1e7:x1.7782794100389228 -N 1e14 --fmax 500 \
	  --plot examples/nltemodel_density.png examples/co_h2.lamda > /dev/null

clean:
	rm -rf $(BUILD_DIR) build build-asan build-cap build-fuzz build-package build-nogtest build-nolib build-nocli
