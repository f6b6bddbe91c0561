#!/usr/bin/env bash
# Runs the real executable idle in each configuration (hyper key off and on, each kind of activation chord,
# the Linux and the Simulated platform) on an X server of its own and prints its wake-ups per second: the
# voluntary context switches of all its threads, as the scheduler counts them in /proc/PID/task/*/status.
# Threads come and go (Qt's pool lets an idle thread end after 30 seconds), so each thread is read every
# second: a thread that starts in the span counts whole, one that ends loses at most its last second, and the
# threads that ended are named beside the figure. perf is not used: its count of context switches needs
# kernel events, which perf_event_paranoid of 2 (Debian's default) refuses.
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

# count PID SECONDS: prints the voluntary context switches of the process's threads over the span, the span's
# length in seconds and the number of threads that ended in it.
count() {
    local pid=$1 seconds=$2 total=0 ended=0 first=1 task tid key value start now
    local -A last=() seen=()
    start=$EPOCHREALTIME
    while :; do
        now=$EPOCHREALTIME
        seen=()
        for task in /proc/"$pid"/task/*; do
            tid=${task##*/}
            value=
            { while read -r key value _; do
                [ "$key" = voluntary_ctxt_switches: ] && break
            done <"$task/status"; } 2>/dev/null || continue
            [ -n "$value" ] || continue
            seen[$tid]=1
            # A thread first seen after the first look began in the span.
            if [ -n "${last[$tid]+set}" ]; then
                total=$((total + value - last[$tid]))
            elif [ -z "$first" ]; then
                total=$((total + value))
            fi
            last[$tid]=$value
        done
        for tid in "${!last[@]}"; do
            if [ -z "${seen[$tid]+set}" ]; then
                unset "last[$tid]"
                ended=$((ended + 1))
            fi
        done
        first=
        awk -v a="$start" -v b="$now" -v s="$seconds" 'BEGIN { exit !(b - a < s) }' || break
        sleep 1
    done
    awk -v n="$total" -v a="$start" -v b="$now" -v e="$ended" 'BEGIN { print n, b - a, e }'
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
    local switches span ended
    read -r switches span ended < <(count "$program_pid" "$seconds")
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v name="$name" -v n="$switches" -v s="$span" -v e="$ended" \
        'BEGIN { printf "%-48s %8.2f wake-ups/s%s\n", name, n / s, (e > 0 ? "  (" e " threads ended)" : "") }'
}

for platform in linux simulated; do
    run "$platform, hyper key off, chord with a key" "$platform" controlOptionCommandSpace false
    run "$platform, hyper key off, modifiers only" "$platform" optionCommand false
    run "$platform, hyper key on, chord with a key" "$platform" controlOptionCommandSpace true
    run "$platform, hyper key on, modifiers only" "$platform" optionCommand true
done
