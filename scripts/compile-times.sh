#!/usr/bin/env bash
# The slowest translation units of a build, from its Ninja log.
#
#   scripts/compile-times.sh BUILD_DIR [COUNT] [--memory]
#
# Prints the COUNT (default 15) slowest compile steps of the last build in BUILD_DIR, in seconds.
# Run it after a clean build (`rm -rf BUILD_DIR`, configure, build) so that every unit is timed;
# with ccache, unset the launcher or set CCACHE_DISABLE=1 for honest figures. With --memory it also
# compiles each of those units once more under /usr/bin/time, one at a time, into a scratch file,
# and prints the processor time it takes (user + system, which a busy machine distorts less than the
# wall time) and its peak memory; this takes as long as compiling them again.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [COUNT] [--memory]" >&2
  exit 2
}

build_dir=""
count=15
memory=0
for arg in "$@"; do
  case "$arg" in
  --memory) memory=1 ;;
  [0-9]*) count="$arg" ;;
  *) [[ -z "$build_dir" ]] && build_dir="$arg" || usage ;;
  esac
done
[[ -n "$build_dir" && -f "$build_dir/.ninja_log" ]] || usage

# The log appends every build; a step rebuilt later appears again. Keep the last record of each
# object file (columns: start ms, end ms, mtime, output, hash), and only the object files the build
# still has: a source since removed leaves its records behind.
current=$(ninja -C "$build_dir" -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
slowest=$(awk -F'\t' 'FILENAME == "-" { current[$0] = 1; next }
                      FNR > 1 && $4 ~ /\.o$/ && ($4 in current) { time[$4] = ($2 - $1) / 1000 }
                      END { for (o in time) printf "%.1f\t%s\n", time[o], o }' - "$build_dir/.ninja_log" <<<"$current" |
  sort -t$'\t' -k1,1 -rn | head -n "$count")

if [[ "$memory" -eq 0 ]]; then
  printf '%8s  %s\n' "seconds" "translation unit"
  while IFS=$'\t' read -r seconds object; do
    printf '%8s  %s\n' "$seconds" "$object"
  done <<<"$slowest"
  exit 0
fi

command -v /usr/bin/time >/dev/null || {
  echo "--memory needs /usr/bin/time" >&2
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%8s  %8s  %8s  %s\n' "seconds" "cpu s" "peak MiB" "translation unit"
while IFS=$'\t' read -r seconds object; do
  # The compile command of the object, with its output redirected to the scratch folder.
  cmd=$(ninja -C "$build_dir" -t commands "$object" | tail -n 1)
  cmd=${cmd//" -o $object "/" -o $scratch/unit.o "}
  cmd=${cmd//" -MF $object.d"/" -MF $scratch/unit.d"}
  cmd=${cmd#ccache }
  (cd "$build_dir" && CCACHE_DISABLE=1 /usr/bin/time -f '%U %S %M' -o "$scratch/usage" bash -c "$cmd" >/dev/null 2>&1)
  read -r user sys peak_kb <"$scratch/usage"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  printf '%8s  %8s  %8d  %s\n' "$seconds" "$cpu" "$((peak_kb / 1024))" "$object"
done <<<"$slowest"
