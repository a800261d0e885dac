#!/usr/bin/env bash
# The network clients against the same local servers as curl and rdate, in one run: a mailbox
# check, a time read and a mail. Prints medians of RUNS (default 20) in milliseconds, both for the
# exchange inside a running program and for a whole process (start-up included, as curl and
# rdate are measured).
#   tools/bench_net.sh [BUILD_DIR]   (default build; needs the netbench target built)
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH=$(readlink -f "${1:-build}")/tests/netbench
RUNS=${RUNS:-20}
RIGS=$PWD/tools/rigs
export RIG_DIR=${RIG_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/zarvo-bench.XXXXXX")}
trap 'for r in time smtp pop3; do "$RIGS/$r.sh" stop || true; done' EXIT
"$RIGS/pop3.sh" start >/dev/null
for _ in $(seq 40); do "$RIGS/pop3.sh" check >/dev/null 2>&1 && break; sleep 0.25; done
"$RIGS/smtp.sh" start >/dev/null
"$RIGS/time.sh" start >/dev/null
printf 'Subject: bench\r\n\r\nbench\r\n' >"$RIG_DIR/msg.txt"

median() {  # median MS... 
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'
}
per_process() {  # per_process CMD...: median wall time of RUNS runs, in ms
  local i t0 t1 out=()
  for i in $(seq "$RUNS"); do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }; t1=$(date +%s%N)
    out+=("$(( (t1 - t0) / 1000 ))e-3")
  done
  median "${out[@]}"
}
row() {  # row NAME OURS_INPROC OURS_PROCESS THEIRS
  awk -v n="$1" -v a="$2" -v b="$3" -v c="$4" \
    'BEGIN {printf "%-8s %10.2f %12.2f %10.2f %8.2fx %8.2fx\n", n, a, b, c, a / c, b / c}'
}

pop_in=$(set -- $("$BENCH" pop3 11110 "$RUNS"); echo "$1")
pop_proc=$(per_process "$BENCH" pop3 11110 1)
pop_curl=$(per_process curl -s -X STAT -I pop3://alice:secret@127.0.0.1:11110/)
time_in=$(set -- $("$BENCH" time 13700 "$RUNS"); echo "$1")
time_proc=$(per_process "$BENCH" time 13700 1)
time_rdate=$(per_process rdate -p -o 13700 127.0.0.1)
smtp_in=$(set -- $("$BENCH" smtp 12525 "$RUNS"); echo "$1")
smtp_proc=$(per_process "$BENCH" smtp 12525 1)
smtp_curl=$(per_process curl -s smtp://127.0.0.1:12525 --mail-from me@example.org --mail-rcpt you@example.org -T "$RIG_DIR/msg.txt")
printf '%-8s %10s %12s %10s %9s %9s\n' "ms" "in-program" "own process" "reference" "ratio" "ratio(p)"
row pop3 "$pop_in" "$pop_proc" "$pop_curl"
row time "$time_in" "$time_proc" "$time_rdate"
row smtp "$smtp_in" "$smtp_proc" "$smtp_curl"
