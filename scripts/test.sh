#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   address and undefined-behaviour sanitizers, in build-asan/
# The normal build's database tests then run once more through a Firebird
# server started on this computer (scripts/server.sh), stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DVANTIRO_SANITIZE=ON)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The tests' embedded engines keep their lock files apart from a Firebird
# server's on this computer.
export FIREBIRD_LOCK="$PWD/$build/firebird-lock"
mkdir -p "$FIREBIRD_LOCK"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# The database tests once more, through a Firebird server on this computer
# (as tills and the office use it), unless VANTIRO_SERVER_TESTS=no. The
# server's SYSDBA password comes from VANTIRO_TEST_DB_PASSWORD, or is made up.
if [ "${VANTIRO_SERVER_TESTS:-yes}" != no ] && [ "$build" = build ]; then
  password=${VANTIRO_TEST_DB_PASSWORD:-$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')}
  bash scripts/server.sh --start "$password"
  trap 'bash scripts/server.sh --stop' EXIT
  VANTIRO_TEST_SERVER=localhost VANTIRO_TEST_DB_PASSWORD="$password" \
    ctest --test-dir "$build" -L database --output-on-failure -j"$(nproc)"
fi
