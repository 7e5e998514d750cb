#!/usr/bin/env bash
# Installs what the project needs, builds the program, makes a demo shop in
# demo/ (once) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantiro vantiro-setup

if [ ! -f demo/Ayarlar/Db_Ayar.ini ]; then
  rm -rf demo
  build/bin/vantiro-setup demo --demo
else
  # Keep the demo's data; bring the program up to date.
  cp build/bin/vantiro demo/vantiro
fi
exec demo/vantiro "$@"
