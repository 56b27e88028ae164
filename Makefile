# make run   : install what is missing, build optimised, start the game
# make test  : install what is missing, build with ASan+UBSan, run every test with ctest
# make bench : build optimised benchmarks and run them all
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: deps run build test test-build bench clean

deps:
	@./scripts/setup-deps

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDARTSLICE_TESTS=OFF > /dev/null
	cmake --build build/release -j $(JOBS) --target dartslice

run: build
	@./scripts/run-game $(RUN_ARGS)

test-build: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDARTSLICE_SANITIZE=ON > /dev/null
	cmake --build build/test -j $(JOBS)

test: test-build
	cd build/test && SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDARTSLICE_TESTS=OFF -DDARTSLICE_BENCH=ON > /dev/null
	cmake --build build/bench -j $(JOBS)
	@set -e; for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
