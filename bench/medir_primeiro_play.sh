#!/usr/bin/env bash
# Medians over N runs of bench_primeiro_play (a process each: the first play is once a run), for one or
# more builds, their runs interleaved so that the machine's load falls on them alike.
# Usage: bench/medir_primeiro_play.sh N BUILD_DIR [BUILD_DIR...]
set -euo pipefail
n=${1:?runs}
shift
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
export MIRVANE_DADOS_FONTE="$(cd "$(dirname "$0")/.." && pwd)/dados"
declare -A saidas
for _ in $(seq "$n"); do
  for build in "$@"; do
    linha=$("$build/bench/bench_primeiro_play" 2>/dev/null | tail -n 1) || linha="falhou"
    saidas[$build]+="$linha"$'\n'
  done
done
for build in "$@"; do
  mediana() { printf '%s' "${saidas[$build]}" | grep -v falhou | awk -v c="$1" '{print $c}' | sort -n |
    awk '{v[NR]=$1} END {if (NR) printf "%.0f (%.0f-%.0f)", v[int((NR+1)/2)], v[1], v[NR]; else print "-"}'; }
  falhas=$(printf '%s' "${saidas[$build]}" | grep -c falhou || true)
  printf '%s: first play, Return to player request %s ms, to player ready %s ms; second play %s ms, %s ms; %s runs, %s failed; load %s\n' \
    "$build" "$(mediana 1)" "$(mediana 2)" "$(mediana 3)" "$(mediana 4)" "$n" "$falhas" "$(cut -d' ' -f1-3 /proc/loadavg)"
done
