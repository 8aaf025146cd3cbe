# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
EDITION ?= 1
JOBS    ?= $(shell nproc)

.PHONY: deps configure build test run demo bench package clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@scripts/run-game $(BUILD) $(EDITION)

# Screenshots of all five programs on a virtual X display, into shots/.
demo: build
	@for e in 1 2 3 4 5; do env -u DISPLAY -u WAYLAND_DISPLAY scripts/run-game $(BUILD) $$e || exit 1; done

# Each figure beside its reference, measured in the same run: the picture
# benchmarks, then the real programs on a private Xvfb.
bench: build
	$(BUILD)/bin/wheelword_bench
	$(BUILD)/bin/wheelword_xbench

# The Debian package $(BUILD)/wheelword_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
