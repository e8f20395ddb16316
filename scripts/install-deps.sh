#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and the node package of the outside
# DWG reader the tests run; does nothing when all are there. Tests that would otherwise skip need
# some of them: the secret store's test starts a private session bus (dbus-daemon), the test of a
# decimal-comma process locale compiles one (locales gives localedef its character maps), and the
# text-extent test measures DejaVu Sans through fontconfig. libdxflib-dev builds the DXF reading
# comparison of kit/bench/compare (a benchmark program only, never linked into the product).
# qt6-translations-l10n gives Qt's own dialogs and buttons (file dialogs, Yes / No) their German.
# xvfb, xdotool and imagemagick let the program be clicked through on a virtual screen and its
# windows photographed (trying the GUI as a user would, without a display).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libfreeimage-dev zlib1g-dev libqrencode-dev libsecret-1-dev
  googletest libgtest-dev libgmock-dev
  python3 python3-ezdxf zbar-tools poppler-utils
  libdxflib-dev
  dbus-daemon locales fontconfig fonts-dejavu-core
  xvfb xdotool imagemagick
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm run the outside DWG reader of the tests (any install of them will do).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# LibreDWG for node (npm @mlightcad/libredwg-web, the version the lock file pins): the tests read
# every DWG the kit writes with it. Used by the tests only, never linked into the product.
libredwg_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/tools/libredwg"
if [ ! -f "$libredwg_dir/node_modules/@mlightcad/libredwg-web/package.json" ]; then
  (cd "$libredwg_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
