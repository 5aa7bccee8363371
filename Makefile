# The README's commands. Every target installs what is missing first.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs for in `make fuzz`; `make test` runs each for a minute.
FUZZ_SECONDS ?= 600

.PHONY: deps build run test fuzz bench package clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j$(JOBS)

run: build
	scripts/run-kopfquiz build/startup/kopfquiz build/kopfquiz.png

# The tests twice: as built, then under AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	ctest --test-dir build --output-on-failure -j$(JOBS)
	fuzz/run 60
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOPFQUIZ_SANITIZE=ON
	cmake --build build-sanitize -j$(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j$(JOBS)

fuzz: deps
	fuzz/run $(FUZZ_SECONDS)

bench: deps
	bench/run

package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-sanitize build-fuzz
