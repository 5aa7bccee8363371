#!/usr/bin/env bash
# installed-package.sh END_TO_END_TEST: run by autopkgtest as root in a throwaway root where apt
# has just installed the package. Validates the installed menu entry and metadata, starts the
# installed program through its menu entry's command (it must show its window, belong to that
# entry on X11 and on Wayland, and play the default Correct sound), and removes the package.
set -euo pipefail

end_to_end_test=${1:?usage: installed-package.sh END_TO_END_TEST}
here=$(cd "$(dirname "$0")" && pwd)

workdir=$(mktemp -d)
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null
  wait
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

desktop_file=/usr/share/applications/de.kopfquiz.kopfquiz.desktop
"$here/validate-metadata.sh" "$desktop_file" /usr/share/metainfo/de.kopfquiz.kopfquiz.metainfo.xml
test -L /usr/bin/kopfquiz
# The version the program states is the package's.
version=$(kopfquiz --version | head -n 1)
package_version=$(dpkg-query -W -f='${Version}' kopfquiz)
if [ "$version" != "kopfquiz $package_version" ]; then
  echo "the program states '$version' in a package of version $package_version" >&2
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

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kopfquiz >/dev/null
if [ -e /usr/lib/kopfquiz/kopfquiz ] || [ -e /usr/bin/kopfquiz ]; then
  echo "the package left its program behind" >&2
  exit 1
fi
echo "installed, started, heard and removed"
