# Sourced by scripts/play (and its test): starting the local game server.

# start_game_server BINARY PORT DATABASE
# Starts the server in the background on 127.0.0.1:PORT and returns once it
# listens, with SERVER_PID set and SERVER_PORT the port it took. When it cannot
# listen (another program holds the port) it says so and returns 1, so the game
# never starts against whatever answers on that port.
start_game_server() {
  local bin=$1 port=$2 db=$3 out
  out=$(mktemp)
  "$bin" --port "$port" --db "$db" >"$out" &
  SERVER_PID=$!
  SERVER_PORT=""
  # Its first line on stdout says where it listens; it exits when it cannot.
  for _ in $(seq 1 600); do
    if SERVER_PORT=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out") && [ -n "$SERVER_PORT" ]; then
      rm -f "$out"
      return 0
    fi
    if ! kill -0 "$SERVER_PID" 2>/dev/null; then
      wait "$SERVER_PID" 2>/dev/null || true
      SERVER_PID=""
      rm -f "$out"
      echo "play: the game server cannot listen on 127.0.0.1:$port (is another program using that port?); stopped" >&2
      return 1
    fi
    sleep 0.1
  done
  kill "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
  rm -f "$out"
  echo "play: the game server did not start listening on 127.0.0.1:$port within a minute; stopped" >&2
  return 1
}
