# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
EDITION ?= 1
JOBS    ?= $(shell nproc)

.PHONY: deps configure build test run demo bench clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@echo "There is nothing to run yet: the game window is not built."

clean:
	rm -rf $(BUILD)
