#!/usr/bin/env bash
# The network clients against the same local servers as curl and rdate, in one run: a mailbox
# check, a time read and a mail. Prints medians of RUNS (default 20) in milliseconds, both for the
# exchange inside a running program and for a whole process (start-up included, as curl and
# rdate are measured). Then, side by side, how late the built program's alarm goes off for a
# Notification due two seconds after a mailbox check began that waits for a silent server, and
# for the same Notification without the check (medians of LATE_RUNS, default 5, alternating).
# Last, over TLS: a mailbox check on Dovecot with TLS from the first byte and a mail with STARTTLS
# and AUTH on aiosmtpd, beside curl doing the same, medians of TLS_RUNS (default 7). TLS_ONLY=1
# runs only that part.
#   tools/bench_net.sh [BUILD_DIR]   (default build; needs the netbench and zarvo targets built)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$(dirname "$0")/.."
BUILD=$(readlink -f "${1:-build}")
BENCH=$BUILD/tests/netbench
RUNS=${RUNS:-20}
RIGS=$PWD/tools/rigs
export RIG_DIR=${RIG_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/zarvo-bench.XXXXXX")}
trap 'for r in stall time smtp pop3 pop3tls smtp_tls; do "$RIGS/$r.sh" stop || true; done' EXIT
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
header() { printf '%-8s %10s %12s %10s %9s %9s\n' "ms" "in-program" "own process" "reference" "ratio" "ratio(p)"; }

tls_part() {
  local runs=$RUNS
  RUNS=${TLS_RUNS:-7}
  eval "$("$RIGS/pop3tls.sh" start | tail -1)"
  for _ in $(seq 40); do "$RIGS/pop3tls.sh" check pop3s >/dev/null 2>&1 && break; sleep 0.25; done
  eval "$("$RIGS/smtp_tls.sh" start | tail -1)"
  export SSL_CERT_FILE=$RIG_DIR/tls/ca.pem
  local ca=$RIG_DIR/tls/ca.pem
  local pop_in pop_proc pop_curl smtp_in smtp_proc smtp_curl
  pop_in=$(set -- $("$BENCH" pop3s "$POP3S_PORT" "$RUNS"); echo "$1")
  pop_proc=$(per_process "$BENCH" pop3s "$POP3S_PORT" 1)
  pop_curl=$(per_process curl -sf --cacert "$ca" -X STAT -I "pop3s://alice:secret@localhost:$POP3S_PORT/")
  smtp_in=$(set -- $("$BENCH" smtptls "$SMTPTLS_PORT" "$RUNS"); echo "$1")
  smtp_proc=$(per_process "$BENCH" smtptls "$SMTPTLS_PORT" 1)
  smtp_curl=$(per_process curl -sf --ssl-reqd --cacert "$ca" "smtp://localhost:$SMTPTLS_PORT" --user alice:secret \
    --mail-from me@example.org --mail-rcpt you@example.org -T "$RIG_DIR/msg.txt")
  echo
  echo "Over TLS, medians of $RUNS (reference: curl)"
  header
  row pop3s "$pop_in" "$pop_proc" "$pop_curl"
  row smtptls "$smtp_in" "$smtp_proc" "$smtp_curl"
  unset SSL_CERT_FILE
  RUNS=$runs
}
if [ -n "${TLS_ONLY:-}" ]; then tls_part; exit 0; fi

. "$RIGS/common.sh"; . "$RIGS/tcp.sh"
export POP3_PORT=$(free_port) SMTP_PORT=$(free_port) TIME_PORT=$(free_ports 4)
"$RIGS/pop3.sh" start >/dev/null
for _ in $(seq 40); do "$RIGS/pop3.sh" check >/dev/null 2>&1 && break; sleep 0.25; done
"$RIGS/smtp.sh" start >/dev/null
"$RIGS/time.sh" start >/dev/null

pop_in=$(set -- $("$BENCH" pop3 "$POP3_PORT" "$RUNS"); echo "$1")
pop_proc=$(per_process "$BENCH" pop3 "$POP3_PORT" 1)
pop_curl=$(per_process curl -s -X STAT -I pop3://alice:secret@127.0.0.1:$POP3_PORT/)
time_in=$(set -- $("$BENCH" time "$TIME_PORT" "$RUNS"); echo "$1")
time_proc=$(per_process "$BENCH" time "$TIME_PORT" 1)
time_rdate=$(per_process rdate -p -o "$TIME_PORT" 127.0.0.1)
smtp_in=$(set -- $("$BENCH" smtp "$SMTP_PORT" "$RUNS"); echo "$1")
smtp_proc=$(per_process "$BENCH" smtp "$SMTP_PORT" 1)
smtp_curl=$(per_process curl -s smtp://127.0.0.1:$SMTP_PORT --mail-from me@example.org --mail-rcpt you@example.org -T "$RIG_DIR/msg.txt")
header
row pop3 "$pop_in" "$pop_proc" "$pop_curl"
row time "$time_in" "$time_proc" "$time_rdate"
row smtp "$smtp_in" "$smtp_proc" "$smtp_curl"

# Lateness of a Notification's alarm while a mailbox check waits for a silent server.
"$RIGS/stall.sh" start silent >/dev/null
eval "$("$RIGS/stall.sh" env)"
late_run() {  # late_run with|without: ms between the Notification's second and its alarm
  local w=$RIG_DIR/late.$1 pid T alarm
  rm -rf "$w"; mkdir -p "$w/run"; chmod 700 "$w/run"
  (
    export XDG_CONFIG_HOME=$w/config XDG_DATA_HOME=$w/data XDG_RUNTIME_DIR=$w/run QT_QPA_PLATFORM=offscreen
    mkdir -p "$XDG_DATA_HOME/zarvo"
    "$RIGS/settings.sh" init "$BUILD/zarvo"
    "$RIGS/settings.sh" set User '"alice"' Pas password:secret Server '"127.0.0.1"' \
      Port "dword:$(printf %08x "$STALL_PORT")" Timeout dword:00000001 Sound dword:00000000
    T=$(($(date +%s) + 3))
    sqlite3 "$XDG_DATA_HOME/zarvo/zarvo.dat" <<SQL
$(cat "$ROOT/tools/rigs/events.sql")
INSERT INTO events (RowNo, EvName, EvDate, EvTime, EvType, EvRec, EvRecMonth)
  VALUES (1, 'Note', '$(date -d "@$((T + 2))" +%F)', '$(date -d "@$((T + 2))" +%T)', 0, 1, 0);
SQL
    [ "$1" = without ] || sqlite3 "$XDG_DATA_HOME/zarvo/zarvo.dat" "INSERT INTO events (RowNo, EvName, EvDate,
      EvTime, EvType, EvRec, EvRecMonth) VALUES (2, 'Mail', '$(date -d "@$T" +%F)', '$(date -d "@$T" +%T)', 3, 1, 0)"
    ZARVO_TRACE=1 "$BUILD/zarvo" 2>"$w/log" &
    pid=$!
    for _ in $(seq 150); do grep -q "^zarvo-trace: alarm .*" "$w/log" &&
      [ "$(grep -c '^zarvo-trace: alarm' "$w/log")" -ge "$([ "$1" = with ] && echo 2 || echo 1)" ] && break; sleep 0.05; done
    kill -TERM "$pid"; wait "$pid" || true
    [ "$1" = without ] || grep -q '^zarvo-trace: mailbox-start' "$w/log" || { echo "no mailbox check" >&2; exit 1; }
    grep -q '^zarvo-trace: mailbox-result' "$w/log" && { echo "the check did not wait" >&2; exit 1; }
    alarm=$(sed -n 's/^zarvo-trace: alarm //p' "$w/log" | tail -1)
    echo $((alarm - (T + 2) * 1000))
  )
}
with=() without=()
for _ in $(seq "${LATE_RUNS:-5}"); do
  with+=("$(late_run with)")
  without+=("$(late_run without)")
done
echo
printf '%-44s %s ms (%s)\n' "Notification alarm after its second, check waiting:" "$(median "${with[@]}")" "${with[*]}"
printf '%-44s %s ms (%s)\n' "the same without the check:" "$(median "${without[@]}")" "${without[*]}"

tls_part
