#!/usr/bin/env bash
# Runs every fuzz target (or those named) for a number of executions each (or at most
# FUZZ_SEGUNDOS seconds each, an hour unless set), with its corpus kept
# between runs in build/fuzz/fuzz/corpus/<target>. A crash leaves its input in build/fuzz/achados/;
# copy it into fuzz/regressao/<target>/ once it is fixed. The time-out per input is generous: on a busy
# machine a starved run would otherwise report a slow input that is not one.
#   bench/fuzz_longo.sh [executions] [target ...]      (default 10000000, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
execucoes="${1:-10000000}"
segundos="${FUZZ_SEGUNDOS:-3600}"
shift || true
bash scripts/dependencias.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVANE_FUZZ=ON >/dev/null
cmake --build build/fuzz
alvos=("$@")
if [ ${#alvos[@]} -eq 0 ]; then
  mapfile -t alvos < <(find build/fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sed 's/^fuzz_//' | sort)
fi
mkdir -p build/fuzz/achados
for alvo in "${alvos[@]}"; do
  echo "== ${alvo}: ${execucoes} executions"
  inicio=$(date +%s)
  mapfile -t sementes < build/fuzz/fuzz/sementes_"${alvo}".txt
  build/fuzz/fuzz/fuzz_"${alvo}" -runs="${execucoes}" -max_total_time="${segundos}" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/achados/"${alvo}"- \
    build/fuzz/fuzz/corpus/"${alvo}" "${sementes[@]}" 2>&1 | grep -E '^(stat::|==|SUMMARY|Done)|ERROR' || true
  echo "   $(( $(date +%s) - inicio )) s"
done
