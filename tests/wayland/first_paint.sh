#!/usr/bin/env bash
# Starts the wizard natively on a headless Wayland compositor: it reaches its
# first paint and, ended as a logout ends it (SIGTERM), closes cleanly: the
# shutdown runs, the report workspace goes and nothing is reported.
# Usage: first_paint.sh PROGRAM
set -euo pipefail
program="$1"
work="$(mktemp -d)"
weston_pid=""
cleanup() {
    if [[ -n "$weston_pid" ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wayland: $*"
    for log in weston.log err; do
        [[ -s "$work/$log" ]] && { echo "--- $log"; tail -20 "$work/$log"; }
    done
    exit 1
}

mkdir -m 700 "$work/runtime"
mkdir "$work/config" "$work/temp"
export XDG_RUNTIME_DIR="$work/runtime"
weston --backend=headless-backend.so --socket=sizer --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [[ -S "$XDG_RUNTIME_DIR/sizer" ]] && break
    sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/sizer" ]] || fail "weston did not start"

env -u DISPLAY -u TESSALINE_SIZER_ANSWERS QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=sizer \
    XDG_CONFIG_HOME="$work/config" TEMP="$work/temp" \
    "$program" --benchmark-first-paint >"$work/out" 2>"$work/err" &
sizer_pid=$!
for _ in $(seq 300); do
    grep -qx first-paint "$work/out" && break
    kill -0 "$sizer_pid" 2>/dev/null || break
    sleep 0.1
done
grep -qx first-paint "$work/out" || fail "the wizard did not paint on Wayland"
compgen -G "$work/temp/~cc*.tmp" >/dev/null || fail "no report workspace while the wizard runs"

kill -TERM "$sizer_pid"
status=0
wait "$sizer_pid" || status=$?
# The program ends the way SIGTERM ends a program once it has cleaned up.
[[ $status == 143 ]] || fail "the wizard ended with $status after SIGTERM, not by the signal"
compgen -G "$work/temp/~cc*.tmp" >/dev/null && fail "the report workspace was left behind"
[[ -s "$work/err" ]] && fail "the wizard reported problems on Wayland"
echo "wayland: first paint and clean close ok"
