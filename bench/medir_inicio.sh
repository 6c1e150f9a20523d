#!/usr/bin/env bash
# Medians over N starts of bench_inicio, with the web engine and without it.
# Usage: bench/medir_inicio.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?build folder}
n=${2:-11}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
export MIRVANE_DADOS_FONTE="$(cd "$(dirname "$0")/.." && pwd)/dados"
for modo in "" --sem-motor; do
  saida=()
  for _ in $(seq "$n"); do
    saida+=("$(MIRVANE_INICIO_NS=$(date +%s%N) "$build/bench/bench_inicio" $modo 2>/dev/null | tail -n 1)")
  done
  # Median of each column on its own.
  mediana() { printf '%s\n' "${saida[@]}" | awk -v c="$1" '{print $c}' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
  printf '%-12s median start %s ms, RSS %s KiB (with child processes %s KiB), %s runs\n' \
    "${modo:-com motor}" "$(mediana 1)" "$(mediana 2)" "$(mediana 3)" "$n"
done
