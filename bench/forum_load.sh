#!/bin/bash
# Whether the demo forum can serve N members on its own: curl plays every
# member's session (the login page, the login, the ~30 KB board index as a
# member, the logout), one step for all members after the other, over
# PARALLEL connections at a time (6 by default, as many as Qt's network
# manager opens to one server, which the service shares between all its
# accounts). Prints each step's answers a second and its failures (an answer
# other than 200, or none), and what the forum itself counted.
#
#   bench/forum_load.sh [N] [PARALLEL]     (N members, 10000 by default)
#
# BUILD_DIR names the build tree (build/release by default).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
count=${1:-10000}
parallel=${2:-6}
source tests/support/keyring-session.sh  # free_port
port=$(free_port)
maker_port=$(free_port)
while [ "$maker_port" = "$port" ]; do maker_port=$(free_port); done
work=$(mktemp -d)
forum_pid=
cleanup() {
  if [ -n "$forum_pid" ]; then kill "$forum_pid" 2>/dev/null || true; wait "$forum_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Its connections kept as bench_service_cost has them kept.
"$build/tools/demo-forum/demo-forum" --forum-port "$port" --maker-port "$maker_port" --members "$count" \
  --keep-alive 75 > "$work/forum.log" 2>&1 &
forum_pid=$!
forum=http://127.0.0.1:$port
for _ in $(seq 100); do grep -q '^demo forum ' "$work/forum.log" && break; sleep 0.1; done
formhash=$(curl -sS "$forum/logging.php?action=login" | grep -o 'name="formhash" value="[0-9a-f]*"' | head -1 | cut -d'"' -f4)
[ -n "$formhash" ] || { echo "no formhash on the demo forum's login page"; exit 1; }
mkdir "$work/jars"

# One curl configuration per step: a transfer per member, each writing its
# place in the list, its HTTP status (000 when there was no answer) and the
# login cookie it was given. curl's transfers side by side share one cookie
# store, so each member's cookie goes as a header of its own instead.
step_config() {
  local step=$1 number
  for number in $(seq "$count"); do
    [ "$number" = 1 ] || echo next
    echo 'output = "/dev/null"'
    printf '%s\n' 'write-out = "%{urlnum} %{http_code} %header{set-cookie}\n"'
    case $step in
      login-page) echo "url = \"$forum/logging.php?action=login\"" ;;
      login)
        echo "url = \"$forum/logging.php?action=login\""
        echo "data = \"formhash=$formhash&username=member$number&password=pass$number&loginsubmit=true\"" ;;
      member-page) echo "url = \"$forum/index.php\"" ;;
      logout) echo "url = \"$forum/logging.php?action=logout&formhash=$formhash\"" ;;
    esac
    [ "$step" = login-page ] || [ "$step" = login ] || echo "header = \"Cookie: ${cookies[$number]:-none=}\""
  done
}

declare -a cookies
echo "demo forum, $count members, $parallel connections at a time (load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-12s %10s %10s %10s\n' step answers/s failures seconds
for step in login-page login member-page logout; do
  step_config "$step" > "$work/$step.curl"
  start=$(date +%s.%N)
  curl -s --parallel --parallel-immediate --parallel-max "$parallel" -K "$work/$step.curl" \
    > "$work/$step.answers" 2> "$work/$step.errors" || true
  end=$(date +%s.%N)
  answered=$(grep -c '^[0-9]* 200 ' "$work/$step.answers" || true)
  printf '  %-12s %10.0f %10d %10.1f\n' "$step" "$(echo "$answered / ($end - $start)" | bc -l)" \
    "$((count - answered))" "$(echo "$end - $start" | bc -l)"
  if [ "$step" = login ]; then
    while read -r place status cookie _; do
      [ "$status" = 200 ] && cookies[place + 1]=${cookie%;}
    done < "$work/$step.answers"
  fi
done
echo "  the forum counted: $(grep -c ': succeeded$' "$work/forum.log" || true) logins," \
  "$(grep -c '^reload ' "$work/forum.log" || true) member pages," \
  "$(grep -c '^logout ' "$work/forum.log" || true) logouts"
ps -o nlwp=,rss=,time= -p "$forum_pid" | awk '{ printf "  the forum: %d threads, %.1f MiB resident, CPU time %s\n", $1, $2 / 1024, $3 }'
