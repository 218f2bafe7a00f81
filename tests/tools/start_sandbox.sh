# Sourced by the smoke scripts: start_sandbox BIN [ARGS...] starts harrowlane-sandbox on free ports with
# its output in $work/sandbox, waits for its "ready" line, and leaves its process id in sandbox_pid and the
# client options it printed in the array args. The caller defines work and fail.
start_sandbox() {
  local bin="$1"
  shift
  "$bin" --free-ports "$@" >"$work/sandbox" 2>&1 &
  sandbox_pid=$!
  for _ in $(seq 1 200); do
    grep -qx ready "$work/sandbox" && break
    kill -0 "$sandbox_pid" 2>/dev/null || fail "the sandbox ended before it was ready"
    sleep 0.05
  done
  grep -qx ready "$work/sandbox" || fail "the sandbox did not get ready"
  args=()
  local word option value
  while read -r word option value; do
    if [[ "$word" == option ]]; then args+=("$option" "$value"); fi
  done <"$work/sandbox"
}
