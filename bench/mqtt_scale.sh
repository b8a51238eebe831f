#!/usr/bin/env bash
# Many sensors through one local broker: SENSORS simulated TRKPRIM sensors measured at 125
# reports a second by tarvik publish (one process per 25 sensors, as one bus lists 32 at most)
# into Debian's mosquitto on a free loopback port, one tarvik subscribe writing the report logs.
# Tells the reports lost (each log must hold Counters 1 to N once each, in order), the
# subscriber's delay from a report's time to its line in the log, and the CPU time of each side
# per sensor. Builds nothing: pass the build folder.
#   bench/mqtt_scale.sh build/default SENSORS [SECONDS]
set -euo pipefail
build=$(realpath "$1")
sensors=$2
seconds=${3:-30}
tarvik=$build/tools/tarvik/tarvik
per_process=25
reports=$((125 * seconds))

work=$(mktemp -d)
broker=
cleanup() {
    [[ -n $broker ]] && kill "$broker" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/broker.conf" <<END
user $(id -un)
listener $port 127.0.0.1
allow_anonymous true
max_queued_messages 0
END
/usr/sbin/mosquitto -c "$work/broker.conf" 2>"$work/broker.log" &
broker=$!
until python3 -c "import socket; socket.create_connection(('127.0.0.1', $port)).close()" \
    2>/dev/null; do
    sleep 0.1
done

/usr/bin/time -f "%U %S" -o "$work/subscribe.time" "$tarvik" subscribe \
    --broker "mqtt://127.0.0.1:$port" --output-dir "$work/logs" --count $((sensors * reports)) \
    2>"$work/subscribe.err" &
subscriber=$!
sleep 1

publishers=()
for ((first = 0, process = 0; first < sensors; first += per_process, ++process)); do
    serials=()
    entries=()
    for ((i = first; i < sensors && i < first + per_process; ++i)); do
        serials+=("S-$i")
        entries+=("{\"serial\": \"S-$i\", \"product\": \"TRKPRIM\"}")
    done
    (IFS=,; echo "{\"sensors\": [${entries[*]}]}") >"$work/scenario-$process.json"
    /usr/bin/time -f "%U %S" -o "$work/publish-$process.time" "$tarvik" \
        --simulate="$work/scenario-$process.json" publish "${serials[@]}" \
        --broker "mqtt://127.0.0.1:$port" --count "$reports" --spool-dir "$work/spool-$process" \
        2>"$work/publish-$process.err" &
    publishers+=($!)
done
publish_failed=0
for pid in "${publishers[@]}"; do
    wait "$pid" || publish_failed=1
done
# Whatever has not arrived a minute after the last report is lost.
timeout 60 tail --pid="$subscriber" -f /dev/null || kill -INT "$subscriber"
wait "$subscriber" || true
broker_ticks=$(awk '{print $14 + $15}' "/proc/$broker/stat")

python3 - "$work" "$sensors" "$reports" "$seconds" "$broker_ticks" "$(getconf CLK_TCK)" \
    "$publish_failed" <<'PYTHON'
import glob
import os
import sys

work, sensors, reports, seconds, broker_ticks, hz, publish_failed = sys.argv[1:8]
sensors, reports, seconds = int(sensors), int(reports), int(seconds)
lost = 0
logs = glob.glob(os.path.join(work, "logs", "*.csv"))
for log in logs:
    text = open(log, "rb").read().decode("utf-16-le")
    counters = [int(line.split(";")[0]) for line in text.split("\r\n")
                if line[:1].isdigit() and ";" in line]
    if counters != list(range(1, len(counters) + 1)):
        sys.exit(f"{log}: Counters out of order or repeated")
    lost += reports - len(counters)
lost += (sensors - len(logs)) * reports

def cpu(name):
    user, system = open(os.path.join(work, name)).read().split()[-2:]
    return float(user) + float(system)

publish = sum(cpu(os.path.basename(path)) for path in glob.glob(os.path.join(work, "publish-*.time")))
subscribe = cpu("subscribe.time")
broker = int(broker_ticks) / int(hz)
delays = [line for line in open(os.path.join(work, "subscribe.err")) if "median" in line]
per_sensor = lambda seconds_of_cpu: 100 * seconds_of_cpu / (sensors * seconds)
print(f"sensors {sensors}, {seconds} s, {sensors * reports} reports: lost {lost}"
      f"{', a publisher failed' if publish_failed == '1' else ''}")
print(delays[0].strip() if delays else "no delay figures")
print(f"CPU per sensor: publish {per_sensor(publish):.3f} %, subscribe {per_sensor(subscribe):.3f} %,"
      f" broker {per_sensor(broker):.3f} % of one core")
PYTHON
