#!/usr/bin/env bash
# Renders the README's picture (docs/render-sample.png) from an example drawing with the kit's
# rendering device. Needs a build (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bin/render-bench
if [ ! -x "$bench" ]; then
  echo "build/bin/render-bench is missing: build the project first (scripts/test.sh)" >&2
  exit 1
fi
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$bench" -n 1 --paper A5 --dpi 100 --out docs/render-sample.png \
  examples/drawings/plan-r2018.dxf
echo "wrote docs/render-sample.png"
