#!/usr/bin/env bash
# Runs the settings-store tests whose file permissions do not apply to root (read-only and unreadable
# stores) as an unprivileged user when the suite runs as root, as CI does. Exit 77 marks the test
# skipped where that cannot be done.
# Usage: run_unprivileged.sh <engine_tests binary>
set -euo pipefail
bin=$1
filter='SqlitePrefsStoreTest.*'
if [ "$(id -u)" -ne 0 ]; then
    exec "$bin" --gtest_filter="$filter"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "SKIP: setpriv is not installed"
    exit 77
fi
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$bin"; then
    echo "SKIP: $bin cannot be run by user 65534 (a private checkout)"
    exit 77
fi
cd /tmp
HOME=/tmp TMPDIR=/tmp exec "${as_nobody[@]}" "$bin" --gtest_filter="$filter"
