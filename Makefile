# Voxa: `make run` sets up, builds, lays out the demo installation and starts it;
# `make test` sets up, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run demo bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	scripts/make-demo $(BUILD)

run: demo
	scripts/run-demo $(BUILD)

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)
