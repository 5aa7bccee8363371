# The README's commands. Every target installs what is missing for its job first.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs for in `make fuzz`; `make test` runs each for a minute.
FUZZ_SECONDS ?= 600
# CMake options for `make build` and `make run`; CMake keeps them for later builds in build/.
OPTIONS ?=
# What `make check` adds: every warning an error. `make test` builds in the same tree with the
# same compiler flags, so that either one after the other rebuilds nothing.
CHECK_OPTIONS = -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# What `make test` adds besides: the benchmarks built, the package installed, and the program
# built, tested and packaged on the other Debian release.
TEST_OPTIONS = $(CHECK_OPTIONS) -DKOPFQUIZ_BENCH=ON -DKOPFQUIZ_PACKAGE_TESTS=ON \
               -DKOPFQUIZ_OTHER_RELEASE_TEST=ON
# `make test`'s second tree: the tests under the sanitizers. The benchmarks, built and checked
# for warnings in the first, test nothing and stay out, said outright since CMake would keep
# what an earlier configure of the tree chose.
SANITIZE_OPTIONS = $(CHECK_OPTIONS) -DKOPFQUIZ_SANITIZE=ON -DKOPFQUIZ_BENCH=OFF

.PHONY: configure build run check test fuzz bench package clean

configure:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(OPTIONS)

# The program and its tests.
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

# The edit loop: build what changed, then the tests that need no display, sound server or root.
check:
	scripts/install-deps check
	$(MAKE) --no-print-directory build OPTIONS="$(CHECK_OPTIONS)"
	ctest --test-dir build --output-on-failure -j$(JOBS) -L '^(unit|widget)$$'

# The tests twice: as built, then under AddressSanitizer and UndefinedBehaviorSanitizer.
test:
	scripts/install-deps test
	$(MAKE) --no-print-directory build OPTIONS="$(TEST_OPTIONS)"
	ctest --test-dir build --output-on-failure -j$(JOBS)
	fuzz/run 60
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug $(SANITIZE_OPTIONS)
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
