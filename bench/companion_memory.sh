#!/usr/bin/env bash
# The companion as a whole process on large inputs: elapsed time and peak
# memory (maximum resident set) as /usr/bin/time -v reports them, the output
# thrown away. Measures, judges nothing.
#   usage: bench/companion_memory.sh [BUILD_DIR]     (default: build)
# Cases: 2,000,000 one-person families in JSON, text and CSV (memory must not
# grow with the number of families); one loop-free family of 100,000
# persons, four modes, in JSON; and the same family with one mode in text,
# for the cost of reading and checking beside the calculation.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli="$build/sylvane-cli"
writer="$build/write_family_file"
test -x "$cli" && test -x "$writer" || { echo "build $cli and $writer first" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$writer" singles 2000000 > "$tmp/singles.ped"
"$writer" loop-free 100000 > "$tmp/big.ped"

measure() {
  local name=$1
  shift
  /usr/bin/time -v "$@" > /dev/null 2> "$tmp/time.txt" || true
  local wall peak
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$tmp/time.txt")
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/time.txt")
  printf '%-40s %10s  %8.1f MB\n' "$name" "$wall" "$(echo "$peak / 1024" | bc -l)"
}

printf '%-40s %10s  %11s\n' case wall peak
measure "2,000,000 families, json" "$cli" exact "$tmp/singles.ped" --format json
measure "2,000,000 families, text" "$cli" exact "$tmp/singles.ped"
measure "2,000,000 families, csv" "$cli" exact "$tmp/singles.ped" --format csv
measure "100,000 persons, four modes, json" "$cli" exact "$tmp/big.ped" --format json
measure "100,000 persons, four modes, csv" "$cli" exact "$tmp/big.ped" --format csv
measure "100,000 persons, ar, text" "$cli" exact "$tmp/big.ped" --mode ar
