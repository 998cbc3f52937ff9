#!/usr/bin/env bash
# Runs a program against a desktop sound server of its own, as desktops run
# it: PipeWire with WirePlumber and its PulseAudio server, a null sink as the
# only output, in a private runtime folder with a private session bus, so
# that it works as root, with no display and no sound card, and touches
# nothing of the machine's own sound.
#   with_sound_server.sh program args...
# The program finds the sink's name in SOUND_SERVER_SINK (its monitor is
# "$SOUND_SERVER_SINK.monitor") and can restart the server, as a session
# does when its audio is restarted, with "$SOUND_SERVER_CONTROL restart"
# (or "stop" and "start"). SOUND_SERVER_RATE sets the graph's rate (48000).
set -euo pipefail

if [ "${1:-}" != --inside-bus ]; then
  exec dbus-run-session -- "$0" --inside-bus "$@"
fi
shift

root=$(mktemp -d /tmp/sound-server.XXXXXX)
trap 'bash "$root/control" stop >/dev/null 2>&1 || true; rm -rf "$root"' EXIT
chmod 700 "$root"
export XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" XDG_STATE_HOME="$root/state"
export XDG_DATA_HOME="$root/data" PIPEWIRE_RUNTIME_DIR="$root/run" PULSE_RUNTIME_PATH="$root/run/pulse"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" "$XDG_STATE_HOME" "$XDG_DATA_HOME"
unset PULSE_SERVER PIPEWIRE_REMOTE SDL_AUDIODRIVER
export SOUND_SERVER_SINK=test-sink SOUND_SERVER_RATE=${SOUND_SERVER_RATE:-48000}

cat > "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/test-sink.conf" <<CONF
context.properties = {
    default.clock.rate = $SOUND_SERVER_RATE
    default.clock.allowed-rates = [ $SOUND_SERVER_RATE ]
}
context.objects = [
    { factory = adapter
      args = {
          factory.name = support.null-audio-sink
          node.name = "$SOUND_SERVER_SINK"
          node.description = "Test sink"
          media.class = Audio/Sink
          audio.position = [ FL FR ]
          object.linger = true
          priority.driver = 1000
          priority.session = 1000
      }
    }
]
CONF

# Started and stopped by process id, each daemon's log kept beside it.
cat > "$root/control" <<CONTROL
#!/usr/bin/env bash
set -u
root="$root"
start() {
  for daemon in pipewire wireplumber pipewire-pulse; do
    "\$daemon" >>"\$root/\$daemon.log" 2>&1 &
    echo \$! >"\$root/\$daemon.pid"
    # WirePlumber and the PulseAudio server need PipeWire's socket.
    if [ "\$daemon" = pipewire ]; then
      for _ in \$(seq 300); do [ -S "\$root/run/pipewire-0" ] && break; sleep 0.1; done
    fi
  done
  # pactl makes the PulseAudio folder if it is not there yet, and the server,
  # finding it made, then refuses to start: ask only once its socket is there.
  for _ in \$(seq 300); do [ -S "\$root/run/pulse/native" ] && break; sleep 0.1; done
  # Ready when the PulseAudio server answers and shows the sink as its default.
  for _ in \$(seq 300); do
    pactl get-default-sink 2>/dev/null | grep -qx "$SOUND_SERVER_SINK" && return 0
    sleep 0.1
  done
  echo "the sound server did not come up; its logs are in \$root" >&2
  cat "\$root"/*.log >&2
  return 1
}
stop() {
  for daemon in pipewire-pulse wireplumber pipewire; do
    [ -f "\$root/\$daemon.pid" ] || continue
    pid=\$(cat "\$root/\$daemon.pid")
    kill "\$pid" 2>/dev/null
    for _ in \$(seq 300); do kill -0 "\$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "\$root/\$daemon.pid"
  done
}
case "\${1:-}" in
  start) start ;;
  stop) stop ;;
  restart) stop; start ;;
  *) echo "usage: \$0 start|stop|restart" >&2; exit 2 ;;
esac
CONTROL
export SOUND_SERVER_CONTROL="$root/control"

bash "$root/control" start
status=0
"$@" || status=$?
exit $status
