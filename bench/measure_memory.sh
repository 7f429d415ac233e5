#!/bin/sh
# Peak memory (maximum resident set size, from /usr/bin/time -v) and time of tolvane-cli on a
# demo store of many days:
#   1. the every-day view of a hundred years (the store's own 146 definition rows), written
#      to a file and to standard output;
#   2. a plain recap of 100,000 definition rows over every queue file of the store.
# A scan keeps one count per row plus the quantities it found, and the every-day view is
# written row by row, so neither grows with rows times files times dates.
#
# usage: bench/measure_memory.sh [BUILD_DIR] [DAYS] [TICKETS]
#   BUILD_DIR  the build directory (default: build)
#   DAYS       queue files of the demo store, one a day (default: 2400)
#   TICKETS    tickets a day (default: 60)
set -eu

build=${1:-build}
days=${2:-2400}
tickets=${3:-60}
cli=$build/tools/cli/tolvane-cli
demo=$build/tools/demo/tolvane-demo
today=2026-12-01

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$demo" "$work" --today "$today" --days "$days" --tickets "$tickets" >/dev/null
export TOLVANE_DRIVE_C="$work" TOLVANE_UNC_ROOT="$work/unc"
queue_files=$(ls "$work"/BDrive | wc -l)
definitions=$(find "$work" -maxdepth 2 -iname 'Brindlemoor_Sales_Recap.csv' | head -n 1)

# Runs tolvane-cli under /usr/bin/time -v and prints one line of figures.
measure() {
    label=$1
    shift
    /usr/bin/time -v "$cli" "$@" >"$work/out" 2>"$work/time" || {
        status=$?
        echo "$label: tolvane-cli failed ($status)" >&2
        grep -v '^	' "$work/time" >&2 || true
        exit 1
    }
    rss=$(sed -n 's/^	Maximum resident set size (kbytes): //p' "$work/time")
    elapsed=$(sed -n 's/^	Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    printf '%-58s %8d kB  %s\n' "$label" "$rss" "$elapsed"
}

echo "demo store: $queue_files queue files ending $today, $tickets tickets a day"
echo "command: /usr/bin/time -v $cli ARGS  (maximum resident set size, wall time)"
measure "recap --days 1926-12-02 2026-12-01 (100 years) to a file" \
    recap 1926-12-02 2026-12-01 --days --output "$work/days.csv"
measure "recap --days 1926-12-02 2026-12-01 --output -" \
    recap 1926-12-02 2026-12-01 --days --output -
echo "  every-day file: $(wc -c <"$work/days.csv") bytes, $(wc -l <"$work/days.csv") lines"

# 100,000 definition rows: the store's own, then items of every PLU from 00000 up (a product
# name beginning with "Item" would be a header line), so that
# every sale of the store is counted by at least one row.
rows=$(wc -l <"$definitions")
awk -v from="$rows" 'BEGIN {
    for (i = from; i < 100000; ++i) {
        if (i % 50 == 49) printf ",,Group %d subtotal,,,\r\n", i / 50;
        else printf "Gen%d,%05d,Generated item %d,0,1,\r\n", i, i % 100000, i;
    }
}' >>"$definitions"
first=$(date -u -d "$today - $((days - 1)) days" +%Y-%m-%d)
measure "recap $first $today ($(wc -l <"$definitions") rows, $queue_files files)" \
    recap "$first" "$today" --output "$work/recap.csv"
