#!/usr/bin/env bash
# Runs a command and prints, when it ends, the peak of the resident memory of all its processes
# summed, sampled once a second with ps:
#   scripts/peak-memory.sh .ci/run
set -uo pipefail
"$@" &
root=$!
peak=0
while kill -0 "$root" 2>/dev/null; do
  kb=$(ps -e -o pid=,ppid=,rss= | awk -v root="$root" '
    { parent[$1] = $2; rss[$1] = $3 }
    END {
      for (p in parent)
        for (q = p; q > 1; q = parent[q])
          if (q == root) { sum += rss[p]; break }
      print sum + 0
    }')
  ((kb > peak)) && peak=$kb
  sleep 1
done
wait "$root"
status=$?
echo "peak of the summed resident memory: $((peak / 1024)) MiB" >&2
exit "$status"
