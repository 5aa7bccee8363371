#!/usr/bin/env bash
# release-root.sh SOURCE_DIR RELEASE: the program on another Debian release than this machine's,
# in a throwaway root of it (scripts/make-root, entered through autopkgtest-virt-unshare), as
# in-release-root.sh does it there: the Debian package built with every warning an error, its
# build running the unit and widget tests; then linted by that release's lintian and tested as
# installed by its autopkgtest. Nothing is installed on this machine.
set -euo pipefail

usage="usage: release-root.sh SOURCE_DIR RELEASE"
source_dir=${1:?$usage}
release=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "making and entering a root of its own needs root; skipped"
  exit 77
fi

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

# The root gets the source package of the tracked files, not the checkout with its build folders.
tree=$workdir/source/kopfquiz
mkdir -p "$tree"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp -P --parents -t "$tree")
(cd "$tree" && dpkg-source -b . >/dev/null)

# The root comes with what the jobs need there, so that a run downloads nothing: the build and
# its tests, and the program's run-time packages with the private X server and screenshot tools
# that the installed package's own test uses.
packages=$({
  "$source_dir/scripts/install-deps" --list run "$release"
  "$source_dir/scripts/install-deps" --list package "$release"
  sed -n 's/^Depends://p' "$here/release-control" | tr ',' '\n'
} | tr -d ' ' | grep -v -x '' | sort -u)
# shellcheck disable=SC2086 # one package name a word
tarball=$("$source_dir/scripts/make-root" "$release" apt $packages)

if ! PATH=$here/unshare-as-root:$PATH autopkgtest --no-built-binaries \
  --override-control "$here/release-control" --env "JOBS=${JOBS:-2}" \
  "$workdir"/source/kopfquiz_*.dsc -- unshare --tarball "$tarball" >"$workdir/autopkgtest.log" 2>&1; then
  tail -n 80 "$workdir/autopkgtest.log" >&2
  exit 1
fi
grep -E '^(ok|built|[0-9]+% tests passed|Total Test time)' "$workdir/autopkgtest.log" || true
sed -n '/@@@@ summary/,$p' "$workdir/autopkgtest.log"
