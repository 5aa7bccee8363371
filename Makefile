# The README's commands. Every target installs what is missing for its job first.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs for in `make fuzz`; `make test` runs each for a minute.
FUZZ_SECONDS ?= 600

.PHONY: configure build run test fuzz bench package clean

configure:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

# The program, its tests and benchmarks.
build:
	scripts/install-deps build
	$(MAKE) --no-print-directory configure
	cmake --build build -j$(JOBS)

# The program alone, with nothing that only the tests need.
run:
	scripts/install-deps run
	$(MAKE) --no-print-directory configure
	cmake --build build -j$(JOBS) --target kopfquiz
	scripts/run-kopfquiz build/startup/kopfquiz build/kopfquiz.png

# The tests twice: as built, then under AddressSanitizer and UndefinedBehaviorSanitizer.
test:
	scripts/install-deps test
	$(MAKE) --no-print-directory build
	ctest --test-dir build --output-on-failure -j$(JOBS)
	fuzz/run 60
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOPFQUIZ_SANITIZE=ON
	cmake --build build-sanitize -j$(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j$(JOBS)

fuzz:
	scripts/install-deps test
	fuzz/run $(FUZZ_SECONDS)

bench:
	scripts/install-deps test
	bench/run

# build/package/kopfquiz_VERSION_ARCH.deb, built by debian/ from a copy of the tracked files.
package:
	scripts/install-deps package
	scripts/build-package

clean:
	rm -rf build build-sanitize build-fuzz
