#!/usr/bin/env bash
# validate-metadata.sh DESKTOP_FILE METAINFO_FILE: the menu entry and the software-centre data
# pass their validators without a single remark, pedantic ones included.
set -euo pipefail

desktop_file=${1:?usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE}
metainfo_file=${2:?usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE}

remarks=$(desktop-file-validate "$desktop_file" 2>&1 || true)
# appstreamcli ends with a verdict line; anything else it says is a remark.
remarks+=$(appstreamcli validate --pedantic --no-net "$metainfo_file" 2>&1 |
             grep -v -e '^$' -e 'Validation was successful\.$' || true)
if [ -n "$remarks" ]; then
  echo "$remarks" >&2
  exit 1
fi
