#!/usr/bin/env bash
# Builds the Debian package from debian/, checks its contents and dependencies and lints it here;
# then, in a throwaway root of this machine's release (scripts/make-root, entered through
# autopkgtest-virt-unshare), runs its own tests (debian/tests) under autopkgtest, and with the
# package installed there by apt validates the installed menu entry and metadata, starts the
# installed program through its menu entry's command and removes the package again
# (installed-package.sh). Nothing is installed on this machine. Also checks that a source
# package made in a checkout leaves the build folders out.
set -euo pipefail

usage="usage: install-package.sh SOURCE_DIR END_TO_END_TEST"
source_dir=${1:?$usage}
end_to_end_test=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "making and entering a root of its own needs root; skipped"
  exit 77
fi

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

# `dpkg-source -b .` in a checkout after `make package` and `make test`: the tracked files with
# the build folders beside them, which the source package must not carry.
check_source_package() {
  local tree=$workdir/source/kopfquiz
  mkdir -p "$tree"
  git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp -P --parents -t "$tree")
  for folder in build/package build-sanitize build-fuzz; do
    mkdir -p "$tree/$folder"
    echo output >"$tree/$folder/output"
  done
  (cd "$tree" && dpkg-source -b . >/dev/null)
  local packed
  packed=$(tar -tf "$workdir"/source/kopfquiz_*.tar.xz | grep -E '^kopfquiz/build(-[a-z]+)?/' || true)
  if [ -n "$packed" ]; then
    echo "the source package carries build output:" $packed >&2
    exit 1
  fi
}
check_source_package

# The unit and widget tests ran in this build's ctest already: the package build leaves them out.
if ! DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
  "$source_dir/scripts/build-package" "$workdir/package" >"$workdir/build.log" 2>&1; then
  tail -n 40 "$workdir/build.log" >&2
  exit 1
fi
package=$(ls "$workdir"/package/kopfquiz_*_*.deb)

# The sound module sits beside the program; the program does not link the sound libraries, so
# only the module's links keep them among the package's dependencies.
contents=$(dpkg-deb -c "$package")
if ! grep -q ' \./usr/lib/kopfquiz/kopfquiz-sound\.so$' <<<"$contents"; then
  echo "the package lacks the sound module beside the program" >&2
  exit 1
fi
# The default sounds are the same on every architecture: under /usr/share, found by the program
# through a relative link beside it.
if ! grep -q ' \./usr/share/kopfquiz/SoundFiles/Correct/[^/]*\.wav$' <<<"$contents" ||
   ! grep -q ' \./usr/lib/kopfquiz/SoundFiles -> \.\./\.\./share/kopfquiz/SoundFiles$' <<<"$contents"; then
  echo "the package lacks the sounds under /usr/share or their link beside the program" >&2
  exit 1
fi
depends=$(dpkg-deb -f "$package" Depends)
for library in libpulse0 libsndfile1; do
  if ! grep -qw "$library" <<<"$depends"; then
    echo "the package does not depend on $library: $depends" >&2
    exit 1
  fi
done
# The platform plugins the program loads (xcb) come with libqt6gui6; qt6-qpa-plugins holds only
# VNC and TUIO.
if grep -qw qt6-qpa-plugins <<<"$depends"; then
  echo "the package depends on qt6-qpa-plugins, which the program does not load" >&2
  exit 1
fi
recommends=$(dpkg-deb -f "$package" Recommends)
if ! grep -q 'pulseaudio | pipewire-pulse' <<<"$recommends"; then
  echo "the package recommends no sound server: $recommends" >&2
  exit 1
fi

# Every tag counts, down to pedantic ones; those the package overrides carry their reason there.
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$package" 2>/dev/null |
  grep -v '^N:' || true
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$package" >/dev/null 2>&1

# The package's own tests as Debian's CI runs them, and the checks of installed-package.sh, in
# one throwaway root: debian/tests/control with one more test, given the source package made
# above.
{
  cat "$source_dir/debian/tests/control"
  echo
  cat "$here/installed-control"
} >"$workdir/control"
# What the tests depend on, the package's own dependencies included, comes with the root, so
# that each run installs from the mirror only what changed since the root was made.
depends_of() {
  awk '/^[^ \t]/ { on = /^Depends:/ } on' "$1" | sed 's/^Depends://'
}
packages=$({ depends_of "$workdir/control"; echo ,; dpkg-deb -f "$package" Depends; } |
  tr ',' '\n' | sed 's/([^)]*)//g; s/|.*//' | tr -d ' \t' |
  grep -v -x -e '' -e kopfquiz | sort -u)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck disable=SC2086 # one package name a word
tarball=$("$source_dir/scripts/make-root" "$release" apt $packages)

if ! PATH=$here/unshare-as-root:$PATH autopkgtest --no-built-binaries \
  --override-control "$workdir/control" --copy "$end_to_end_test:/tmp/EndToEndTest" \
  "$package" "$workdir"/source/kopfquiz_*.dsc -- unshare --tarball "$tarball" >"$workdir/autopkgtest.log" 2>&1; then
  tail -n 60 "$workdir/autopkgtest.log" >&2
  exit 1
fi
sed -n '/@@@@ summary/,$p' "$workdir/autopkgtest.log"
echo "built and lint-clean here; tested, installed, started, heard and removed in a throwaway root"
