#!/usr/bin/env bash
# Installs the Debian packages Tallyvane needs to build, test and run.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsqlite3-dev sqlite3 libfontconfig-dev libfreetype-dev libharfbuzz-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core clang-format poppler-utils
    # Fonts of the printed-text tests only: Type 1 faces, a face for Chinese names, a variable face,
    # faces for other scripts and symbols (one that text drawing refuses for Thaana), a colour bitmap face,
    # a face with conjoining jamo but no Korean.
    fonts-urw-base35 fonts-wqy-microhei fonts-droid-fallback fonts-inter-variable fonts-noto-core fonts-noto-color-emoji
    xvfb twm openbox xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${missing[@]}"
fi
