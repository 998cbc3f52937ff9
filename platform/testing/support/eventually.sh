# Sourced by the scripts that drive real programs: waiting for a condition,
# never for a fixed time.

# How long a step may take on a machine whose cores are all busy, seconds.
patience=${SMOKE_PATIENCE:-60}

# eventually CHECK ARGS...: runs the check until it holds, at most $patience
# seconds.
eventually() {
  local end=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
