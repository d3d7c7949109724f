# The two commands a newcomer runs: `make play` and `make test`. Both install what they need first.
.PHONY: play test test-asan bench fuzz screenshots deps format check-style clean

JOBS ?= $(shell nproc)
ARGS ?=

deps:
	@bash tools/install-deps.sh

build/%/build.ninja: | deps
	@cmake --preset $* >/dev/null

play: deps build/release/build.ninja
	@cmake --build --preset release -j $(JOBS) --target quillrun
	./build/release/apps/quillrun/quillrun $(ARGS)

# Pictures of the real game played by a script (docs/screenshots/run/shots.txt), drawn offscreen from a fresh
# player's data: into build/screenshots, or where OUT says (OUT=docs/screenshots/run refreshes the README's).
OUT ?= build/screenshots
screenshots: deps build/release/build.ninja
	@cmake --build --preset release -j $(JOBS) --target quillrun
	@mkdir -p $(OUT)
	SDL_VIDEODRIVER=offscreen ./build/release/apps/quillrun/quillrun --screenshot $(OUT) \
		--script docs/screenshots/run/shots.txt --data-dir "$$(mktemp -d)"

test: deps build/debug/build.ninja
	@cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

test-asan: deps build/asan/build.ninja
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps build/release/build.ninja
	@cmake --build --preset release -j $(JOBS)
	@bash tools/run-benchmarks.sh build/release

fuzz: deps build/fuzz/build.ninja
	@cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	@bash tools/run-fuzzers.sh build/fuzz $(or $(FUZZ_SECONDS),20)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# clang-format, the layers and clang-tidy over the tree (CI runs it).
check-style: deps build/debug/build.ninja
	@bash tools/check-style.sh build/debug

clean:
	rm -rf build
