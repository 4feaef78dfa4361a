#!/usr/bin/env python3
"""Plays the simulator against a local collector on the loopback address that is down across a
quit and a kill, then answers slowly (once past the game's time-out), refuses large bodies with 413 and one kind of event on its
own with 400, and checks that every event written to the files is taken, each id once, but those
refused on their own, which the game's log names; and that the files hold only whole lines.

Usage: event_delivery_check.py PATH/TO/quillory-sim
"""
import glob
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

REFUSED_NAME = "Tutorial1"  # refused whenever it is in a body
LARGE = 3                   # bodies of more events than this get 413
DEADLINE = 120              # seconds for the whole check


class Collector(BaseHTTPRequestHandler):
    accepted = {}  # id -> copies taken
    requests = 0
    stalled = False
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        events = json.loads(body)["events"]
        with Collector.lock:
            Collector.requests += 1
            n = Collector.requests
        if self.path != "/events" or self.headers.get("Content-Type") != "application/json":
            status = 404
        elif len(events) > LARGE:
            status = 413
        elif any(e["name"] == REFUSED_NAME for e in events):
            status = 400
        else:
            status = 200
            with Collector.lock:
                stall = not Collector.stalled and n >= 5
                Collector.stalled = Collector.stalled or stall
            if stall:
                time.sleep(11)  # past the game's 10 s time-out: it posts the same events again
            elif n % 4 == 0:
                time.sleep(1.5)  # slow, but within it
        if status == 200:
            with Collector.lock:
                for e in events:
                    Collector.accepted[e["id"]] = Collector.accepted.get(e["id"], 0) + 1
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Sim:
    def __init__(self, binary, data_dir, url, log):
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--seed", "7", "--analytics-collector", url],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)

    def send(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        assert answer.get("ok"), answer
        return answer

    def quit(self):
        self.send({"cmd": "quit"})
        self.proc.wait(timeout=30)

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=30)


def written_lines(data_dir):
    lines = []
    for name in ("analytics.jsonl", "attribution.jsonl"):
        paths = sorted(glob.glob(os.path.join(data_dir, name + ".[0-9]*")), key=lambda p: -int(p.rsplit(".", 1)[1]))
        for path in paths + [os.path.join(data_dir, name)]:
            if not os.path.exists(path):
                continue
            data = open(path, "rb").read()
            assert not data or data.endswith(b"\n"), path + " ends in a cut line"
            lines += [json.loads(l) for l in data.decode().splitlines()]
    return lines


def deliver_all(sim, data_dir, start):
    """Lets the game run until the collector holds every event written but the refused ones."""
    while time.monotonic() - start < DEADLINE:
        want = {l["id"] for l in written_lines(data_dir) if l["name"] != REFUSED_NAME}
        with Collector.lock:
            taken = set(Collector.accepted)
        if taken >= want:
            return
        sim.send({"cmd": "advance", "seconds": 1})
        time.sleep(0.5)


def main():
    binary = sys.argv[1]
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as data_dir:
        port = free_port()
        url = "http://127.0.0.1:%d/events" % port
        log_path = os.path.join(data_dir, "..", os.path.basename(data_dir) + ".log")
        with open(log_path, "w") as log:
            # Down: one launch quits, the next is killed.
            sim = Sim(binary, data_dir, url, log)
            sim.send({"cmd": "advance", "seconds": 5})
            sim.quit()
            sim = Sim(binary, data_dir, url, log)
            sim.send({"cmd": "advance", "seconds": 5})
            time.sleep(0.5)
            sim.kill()

            server = ThreadingHTTPServer(("127.0.0.1", port), Collector)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            sim = Sim(binary, data_dir, url, log)
            sim.send({"cmd": "advance", "seconds": 5})
            for _ in range(3):
                sim.send({"cmd": "pause", "seconds": 60})  # leaves and comes back: more events
            deliver_all(sim, data_dir, start)
            sim.quit()
            # What the quit itself wrote goes at the next launch; that one ends in a kill, which
            # writes nothing more, so the files end with what was delivered.
            sim = Sim(binary, data_dir, url, log)
            sim.send({"cmd": "advance", "seconds": 2})
            deliver_all(sim, data_dir, start)
            sim.kill()
            server.shutdown()
        logged = open(log_path).read()
        os.remove(log_path)

        lines = written_lines(data_dir)
        ids = [l["id"] for l in lines]
        refused = {l["id"] for l in lines if l["name"] == REFUSED_NAME}
        problems = []
        if len(set(ids)) != len(ids):
            problems.append("an id was written twice")
        if set(Collector.accepted) != set(ids) - refused:
            missing = set(ids) - refused - set(Collector.accepted)
            problems.append("%d written events were not taken" % len(missing))
        for i in refused:
            if ("event collector refused event %s with HTTP status 400" % i) not in logged:
                problems.append("refused event %s was not reported" % i)
        copies = sum(Collector.accepted.values()) - len(Collector.accepted)
        print("%d events written, %d taken (%d copies dropped by id), %d refused and reported, %d posts"
              % (len(ids), len(Collector.accepted), copies, len(refused), Collector.requests))
        if not refused:
            problems.append("no event was refused: the check did not run its refusal")
        if not copies:
            problems.append("no copy was posted: the check did not run its slow answer")
        for p in problems:
            print("FAIL: " + p)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
