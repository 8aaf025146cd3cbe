# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
EDITION ?= 1
JOBS    ?= $(shell nproc)

.PHONY: deps test-deps configure test-configure build test run demo bench package clean
.PHONY: test-sanitize fuzz

# The sanitizer build: its own folder, and the sanitizers' settings for the
# programs that the build runs (the painter, test discovery) and the tests.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV = \
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The suites every test build has: the unit tests, the package tests and
# the screenshots; test-configure adds the end-to-end tests, the benchmarks
# and the fuzzer.
TEST_OPTIONS = -DBUILD_TESTING=ON -DWHEELWORD_PACKAGE_TESTS=ON -DWHEELWORD_DEMO=ON

# SANITIZE_E2E=OFF leaves the end-to-end tests (and the benchmarks, never
# run there) out of the sanitizer suite, where CI is short of time.
SANITIZE_E2E ?= ON

# `make run` installs what the game needs; `make test` the test tools too.
deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --tests

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWHEELWORD_DEMO=ON

test-configure: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(TEST_OPTIONS) \
	  -DWHEELWORD_E2E_TESTS=ON -DWHEELWORD_BENCH=ON -DWHEELWORD_FUZZER=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: test-configure
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole project and the whole suite, end-to-end tests included, under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_OPTIONS) \
	  -DWHEELWORD_E2E_TESTS=$(SANITIZE_E2E) -DWHEELWORD_BENCH=$(SANITIZE_E2E) \
	  -DWHEELWORD_SANITIZE=ON -DWHEELWORD_FUZZER=OFF
	$(SANITIZER_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The picture fuzzer, for FUZZ_SECONDS (default 60) or FUZZ_RUNS runs, into
# a corpus kept in $(BUILD)/fuzz/corpus; what it finds lands in $(BUILD)/fuzz/.
fuzz: test-configure
	cmake --build $(BUILD) -j $(JOBS)
	@scripts/fuzz-pictures $(BUILD)

run: build
	@scripts/run-game $(BUILD) $(EDITION)

# Screenshots of all five programs on a virtual X display, into shots/.
demo: build
	@for e in 1 2 3 4 5; do env -u DISPLAY -u WAYLAND_DISPLAY scripts/run-game $(BUILD) $$e || exit 1; done

# Each figure beside its reference, measured in the same run: the picture
# benchmarks, then the real programs on a private Xvfb.
bench: test-configure
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bin/wheelword_bench
	$(BUILD)/bin/wheelword_xbench

# The Debian package $(BUILD)/wheelword_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
