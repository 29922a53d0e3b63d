# The two everyday commands: `make run` and `make test`. Both install what a fresh
# Debian 12 machine lacks, then configure and build in Release.
# `make windows` cross-builds the Windows programs, zip and installer (Qt for Windows is built
# once and cached, see scripts/windows/build-qt.sh); `make test-windows` checks them under Wine.
# `make web` builds the browser page (a static site in build-web/), `make test-web` checks it in
# Debian's Chromium, Firefox ESR and WebKitGTK.
# `make test-arm64` and `make test-wasm` build tyngdlek-sim for ARM64 (run under qemu) and for
# WebAssembly (run under Node.js), where the simulation's 80-bit type is the software one, and
# compare what it prints with this machine's build, byte for byte.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
WINDOWS_BUILD_DIR ?= build-windows
ARM64_BUILD_DIR ?= build-arm64
WASM_BUILD_DIR ?= build-wasm
# The browser page: the model's WebAssembly module is built in WEB_WASM_BUILD_DIR, the static
# site lands in WEB_BUILD_DIR.
WEB_WASM_BUILD_DIR ?= build-web-wasm
WEB_BUILD_DIR ?= build-web
# Debian's emscripten finds its JavaScript modules there when the machine's node is not
# Debian's own.
EMSCRIPTEN_NODE_PATH ?= /usr/share/nodejs
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench package clean format windows test-windows \
	arm64 test-arm64 wasm test-wasm web test-web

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

# Only the Qt-free parts: the core, the lesson code and tyngdlek-sim.
arm64:
	@bash scripts/install-deps.sh arm64
	cmake -S . -B $(ARM64_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=scripts/cross/aarch64-linux-gnu.cmake \
		-DTYNGDLEK_CORE_ONLY=ON -DTYNGDLEK_TESTS=OFF
	cmake --build $(ARM64_BUILD_DIR) -j $(JOBS) --target tyngdlek-sim

test-arm64: build arm64
	bash tests/tools/sim-same-bytes.sh arm64 $(BUILD_DIR)/src/tools/sim/tyngdlek-sim \
		qemu-aarch64 -L /usr/aarch64-linux-gnu $(ARM64_BUILD_DIR)/src/tools/sim/tyngdlek-sim

wasm:
	@bash scripts/install-deps.sh wasm
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) emcmake cmake -S . -B $(WASM_BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DTYNGDLEK_CORE_ONLY=ON -DTYNGDLEK_TESTS=OFF
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) cmake --build $(WASM_BUILD_DIR) -j $(JOBS) --target tyngdlek-sim

test-wasm: build wasm
	bash tests/tools/sim-same-bytes.sh wasm $(BUILD_DIR)/src/tools/sim/tyngdlek-sim \
		node $(WASM_BUILD_DIR)/src/tools/sim/tyngdlek-sim.js

# The page: the model, recording and exports of src/ in WebAssembly (the software 80-bit
# type), the page's script bundled by esbuild; npm installs exactly the lock file's packages.
web:
	@bash scripts/install-deps.sh web
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) emcmake cmake -S . -B $(WEB_WASM_BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DTYNGDLEK_CORE_ONLY=ON -DTYNGDLEK_TESTS=OFF -DTYNGDLEK_WEB=ON $(CMAKE_FLAGS) \
		-DTYNGDLEK_QRCODEGEN_SOURCE=$$(bash scripts/debian-source.sh qr-code-generator | tail -n1)/cpp
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) cmake --build $(WEB_WASM_BUILD_DIR) -j $(JOBS) --target tyngdlek-web
	cd web && npm ci --no-audit --no-fund --loglevel=error
	node web/build.mjs $(WEB_WASM_BUILD_DIR) $(WEB_BUILD_DIR)

# The page in the three engines (Chromium and Firefox ESR headless, WebKitGTK on a private
# Xvfb), served from build-web on localhost; the readouts and the saved CSV are compared with
# this machine's tyngdlek-sim. TYNGDLEK_ENGINES=firefox,webkit (a comma list) runs fewer.
test-web: configure web
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tyngdlek-sim
	TYNGDLEK_SITE=$(abspath $(WEB_BUILD_DIR)) \
		TYNGDLEK_SIM=$(abspath $(BUILD_DIR))/src/tools/sim/tyngdlek-sim \
		node --test web/test/*.test.mjs

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WINDOWS_BUILD_DIR) $(ARM64_BUILD_DIR) $(WASM_BUILD_DIR) \
		$(WEB_WASM_BUILD_DIR) $(WEB_BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
