#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, validates the installed menu entry and
# metadata, starts the installed program through its menu entry's command (it must show its
# window and play the default Correct sound), and removes the package again.
set -euo pipefail

build_dir=${1:?usage: install-package.sh BUILD_DIR END_TO_END_TEST}
end_to_end_test=${2:?usage: install-package.sh BUILD_DIR END_TO_END_TEST}

if [ "$(id -u)" -ne 0 ]; then
  echo "installing a package needs root; skipped"
  exit 77
fi
if dpkg-query -W -f='${Status}' kopfquiz 2>/dev/null | grep -q 'install ok installed'; then
  echo "kopfquiz is installed on this machine already; not touching it; skipped"
  exit 77
fi

workdir=$(mktemp -d)
cleanup() {
  apt-get remove -y -qq kopfquiz >/dev/null 2>&1 || true
  rm -rf "$workdir"
}
trap cleanup EXIT

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$workdir" >/dev/null
package=$(ls "$workdir"/kopfquiz_*.deb)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null

desktop_file=/usr/share/applications/de.kopfquiz.Kopfquiz.desktop
desktop-file-validate "$desktop_file"
appstreamcli validate --no-net /usr/share/metainfo/de.kopfquiz.Kopfquiz.metainfo.xml
test -L /usr/bin/kopfquiz
test -x /usr/lib/kopfquiz/kopfquiz
test -f /usr/share/icons/hicolor/scalable/apps/kopfquiz.svg

command=$(sed -n 's/^Exec=//p' "$desktop_file")
KOPFQUIZ_INSTALLED_COMMAND=$(command -v "$command") "$end_to_end_test" correctAnswerSoundsOnTheSink

apt-get remove -y -qq kopfquiz >/dev/null
if [ -e /usr/lib/kopfquiz/kopfquiz ] || [ -e /usr/bin/kopfquiz ]; then
  echo "the package left its program behind" >&2
  exit 1
fi
echo "installed, started, heard and removed"
