#!/usr/bin/env bash
# Installs what is needed, builds Tallyvane, and starts it in a working folder
# (default ~/Tallyvane) that receives the shipped tally.mdb when it has none.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
workdir="${1:-$HOME/Tallyvane}"
bash "$here/scripts/packages.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCHMARKS=OFF \
    -DCMAKE_INSTALL_PREFIX="$here/build/install"
cmake --build "$here/build" -j"$(nproc)"
cmake --install "$here/build" >/dev/null
mkdir -p "$workdir"
if [ ! -e "$workdir/tally.mdb" ]; then
    cp "$here/build/install/share/tallyvane/tally.mdb" "$workdir/tally.mdb"
    chmod u+w "$workdir/tally.mdb"
fi
cd "$workdir"
exec "$here/build/install/bin/tallyvane"
