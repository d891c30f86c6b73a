#!/usr/bin/env bash
# scripts/play's server start: on a free port it returns with the server
# listening; on a port another program holds it stops with a clear line and
# leaves nothing running, so the game never meets a stranger on that port.
# usage: play_server_test.sh SOURCE_ROOT GAME_SERVER
set -uo pipefail
ROOT=$1
BIN=$2
. "$ROOT/scripts/lib/game-server.sh"
DIR=$(mktemp -d)
HOLDER=""
finish() {
  [ -n "${SERVER_PID:-}" ] && kill "$SERVER_PID" 2>/dev/null
  [ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null
  rm -rf "$DIR"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A free port: the server picks one and says which.
start_game_server "$BIN" 0 "$DIR/first.db" || fail "the server did not start on a free port"
[ -n "$SERVER_PORT" ] && [ "$SERVER_PORT" -gt 0 ] || fail "no port read from the server's first line"
kill -0 "$SERVER_PID" || fail "the server is not running"
HOLDER=$SERVER_PID
TAKEN=$SERVER_PORT

# The port is taken: a second server cannot listen there.
if start_game_server "$BIN" "$TAKEN" "$DIR/second.db" 2>"$DIR/said"; then
  fail "started on port $TAKEN, which the first server holds"
fi
grep -q "cannot listen on 127.0.0.1:$TAKEN" "$DIR/said" || fail "no clear line; it said: $(cat "$DIR/said")"
[ -z "$SERVER_PID" ] || fail "a server pid is left set"
kill -0 "$HOLDER" || fail "the holder of the port was disturbed"
echo "play's server start: a free port listens, a taken one stops with a clear line"
