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
    MIRVANE_INICIO_NS=$(date +%s%N) saida+=("$("$build/bench/bench_inicio" $modo 2>/dev/null | tail -n 1)")
  done
  printf '%s\n' "${saida[@]}" | sort -n | awk -v modo="${modo:-com motor}" -v n="$n" '
    { t[NR]=$1; r[NR]=$2; f[NR]=$3 }
    END {
      m = int((n+1)/2)
      asort(r); asort(f)
      printf "%-12s median start %.1f ms, RSS %d KiB (with child processes %d KiB)\n", modo, t[m], r[m], f[m]
    }'
done
