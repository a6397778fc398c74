# Entry points for building, playing and testing Skyward Salvage. Each target runs the setup script
# first, so a fresh Debian machine needs nothing but these commands.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: setup configure build play test test-cpp test-services services bench soak format clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD_DIR)/skyward $(ARGS)

test: build
	@bash scripts/test.sh $(BUILD_DIR)

services: setup
	@node services/bin/serve.js

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

# Long autoplay session against the local marketplace: frame time and memory of the first and last
# game minute. SOAK_MINUTES=2 for a quick check.
SOAK_MINUTES ?= 30
soak: build
	@bash bench/soak/run.sh $(BUILD_DIR) $(SOAK_MINUTES)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
