# Sylvane: `make` builds, `make test` runs every test headless, `make run`
# starts the program in the current directory. SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/.
# `make install` installs the programs, the desktop entry, the icons and the
# manual pages under PREFIX (default /usr/local), honouring DESTDIR;
# `make package` builds the Debian package in build-package/.
#
# Each target installs what it needs and no more (scripts/install-deps):
# `make run`, `make install` and `make package` what building and running
# need; `make test`, `make bench` and `make fuzz` add what the tests need.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DSYLVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
endif

# What the leak checker of the sanitizer runs leaves aside: the libraries'
# own leaks (fontconfig's, when a figure is drawn).
LEAK_SUPPRESSIONS = $(CURDIR)/tests/sanitizer/leak-suppressions.txt

# A build folder that `make run` or `make install` makes holds the programs
# alone; `make test` and `make bench` add the tests and the benchmarks, which
# it then keeps.
PROGRAMS_ONLY = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DSYLVANE_TESTS=OFF)

.PHONY: all deps test-deps package-deps configure build test run bench install package fuzz clean

all: build

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --test

package-deps:
	@scripts/install-deps --package

configure:
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

# TARGET=NAME builds that target alone.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(if $(TARGET),--target $(TARGET))

test: test-deps
	@$(MAKE) --no-print-directory build CMAKE_FLAGS='$(CMAKE_FLAGS) -DSYLVANE_TESTS=ON'
	@cd $(BUILD_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(LEAK_SUPPRESSIONS):print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build TARGET=sylvane CMAKE_FLAGS='$(CMAKE_FLAGS) $(PROGRAMS_ONLY)'
	@$(BUILD_DIR)/sylvane

bench: test-deps
	@$(MAKE) --no-print-directory build CMAKE_FLAGS='$(CMAKE_FLAGS) -DSYLVANE_TESTS=ON'
	@$(BUILD_DIR)/sylvane-bench

install: deps
	@$(MAKE) --no-print-directory build CMAKE_FLAGS='$(CMAKE_FLAGS) $(PROGRAMS_ONLY)'
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

# Built apart, in build-package/, with Debian's compiler flags and the times
# of the last commit (scripts/build-package).
package: package-deps
	@scripts/build-package build-package

# The readers of outside text under libFuzzer, each for FUZZ_TIME seconds,
# built with clang in build-fuzz/. Each harness starts from its corpus in
# tests/fuzz/corpus/NAME and keeps what it finds in build-fuzz/corpus/NAME;
# a crash is left in build-fuzz/artifacts/ and fails the target.
FUZZ_TIME ?= 60
FUZZERS ?= ped_reader pedigree_json ped_family tsv_family family_json

fuzz: test-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSYLVANE_FUZZ=ON -DSYLVANE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@mkdir -p build-fuzz/artifacts
	@set -e; for f in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus/$$f; \
	  echo "fuzz: $$f for $(FUZZ_TIME) s"; \
	  build-fuzz/tests/fuzz/fuzz_$$f -max_total_time=$(FUZZ_TIME) -max_len=4096 -print_final_stats=1 \
	    -dict=tests/fuzz/$$f.dict -artifact_prefix=build-fuzz/artifacts/$$f- \
	    build-fuzz/corpus/$$f tests/fuzz/corpus/$$f; \
	done

clean:
	@rm -rf build build-sanitize build-fuzz build-package build-package-again
