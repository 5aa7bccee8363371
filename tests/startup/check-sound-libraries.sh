#!/usr/bin/env bash
# The program must start without the sound libraries: only its sound module links them, and the
# module shows the program nothing but its entry and its version mark.
#   check-sound-libraries.sh PROGRAM MODULE
set -euo pipefail

program=${1:?usage: check-sound-libraries.sh PROGRAM MODULE}
module=${2:?usage: check-sound-libraries.sh PROGRAM MODULE}

needed() {
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'
}

status=0
program_needs=$(needed "$program")
if ! grep -q '^libQt6Core' <<<"$program_needs"; then
  echo "cannot read what $program links: $program_needs" >&2
  status=1
fi
if grep -E '^lib(pulse|sndfile)' <<<"$program_needs"; then
  echo "the program links the sound libraries above; only its sound module may" >&2
  status=1
fi
for library in libpulse.so libsndfile.so; do
  if ! needed "$module" | grep -q "^$library"; then
    echo "the sound module does not link $library" >&2
    status=1
  fi
done
exported=$(nm -D --defined-only "$module" | awk '{ print $3 }' | sort)
if [ "$exported" != "$(printf '%s\n' kopfquiz_make_sound_player kopfquiz_sound_module_version)" ]; then
  echo "the sound module exports more or other than its entry and its version mark:" >&2
  echo "$exported" >&2
  status=1
fi
exit "$status"
