# make run   : install what is missing, build optimised, start the game
# make test  : install what is missing, build with ASan+UBSan, run every test with ctest
# make bench : build optimised benchmarks and run them all
# make web   : build the browser version into build/web and serve it on 127.0.0.1 (make web-build: build only)
# make test-web : build the browser version and test it in headless Chromium
# make fuzz  : build the libFuzzer targets (clang, ASan+UBSan) and run each for FUZZ_SECONDS
# make soak  : 1,000 kills with the save invariant, then long headless and offscreen runs whose
#              memory and live counts must stay flat (report in build/soak/report.json)
JOBS ?= $(shell nproc)
RUN_ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps run build test test-build bench clean web web-deps web-build test-web fuzz fuzz-build soak

deps:
	@./scripts/setup-deps

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDARTSLICE_TESTS=OFF > /dev/null
	cmake --build build/release -j $(JOBS) --target dartslice services-standin

run: build
	@./scripts/run-game $(RUN_ARGS)

# The sanitizer build is clang's (about twice as fast to compile as gcc's here) and also holds the
# fuzz targets, so that CI's short fuzz runs need no build of their own.
CLANG = -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld-14

test-build: deps
	@# A test build configured by an earlier compiler starts over (its cache would keep that compiler).
	@grep -qs '^CMAKE_CXX_COMPILER:.*=.*clang++-14$$' build/test/CMakeCache.txt || rm -rf build/test/CMakeCache.txt build/test/CMakeFiles
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CLANG) -DDARTSLICE_SANITIZE=ON -DDARTSLICE_FUZZ=ON \
		-DDARTSLICE_FUZZ_COVERAGE=-fsanitize-coverage=inline-8bit-counters,pc-table > /dev/null
	cmake --build build/test -j $(JOBS)

test: test-build
	cd build/test && SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDARTSLICE_TESTS=OFF -DDARTSLICE_BENCH=ON > /dev/null
	cmake --build build/bench -j $(JOBS)
	@set -e; for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

# --- browser build (Emscripten; its libraries are built once from Debian sources into build/web-deps)
WEB_ARGS ?=
# The library cache (WEB_DEPS=DIR shares one between checkouts).
WEB_DEPS ?= $(CURDIR)/build/web-deps
# Debian's Emscripten keeps a frozen cache, so each compiler call would re-check the tools.
EMENV = NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1

web-deps: deps
	@JOBS=$(JOBS) WEB_DEPS=$(abspath $(WEB_DEPS)) ./scripts/setup-web-deps > /dev/null

# Optimised for size (the compressed .wasm must stay under 2 MB; -O3 made it some 90 KB bigger).
web-build: web-deps
	$(EMENV) emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DDARTSLICE_TESTS=OFF \
		-DWEB_DEPS_PREFIX=$(abspath $(WEB_DEPS))/prefix > /dev/null
	$(EMENV) cmake --build build/web-cmake -j $(JOBS) --target dartslice_web
	@./scripts/web-compress
	@./scripts/web-sizes

web: web-build
	@./scripts/serve-web $(WEB_ARGS)

test-web: web-build test-build
	@./scripts/test-web
# --- end browser build
# FUZZ_BUILD=test runs the targets of the sanitizer test build (unoptimised: for short runs, as in CI);
# FUZZ_JOBS runs that many targets at once.
FUZZ_BUILD ?= fuzz
FUZZ_JOBS ?= 1

fuzz-build: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) \
		-DDARTSLICE_TESTS=OFF -DDARTSLICE_SANITIZE=ON -DDARTSLICE_FUZZ=ON > /dev/null
	cmake --build build/fuzz -j $(JOBS)

fuzz: $(if $(filter test,$(FUZZ_BUILD)),test-build,fuzz-build)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_DIR=build/$(FUZZ_BUILD) ./scripts/run-fuzz

soak: build test-build
	./scripts/soak

clean:
	rm -rf build
