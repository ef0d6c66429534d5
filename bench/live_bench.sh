#!/usr/bin/env bash
# nvtally-live's latency and cost, whole processes on about BYTES of activity logs (default 1 GB,
# four nodes) whose today holds about 1,000 callers:
#   - latency: a session appended by a locking writer (as a node writes) until the ANSI bulletin
#     holds its caller, five times; target: within 2 s;
#   - idle: its CPU time over a minute in which nothing is written; target: under 0.1 % of one core;
#   - an update: its CPU time for the look after 10 appended lines (reading, tallying, both
#     bulletins made and written), against a whole "nvtally OUTPUT" on the same logs, and the
#     reading and the tally alone, measured in one process (nvtally_live_update_bench); target:
#     at most 1/50; and the bytes it writes then against the bulletins' sizes, which the batch
#     run writes once each.
# Usage: bench/live_bench.sh [BYTES]   Data goes to build-bench-data-live, removed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-data-live"
# The program tallies the system's today.
key="$(date +%-m/%-d/%y)"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF -DNVTALLY_UI=OFF >/dev/null
cmake --build "$build" -j 6 --target nvtally nvtally-live nvtally_make_logs \
  nvtally_live_update_bench >/dev/null

rm -rf "$data"
live_pid=''
trap '[ -z "$live_pid" ] || kill "$live_pid" 2>/dev/null; rm -rf "$data"' EXIT
mkdir -p "$data"
echo "generating $bytes bytes of activity logs (4 nodes, today about 1,000 callers) ..."
# With 700 sessions a node a day the generator's earlier days come out about six times the bytes
# asked for; the size made is printed.
"$build/nvtally_make_logs" "$data" --date "$key" --nodes 4 --days 2 --seed 1 \
  --bytes "$((bytes / 6))" --sessions 700 --callers 1000 >/dev/null
rm -f "$data/WILDCAT.LOG"
echo "activity logs: $(cat "$data"/ACTIVITY.* | wc -c) bytes"
printf '%s\r\n' "The Bench BBS" "Sy Sop" "SomeWhere, USA" "$data" "$data/NVTALLY.BBS" \
  "$data/nvtally.html" "7" >"$data/NVTALLY.INI"
cat "$data"/ACTIVITY.* >/dev/null  # from the page cache, as a busy board's
export NVTALLY_DIR="$data"

python3 - "$build" "$data" "$key" <<'PY'
import fcntl, os, resource, subprocess, sys, time
build, data, key = sys.argv[1:4]
bulletin = os.path.join(data, "NVTALLY.BBS")
tick = os.sysconf("SC_CLK_TCK")

def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime

before = children_cpu()
status = subprocess.call([build + "/nvtally", "OUTPUT"])
batch_cpu = children_cpu() - before
sizes = os.path.getsize(bulletin) + os.path.getsize(os.path.join(data, "nvtally.html"))
rows = open(bulletin, "rb").read().count(b"\r\n")
print(f"nvtally OUTPUT: status {status}, {batch_cpu:.3f} s CPU, bulletins {sizes} bytes "
      f"(ANSI {rows} lines)")
os.remove(bulletin)

out = open(os.path.join(data, "live.txt"), "w")
live = subprocess.Popen([build + "/nvtally-live", "--verbose"], stdout=out)
print(f"live_pid={live.pid}", file=sys.stderr)

def cpu_ns():  # time on a processor, in ns, from the scheduler
    return int(open(f"/proc/{live.pid}/schedstat").read().split()[0])

def written():
    for line in open(f"/proc/{live.pid}/io"):
        if line.startswith("wchar:"):
            return int(line.split()[1])

def writes():
    return open(os.path.join(data, "live.txt")).read().count("wrote the ANSI")

def wait_for(test, longest):
    until = time.monotonic() + longest
    while not test():
        if time.monotonic() > until:
            return False
        time.sleep(0.005)
    return True

start = time.monotonic()
if not wait_for(lambda: os.path.exists(bulletin), 600):
    sys.exit("no bulletin from nvtally-live")
print(f"first bulletins after {time.monotonic() - start:.2f} s (the whole logs read once)")
time.sleep(3)

def append(node, text):  # as a node writes: the whole file locked while it appends
    with open(os.path.join(data, f"ACTIVITY.{node}"), "ab") as log:
        fcntl.lockf(log, fcntl.LOCK_EX)
        log.write(text.encode())
        log.flush()
        fcntl.lockf(log, fcntl.LOCK_UN)

sep = "-" * 40
latencies = []
for i in range(5):
    name = f"LIVE BENCH CALLER {i}"
    at = time.monotonic()
    # The header and the first line after it: a log's last line is never taken for a header,
    # by the batch run either, as the BBS may still be writing it.
    append(1 + i % 4, f"{sep}\r\n23:00 {name} [1] - BENCHTOWN on {key}\r\n23:00 Menu\r\n")
    wait_for(lambda: name.encode() in open(bulletin, "rb").read(), 30)
    latencies.append(time.monotonic() - at)
    time.sleep(2)
print("latency: " + ", ".join(f"{s:.3f}" for s in latencies) +
      f" s; longest {max(latencies):.3f} s (target 2 s): " +
      ("within" if max(latencies) <= 2 else "OVER TARGET"))

time.sleep(2)
idle_before = cpu_ns()
time.sleep(60)
idle = (cpu_ns() - idle_before) / 1e9
print(f"idle: {idle * 1000:.1f} ms CPU over 60 s, {idle / 60 * 100:.4f} % of one core "
      f"(target 0.1 %): " + ("within" if idle / 60 <= 0.001 else "OVER TARGET"))

costs, bytes_written = [], []
for round in range(3):
    count = writes()
    cpu, io = cpu_ns(), written()
    lines = "".join(f"23:1{round} Read message {n}\r\n" for n in range(9))
    append(1 + round % 4, f"23:1{round} Wrote message\r\n" + lines)
    wait_for(lambda: writes() > count, 30)
    time.sleep(0.3)
    costs.append((cpu_ns() - cpu) / 1e9)
    bytes_written.append(written() - io)
cost = max(costs)
print("update after 10 lines: " + ", ".join(f"{c * 1000:.1f}" for c in costs) +
      f" ms CPU; 1/{batch_cpu / cost:.0f} of nvtally OUTPUT's (target 1/50 or less): " +
      ("within" if cost * 50 <= batch_cpu else "OVER TARGET"))
print("bytes written by an update: " + ", ".join(str(b) for b in bytes_written) +
      f"; the bulletins hold {sizes + 0} bytes, which the batch run writes once each")
live.terminate()
print(f"SIGTERM: status {live.wait()}")

# The same look in parts, in one process: the reading and the tally against the batch run.
for line in subprocess.run([build + "/bench/nvtally_live_update_bench", data, key],
                           capture_output=True, text=True, check=True).stdout.splitlines():
    f = dict(kv.split("=") for kv in line.split())
    part = float(f["read_ms"]) + float(f["tally_ms"])
    print(line + f"; reading and tally 1/{batch_cpu * 1000 / part:.0f} of nvtally OUTPUT's: " +
          ("within" if part * 50 <= batch_cpu * 1000 else "OVER TARGET"))
PY
