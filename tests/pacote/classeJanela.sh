#!/usr/bin/env bash
# Runs a command on the X display of the environment (xvfb-run starts one) and prints the WM_CLASS of
# the first top-level window it shows, as window managers and docks read it ("instance", "Class"), then
# ends the command. Fails when no window comes within the time limit, or when the command ends first.
#   classeJanela.sh SECONDS COMMAND [ARGUMENT...]
set -uo pipefail
limite=$1
shift
"$@" >"${TMPDIR:-/tmp}/classeJanela.$$.log" 2>&1 &
programa=$!
trap 'kill "${programa}" 2>/dev/null; wait "${programa}" 2>/dev/null; rm -f "${TMPDIR:-/tmp}/classeJanela.$$.log"' EXIT

for ((i = 0; i < limite * 4; i++)); do
  if ! kill -0 "${programa}" 2>/dev/null; then
    wait "${programa}"
    echo "the program ended with status $? before it showed a window:" >&2
    tail -n 20 "${TMPDIR:-/tmp}/classeJanela.$$.log" >&2
    exit 1
  fi
  for janela in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    classe=$(xprop -id "${janela}" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
    if [ -n "${classe}" ] && xwininfo -id "${janela}" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "${classe}"
      exit 0
    fi
  done
  sleep 0.25
done
echo "no window within ${limite} s" >&2
exit 1
