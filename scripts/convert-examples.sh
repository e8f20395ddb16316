#!/bin/sh
# Converts the example drawings (examples/drawings) with the GUI program in batch mode, after
# scripts/test.sh has built the project. Usage:
#   scripts/convert-examples.sh [OPTION-FILE [OUTPUT-FOLDER]]
# The option file defaults to examples/options/dxf-r2000.opt (every drawing saved as R2000 DXF),
# the output folder to build/examples-out.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/bin/Norvane"
if [ ! -x "$program" ]; then
    echo "build/bin/Norvane is missing: run scripts/test.sh first" >&2
    exit 1
fi
options="${1:-$root/examples/options/dxf-r2000.opt}"
output="${2:-$root/build/examples-out}"
mkdir -p "$output"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$program" -A "$root/examples/drawings" -B "$output" -C "$options"
status=$?
echo "Converted drawings are in $output"
exit $status
