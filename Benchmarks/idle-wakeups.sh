#!/usr/bin/env bash
# Runs the real executable idle in each configuration (hyper key off and on, each kind of activation chord,
# the Linux and the Simulated platform) on an X server of its own and prints its wake-ups per second: the
# voluntary context switches of all its threads, as the scheduler counts them in /proc/PID/task/*/status.
#
#   Benchmarks/idle-wakeups.sh [executable] [seconds]
#
# The executable defaults to build-bench/Corvelle/corvelle, the measured span to 30 seconds after a settling
# time of 3 seconds. A watchdog the program starts is a process of its own and is not counted.
set -euo pipefail
cd "$(dirname "$0")/.."

executable=$(realpath "${1:-build-bench/Corvelle/corvelle}")
seconds=${2:-30}
settle=3

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x800x24 >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -n 1 "$work/display")"

# The voluntary context switches of every thread of a process.
switches() {
    local total=0 count
    for status in /proc/"$1"/task/*/status; do
        count=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null || true)
        total=$((total + ${count:-0}))
    done
    echo "$total"
}

# run NAME PLATFORM SHORTCUT HYPERKEY
run() {
    local name=$1 platform=$2 shortcut=$3 hyper=$4
    local home="$work/$name/home" state="$work/$name/state"
    mkdir -p "$home/.local/share/Corvelle" "$home/.config/Corvelle" "$work/$name/run" "$state"
    chmod 0700 "$work/$name/run"
    printf '{"schemaVersion":3,"hasCompletedOnboarding":true,"shortcut":"%s","hyperKey":{"enabled":%s}}' \
        "$shortcut" "$hyper" >"$home/.local/share/Corvelle/settings.json"
    printf '[General]\nhasLaunched=true\n' >"$home/.config/Corvelle/Corvelle.conf"
    # A trusted session with one keyboard, so that the hyper key runs on the Simulated platform.
    printf '{"trusted":true}' >"$state/accessibility.json"
    printf '{"keyboards":[{"refusedWrites":0,"refusesWrites":false,"registryID":4294967297,"usage":6,"usagePage":1}]}' \
        >"$state/keyboards.json"

    local -a environment=(HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/$name/run" DISPLAY="$display" QT_QPA_PLATFORM=xcb)
    if [ "$platform" = simulated ]; then
        environment+=(CORVELLE_PLATFORM=simulated CORVELLE_SIMULATED_STATE="$state")
    fi
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u CORVELLE_PLATFORM -u CORVELLE_SIMULATED_STATE \
        "${environment[@]}" "$executable" >/dev/null 2>"$work/$name/stderr" &
    program_pid=$!
    sleep "$settle"
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "$name: the program ended early" >&2
        cat "$work/$name/stderr" >&2
        program_pid=
        return 1
    fi
    local before after
    before=$(switches "$program_pid")
    sleep "$seconds"
    after=$(switches "$program_pid")
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v name="$name" -v n=$((after - before)) -v s="$seconds" \
        'BEGIN { printf "%-48s %8.2f wake-ups/s\n", name, n / s }'
}

for platform in linux simulated; do
    run "$platform, hyper key off, chord with a key" "$platform" controlOptionCommandSpace false
    run "$platform, hyper key off, modifiers only" "$platform" optionCommand false
    run "$platform, hyper key on, chord with a key" "$platform" controlOptionCommandSpace true
    run "$platform, hyper key on, modifiers only" "$platform" optionCommand true
done
