#!/bin/sh
# Runs one Windows test program under wine for ctest. A wine that fails to
# start prints nothing (WINEDEBUG=-all), so a failing run always says here
# which program ended how, and ctest's output on failure is never empty.
wine "$@"
status=$?
[ "$status" -eq 0 ] || echo "under wine: $1 ended with status $status" >&2
exit "$status"
