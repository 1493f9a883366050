#!/usr/bin/env bash
# Builds the benchmark programs (build/, incremental), runs each whose name
# holds one of the filters (all without one) and prints one table: case, ours,
# peer, ratio (ours / peer of the measure shown: for times below 1 is faster,
# for rates above 1). A program that links Xlib runs under its own Xvfb server.
#
#   scripts/bench.sh [-j N] [--cpu C] [--markdown] [filter...] [-- flags]
#
#   -j N        build jobs (default: every core)
#   --cpu C     runs the programs (not the build) pinned to CPU C; the
#               llvmpipe "every core" cases then get that one CPU too
#   --markdown  the table as the README shows it, with the machine and its load;
#               a pair whose peer did not run is left out (its case stays, alone,
#               when it has no other peer)
#   filter      part of a program's name: `scripts/bench.sh glyphs` runs
#               rastel_glyphs_bench alone
#   -- flags    passed to every program, e.g. --benchmark_filter=Compaction
#
# Each program's own output is kept in build/benchlogs/.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
markdown=0
cpu=
filters=()
passed=()
while (($#)); do
    case $1 in
        -j) jobs=${2:?-j needs a number}; shift 2 ;;
        -j*) jobs=${1#-j}; shift ;;
        --cpu) cpu=${2:?--cpu needs a CPU number}; shift 2 ;;
        --markdown) markdown=1; shift ;;
        --) shift; passed=("$@"); break ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        -*) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
        *) filters+=("$1"); shift ;;
    esac
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: -j wants a positive number" >&2; exit 2; }
[[ -z $cpu || $cpu =~ ^[0-9]+$ ]] || { echo "bench.sh: --cpu wants a CPU number" >&2; exit 2; }

java_home=/usr/lib/jvm/java-17-openjdk-amd64
[ -d "$java_home" ] && export JAVA_HOME="$java_home"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Every target named *_bench, so that a new program needs no list here.
mapfile -t targets < <(cmake --build build --target help | sed -n 's/^\.\.\. \([A-Za-z0-9_]*_bench\)\b.*/\1/p' | sort -u)
((${#targets[@]})) || { echo "bench.sh: no benchmark targets" >&2; exit 1; }
cmake --build build -j "$jobs" --target "${targets[@]}" >&2

selected() {
    ((${#filters[@]} == 0)) && return 0
    local f
    for f in "${filters[@]}"; do [[ $1 == *"$f"* ]] && return 0; done
    return 1
}

logs=build/benchlogs
mkdir -p "$logs"
ran=()
load_before=$(uptime)
for target in "${targets[@]}"; do
    selected "$target" || continue
    program=$(find build -name "$target" -type f -perm -u+x -print -quit)
    [ -n "$program" ] || { echo "bench.sh: $target was not built" >&2; exit 1; }
    rm -f "$logs/$target".{ratios,json,txt}
    runner=()
    [ -n "$cpu" ] && runner=(taskset -c "$cpu")
    if readelf -d "$program" | grep -q 'NEEDED.*libX11\.so'; then
        runner+=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
        echo "running $target (under Xvfb)" >&2
    else
        echo "running $target" >&2
    fi
    if ! RATIOREPORTER_OUT="$logs/$target.ratios" "${runner[@]}" "$program" \
            --benchmark_out="$logs/$target.json" --benchmark_out_format=json "${passed[@]}" \
            >"$logs/$target.txt" 2>&1; then
        echo "bench.sh: $target failed, see $logs/$target.txt" >&2
        exit 1
    fi
    ran+=("$target")
done
((${#ran[@]})) || { echo "bench.sh: no program matches ${filters[*]}" >&2; exit 1; }

if ((markdown)); then
    model=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
    echo "Measured on $model, $(nproc) cores; before the run: $(echo "$load_before" | sed 's/.*load/load/'), after: $(uptime | sed 's/.*load/load/')."
    echo
fi
python3 scripts/benchtable.py "$markdown" "$logs" "${ran[@]}"
