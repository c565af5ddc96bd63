#!/bin/sh
# CPU per keep-alive reload of one headless account next to a Python
# requests + lxml script doing the same on the same page, one right after
# the other in one session (absolute times drift between sessions on a
# shared machine; the ratio is the figure to compare).
#
#   bench/service_vs_peers.sh [PEERS_PY] [RELOADS]
#
# PEERS_PY is the side-by-side script of the other tools (it starts the demo
# forum itself and needs python3-requests and python3-lxml); RELOADS is the
# number of reloads of each (30).
set -eu
peers=${1:-../shared/bench-peers/peers.py}
reloads=${2:-30}
build=build/release
result=$(mktemp)
trap 'rm -f "$result"' EXIT

DEMO_FORUM=$build/tools/demo-forum/demo-forum /usr/bin/python3 "$peers" --only requests,lxml --n "$reloads" \
    --json "$result" >&2
lxml_ms=$(/usr/bin/python3 -c 'import json, sys
print(next(r["cpu_ms_per_reload"] for r in json.load(open(sys.argv[1])) if r["peer"] == "lxml"))' "$result")
requests_ms=$(/usr/bin/python3 -c 'import json, sys
print(next(r["cpu_ms_per_reload"] for r in json.load(open(sys.argv[1])) if r["peer"] == "requests"))' "$result")
echo "requests (GET and a byte search): $requests_ms ms CPU per reload; requests + lxml: $lxml_ms ms"
"$build/bench/bench_service_cost" --fast-pace --reloads "$reloads" --peer-ms "$lxml_ms" 2>/dev/null
