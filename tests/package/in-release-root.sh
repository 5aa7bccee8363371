#!/usr/bin/env bash
# Run by autopkgtest as root in a throwaway root of a Debian release, in a copy of the source
# (see release-root.sh): the Debian package built with every warning an error, its build running
# the unit and widget tests on this release's compiler and Qt, then linted and tested as
# installed by this release's tools. One build serves all three, since the package's own test
# step runs exactly those tests.
set -euo pipefail

jobs=${JOBS:-2}
scripts/install-deps package
DEB_CFLAGS_APPEND=-Werror DEB_CXXFLAGS_APPEND=-Werror DEB_BUILD_OPTIONS="parallel=$jobs" \
  JOBS=$jobs scripts/build-package build/package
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
echo "built with its unit and widget tests, packaged, lint-clean and tested as installed on $(. /etc/os-release && echo "$PRETTY_NAME")"
