#!/usr/bin/env bash
# Run by autopkgtest as root in a throwaway root of a Debian release, in a copy of the source
# (see release-root.sh): `make run` with every warning an error, then what the unit and widget
# tests need built and run, then the package built (its own run of those tests left out),
# linted and tested by this release's tools.
set -euo pipefail

jobs=${JOBS:-2}
make run OPTIONS=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON JOBS="$jobs"

# The unit and widget tests are the test programs of their names, and they run the program.
tests=$(ctest --test-dir build -N -L '^(unit|widget)$' 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
targets=$(cmake --build build --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
# shellcheck disable=SC2046 # one target a word
cmake --build build -j"$jobs" --target kopfquiz-sound $(grep -x -F -f <(echo "$tests") <<<"$targets")
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" -L '^(unit|widget)$'

scripts/install-deps package
DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck JOBS=$jobs scripts/build-package build/package
package=$(ls build/package/kopfquiz_*.deb)
# kopfquiz has no homepage to name. AppStream 1.0 warns of that, and a lintian that runs the
# validator turns the warning into its tag appstream-metadata-validation-failed. The validator
# lets exactly this remark be lowered for a component without a homepage: with it lowered and
# nothing else, the package's metadata must pass here, and only then is that tag set aside.
lint_options=()
if command -v appstreamcli >/dev/null &&
  [ -n "$(lintian-explain-tags appstream-metadata-validation-failed 2>/dev/null)" ]; then
  tree=$(mktemp -d)
  dpkg-deb -x "$package" "$tree"
  appstreamcli validate-tree --no-net --override=url-homepage-missing=info "$tree"
  rm -rf "$tree"
  lint_options=(--suppress-tags appstream-metadata-validation-failed)
fi
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "${lint_options[@]}" "$package"
autopkgtest --no-built-binaries "$package" ./ -- null
echo "built, tested, packaged, lint-clean and tested as installed on $(. /etc/os-release && echo "$PRETTY_NAME")"
