#!/usr/bin/env bash
# The start-up road as a person would run it, with the real executables: harrowlane-sandbox on free
# ports, then harrowlane pointed at it with --headless --press PlayButton, from an empty data folder.
# Passes once the client's log names the sandbox's room as the active scene; fails when the client or
# the sandbox ends first, or after the time limit.
#
# Usage: sandbox_smoke.sh SANDBOX CLIENT DATA_DIR [ROOM] [SECONDS]
set -uo pipefail
. "$(dirname "$0")/start_sandbox.sh"
sandbox_bin="$1"
client_bin="$2"
data_dir="$3"
room="${4:-sandbox_room}"
limit="${5:-60}"

work="$(mktemp -d)"
sandbox_pid=
client_pid=
finish() {
  for pid in "$client_pid" "$sandbox_pid"; do
    if [[ -n "$pid" ]]; then
      kill -TERM "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "sandbox smoke: $*" >&2
  echo "--- sandbox" >&2
  cat "$work/sandbox" >&2
  echo "--- client (last 40 lines)" >&2
  tail -n 40 "$work/client" >&2 2>/dev/null
  exit 1
}

start_sandbox "$sandbox_bin" --room "$room"

rm -rf "$data_dir"
mkdir -p "$data_dir"
"$client_bin" "${args[@]}" --headless --press PlayButton --log-level info --data-dir "$data_dir" >"$work/client" 2>&1 &
client_pid=$!

deadline=$((SECONDS + limit))
while ((SECONDS < deadline)); do
  if grep -q "Active Scene : $room\$" "$work/client"; then
    kill -TERM "$client_pid"
    wait "$client_pid"
    status=$?
    client_pid=
    ((status == 0)) || fail "the client exited with $status after the room loaded"
    echo "sandbox smoke: the room $room loaded"
    exit 0
  fi
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended before the room loaded"
  kill -0 "$sandbox_pid" 2>/dev/null || fail "the sandbox ended before the room loaded"
  sleep 0.1
done
fail "the room $room did not load within $limit s"
