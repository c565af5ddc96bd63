#!/bin/bash
# One service keeping N demo members online (10,000 by default): first the
# demo forum on its own (bench/forum_load.sh: whether it serves N members'
# sessions, and how fast), then bench_service_cost --accounts N against it:
# time until every account was online, resident memory, CPU over a 60 s
# keep-alive period, threads and open files, each with the load average
# the machine had (other work on it slows every figure).
#
#   bench/service_scale.sh [N]
#
# BUILD_DIR names the build tree (build/release by default); the service's
# log goes to service-scale.log in the build tree, or to $SERVICE_LOG.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
count=${1:-10000}
log=${SERVICE_LOG:-$build/service-scale.log}

bench/forum_load.sh "$count"
echo

# The service shares one network manager between all its accounts, which
# opens at most six connections to the forum: the accounts need no file
# descriptors of their own, so the usual limit of open files is enough.
echo "quellon-onlined keeping $count accounts online (log: $log); load average $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
# The figures come before the logouts at the end: when those do not all
# finish within the service's stop deadline, it ends at once with a failure
# status, the figures already written.
status=0
figures=$("$build/bench/bench_service_cost" --accounts "$count" 2> "$log") || status=$?
if [ -z "$figures" ]; then
  echo "  failed after $(($(date +%s) - start)) s: $(tail -1 "$log")"
  exit 1
fi
# The figures come as name=value pairs.
figure() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<< " $figures"; }
cpu=$(echo "100 * $(figure period_cpu_ms) / $(figure period_wall_ms)" | bc -l)
if [ "$(figure login_s)" = -1.0 ]; then
  printf '  %-46s %10s (%s online then, still trying)\n' "all online" "not in 600 s" "$(figure online_at_limit)"
else
  printf '  %-46s %10s s\n' "all online (the last login accepted) after" "$(figure login_s)"
fi
printf '  %-46s %10s MiB\n' "resident, once online" "$(figure rss_online)"
printf '  %-46s %10s MiB (%s private)\n' "resident after a 60 s keep-alive period" "$(figure rss_after_period)" \
  "$(figure rss_anon)"
printf '  %-46s %10s MiB\n' "peak resident" "$(figure peak_rss)"
printf '  %-46s %10.1f %% of a core (%s reloads seen by the forum)\n' "CPU over the keep-alive period" "$cpu" \
  "$(figure forum_requests)"
printf '  %-46s %10s of %s\n' "online at the end of the period" "$(figure online_after_period)" "$count"
printf '  %-46s %10s\n' "threads" "$(figure threads)"
printf '  %-46s %10s\n' "open files (sockets among them)" "$(figure open_files)"
printf '  %-46s %10s (see the log)\n' "warnings logged" "$(figure warnings)"
if [ "$status" = 0 ]; then
  echo "  every account logged out at the end"
else
  echo "  at the end, not every logout finished within the service's stop deadline: it ended with status $status" \
    "($(grep -c 'did not finish logging out in time' "$log" || true) accounts still logging out)"
fi
echo "  done in $(($(date +%s) - start)) s; load average now $(cut -d' ' -f1-3 /proc/loadavg)"
