#!/usr/bin/env bash
# The window-less libraries use only what lies under them: every symbol of the program's namespace
# that a library's objects need is defined by the library itself or by one it may use.
#   teste_camadas.sh NAME=ARCHIVE[:USES,...] ...   (USES: the names of the libraries under it)
set -euo pipefail

declare -A arquivo usa
ordem=()
for par in "$@"; do
  nome=${par%%=*}
  resto=${par#*=}
  arquivo[$nome]=${resto%%:*}
  usa[$nome]=$([[ $resto == *:* ]] && echo "${resto#*:}" | tr ',' ' ' || true)
  ordem+=("$nome")
done

definidos() { # archive: the program's symbols it defines, one a line
  nm -C --defined-only "$1" | awk 'NF >= 3 && $2 !~ /^[Uw]$/ {$1 = ""; $2 = ""; print substr($0, 3)}' | sort -u
}
precisa() { # archive: the program's symbols its objects need from elsewhere
  nm -C --undefined-only "$1" | awk '$1 == "U" {$1 = ""; print substr($0, 2)}' |
    grep -E '^(mirvane::|vtable for mirvane::|typeinfo for mirvane::)' | sort -u || true
}

falhas=0
for nome in "${ordem[@]}"; do
  permitidos=$(for d in "$nome" ${usa[$nome]}; do definidos "${arquivo[$d]}"; done | sort -u)
  acima=$(comm -23 <(precisa "${arquivo[$nome]}") <(echo "$permitidos"))
  if [[ -n $acima ]]; then
    echo "FAIL: ${nome} uses what is not under it:"
    echo "$acima" | head -20 | sed 's/^/  /'
    falhas=$((falhas + 1))
  else
    echo "PASS: ${nome} (${usa[$nome]:-nothing else})"
  fi
done
exit $((falhas > 0))
