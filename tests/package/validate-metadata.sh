#!/usr/bin/env bash
# validate-metadata.sh DESKTOP_FILE METAINFO_FILE: the menu entry and the software-centre data
# pass their validators without a single remark, pedantic ones included, and no summary is
# longer than software centres show.
set -euo pipefail

desktop_file=${1:?usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE}
metainfo_file=${2:?usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE}

remarks=$(desktop-file-validate "$desktop_file" 2>&1 || true)
# appstreamcli ends with a verdict line; anything else it says is a remark.
remarks+=$(appstreamcli validate --pedantic --no-net "$metainfo_file" 2>&1 |
             grep -v -e '^$' -e 'Validation was successful\.$' || true)
# Software centres cut a summary after 35 characters; the validator lets 80 pass.
remarks+=$(python3 - "$metainfo_file" <<'END'
import sys
import xml.etree.ElementTree as tree

for summary in tree.parse(sys.argv[1]).getroot().iter("summary"):
    text = " ".join(summary.text.split())
    if len(text) > 35:
        print(f"summary longer than 35 characters ({len(text)}): {text}")
END
)
if [ -n "$remarks" ]; then
  echo "$remarks" >&2
  exit 1
fi
