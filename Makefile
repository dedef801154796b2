# Sylvane: `make` builds, `make test` runs every test headless, `make run`
# starts the program in the current directory. SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/.
# `make install` installs the programs, the desktop entry, the icon and the
# manual pages under PREFIX (default /usr/local), honouring DESTDIR;
# `make package` builds a Debian package in build/package/.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DSYLVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
endif

.PHONY: all deps configure build test run bench install package fuzz clean

all: build

deps:
	@scripts/install-deps

configure:
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	@$(MAKE) --no-print-directory build
	@cd $(BUILD_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@$(BUILD_DIR)/sylvane

bench: deps
	@$(MAKE) --no-print-directory build
	@$(BUILD_DIR)/sylvane-bench

install: deps
	@$(MAKE) --no-print-directory build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

package: deps
	@$(MAKE) --no-print-directory build
	@cd $(BUILD_DIR) && cpack -G DEB

# The readers of outside text under libFuzzer, each for FUZZ_TIME seconds,
# built with clang in build-fuzz/. Each harness starts from its corpus in
# tests/fuzz/corpus/NAME and keeps what it finds in build-fuzz/corpus/NAME;
# a crash is left in build-fuzz/artifacts/ and fails the target.
FUZZ_TIME ?= 60
FUZZERS ?= ped_reader pedigree_json ped_family tsv_family family_json

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSYLVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
	@rm -rf build build-sanitize build-fuzz
