#!/usr/bin/env bash
# Builds the Debian package from debian/, checks its contents and dependencies, lints it,
# installs it with apt, validates the installed menu entry and metadata, starts the installed
# program through its menu entry's command (it must show its window, belong to that entry on
# X11 and on Wayland, and play the default Correct sound), and removes the package again.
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
depends=$(dpkg-deb -f "$package" Depends)
for library in libpulse0 libsndfile1; do
  if ! grep -qw "$library" <<<"$depends"; then
    echo "the package does not depend on $library: $depends" >&2
    exit 1
  fi
done

# Every tag counts, down to pedantic ones; those the package overrides carry their reason there.
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$package" 2>/dev/null |
  grep -v '^N:' || true
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$package" >/dev/null 2>&1

apt_get install "$package" >/dev/null

desktop_file=/usr/share/applications/de.kopfquiz.kopfquiz.desktop
"$source_dir/tests/package/validate-metadata.sh" "$desktop_file" \
  /usr/share/metainfo/de.kopfquiz.kopfquiz.metainfo.xml
test -L /usr/bin/kopfquiz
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
