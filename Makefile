# The two everyday commands: `make run` and `make test`. Both install what a fresh
# Debian 12 machine lacks, then configure and build in Release.
# `make windows` cross-builds the Windows programs, zip and installer (Qt for Windows is built
# once and cached, see scripts/windows/build-qt.sh); `make test-windows` checks them under Wine.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
WINDOWS_BUILD_DIR ?= build-windows
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench package clean format windows test-windows

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTYNGDLEK_BENCH=ON -DTYNGDLEK_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

package: build
	cd $(BUILD_DIR) && cpack -G DEB

windows:
	@bash scripts/install-deps.sh windows
	JOBS=$(JOBS) WINDOWS_BUILD_DIR=$(WINDOWS_BUILD_DIR) CMAKE_FLAGS="$(CMAKE_FLAGS)" \
		bash scripts/windows/build.sh

# The Linux tyngdlek-sim is the reference the Windows one is compared with.
test-windows: build windows
	bash tests/windows/run-all.sh $(WINDOWS_BUILD_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WINDOWS_BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
