# A thin wrapper over CMake.
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build test test-sanitize clean demo

all: build

build:
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	$(CMAKE) --build build -j $(JOBS)

test: build
	$(CTEST) --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	$(CTEST) --test-dir build-asan --output-on-failure -j $(JOBS)

# rotlad on the carbon monoxide example, then linepop on its output at
# 20 K; the files land in build/demo/ and the report is printed.
demo: build
	mkdir -p build/demo
	cd build/demo && printf '../../examples/co.const\nco.dat\n' | ../rotlad/rotlad
	cd build/demo && printf 'co.dat\n20\nco_20K.txt\n' | ../linepop/linepop
	cat build/demo/co_20K.txt

clean:
	rm -rf build build-asan
