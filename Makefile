# A thin wrapper over CMake.
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build test test-sanitize test-capacity demo fuzz bench clean

all: build

build:
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	$(CMAKE) --build build -j $(JOBS)

test: build
	$(CTEST) --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DROTLINES_STATIC_RUNTIME=OFF $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	$(CTEST) --test-dir build-asan --output-on-failure -j $(JOBS)

# The same tests on a build with raised capacities.
test-capacity:
	$(CMAKE) -S . -B build-cap -DCMAKE_BUILD_TYPE=Release -DLINEPOP_MAXLEV=120 -DROTLAD_MAXJ=60 $(CMAKE_FLAGS)
	$(CMAKE) --build build-cap -j $(JOBS)
	$(CTEST) --test-dir build-cap --output-on-failure -j $(JOBS)

# rotlad on the carbon monoxide example, then linepop on its output at
# 20 K; the files land in build/demo/ and the report is printed.
demo: build
	mkdir -p build/demo
	cd build/demo && printf '../../examples/co.const\nco.dat\n' | ../rotlad/rotlad
	cd build/demo && printf 'co.dat\n20\nco_20K.txt\n' | ../linepop/linepop
	cat build/demo/co_20K.txt

# Runs each fuzz target for FUZZ_SECONDS (clang with libFuzzer).
FUZZ_SECONDS ?= 60
fuzz:
	bash fuzz/run.sh $(FUZZ_SECONDS)

# Wall time, instructions and memory of both programs on the largest inputs.
bench: build
	bash bench/run.sh

clean:
	rm -rf build build-asan build-cap build-fuzz
