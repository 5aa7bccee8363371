#!/usr/bin/env bash
# Builds the Debian package from debian/, checks its contents and dependencies, lints it, runs
# its own tests (debian/tests) under autopkgtest, installs it with apt, validates the installed
# menu entry and metadata, starts the installed program through its menu entry's command (it
# must show its window, belong to that entry on X11 and on Wayland, and play the default Correct
# sound), and removes the package again. Also checks that a source package made in a checkout
# leaves the build folders out.
set -euo pipefail

usage="usage: install-package.sh SOURCE_DIR END_TO_END_TEST"
source_dir=${1:?$usage}
end_to_end_test=${2:?$usage}

if [ "$(id -u)" -ne 0 ]; then
  echo "installing a package needs root; skipped"
  exit 77
fi
if dpkg-query -W -f='${Status}' kopfquiz 2>/dev/null | grep -q 'install ok installed'; then
  echo "kopfquiz is installed on this machine already; not touching it; skipped"
  exit 77
fi

# Waits for another apt or dpkg run to finish instead of failing at once.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

workdir=$(mktemp -d)
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null
  wait
  apt_get remove kopfquiz >/dev/null 2>&1 || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# Waits up to 20 s for a file to exist or, with a pattern, to hold a line matching it.
await() {
  for _ in $(seq 200); do
    if [ -e "$1" ] && { [ -z "${2:-}" ] || grep -q -- "$2" "$1"; }; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Sets app_id to the id the installed program gives its window on a Wayland compositor of our
# own (weston, headless), read from the client's protocol log.
read_wayland_app_id() {
  local runtime=$workdir/wayland
  mkdir -m 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-kq \
    --idle-time=0 >"$runtime/weston.log" 2>&1 &
  weston_pid=$!
  await "$runtime/wayland-kq"
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-kq QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client HOME=$runtime PULSE_SERVER=unix:$runtime/none "$1" \
    >/dev/null 2>"$runtime/protocol.log" &
  program_pid=$!
  await "$runtime/protocol.log" 'set_app_id(' || true
  kill "$program_pid" "$weston_pid" 2>/dev/null || true
  wait "$program_pid" "$weston_pid" || true
  program_pid= weston_pid=
  app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)").*/\1/p' "$runtime/protocol.log")
}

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

if ! "$source_dir/scripts/build-package" "$workdir" >"$workdir/build.log" 2>&1; then
  tail -n 40 "$workdir/build.log" >&2
  exit 1
fi
package=$(ls "$workdir"/kopfquiz_*_*.deb)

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

# The package's own tests, as Debian's CI runs them, on this machine; autopkgtest makes their
# source package from the checkout, build folders left out. They leave the package installed,
# which the steps below expect anyway.
if ! autopkgtest --no-built-binaries "$package" "$source_dir/" -- null >"$workdir/autopkgtest.log" 2>&1; then
  tail -n 40 "$workdir/autopkgtest.log" >&2
  exit 1
fi

apt_get install "$package" >/dev/null

desktop_file=/usr/share/applications/de.kopfquiz.kopfquiz.desktop
"$source_dir/tests/package/validate-metadata.sh" "$desktop_file" \
  /usr/share/metainfo/de.kopfquiz.kopfquiz.metainfo.xml
test -L /usr/bin/kopfquiz
# The version the program states is the package's.
version=$(kopfquiz --version | head -n 1)
if [ "$version" != "kopfquiz $(dpkg-deb -f "$package" Version)" ]; then
  echo "the program states '$version' in a package of version $(dpkg-deb -f "$package" Version)" >&2
  exit 1
fi
test -x /usr/lib/kopfquiz/kopfquiz
test -f /usr/share/icons/hicolor/scalable/apps/kopfquiz.svg
man -w kopfquiz >/dev/null
LANGUAGE=de man -L de -w kopfquiz | grep -q '/de/'

command=$(sed -n 's/^Exec=//p' "$desktop_file")
KOPFQUIZ_INSTALLED_COMMAND=$(command -v "$command") KOPFQUIZ_DESKTOP_FILE=$desktop_file \
  "$end_to_end_test" correctAnswerSoundsOnTheSink windowBelongsToItsMenuEntry

read_wayland_app_id "$(command -v "$command")"
if [ "$app_id.desktop" != "$(basename "$desktop_file")" ]; then
  echo "on Wayland the window names '$app_id' as its menu entry" >&2
  exit 1
fi

apt_get remove kopfquiz >/dev/null
if [ -e /usr/lib/kopfquiz/kopfquiz ] || [ -e /usr/bin/kopfquiz ]; then
  echo "the package left its program behind" >&2
  exit 1
fi
echo "built, lint-clean, installed, started, heard and removed"
