#!/usr/bin/env python3
"""Saves the README's tutorial screenshots: steps 2, 18 and 27, each from its own simulator run.

Step 2 is a new player's first guided placement (a new data directory, the guide popup closed);
step 18 the rotation lesson (started at checkpoint 17); step 27 the obstacle lesson (started at
checkpoint 24 with a score where obstacles are due, played until the tray is about to deal one).

Usage, from the repository root: docs/screenshots/make_tutorial_screenshots.py [path/to/quillory-sim]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_screenshots import choose  # noqa: E402

HERE = os.path.relpath(os.path.dirname(os.path.abspath(__file__)))
SIM = sys.argv[1] if len(sys.argv) > 1 else "build/release/app/quillory-sim"
OPTIONS = ["--seed", "1", "--time", "1700000000", "--no-network"]


class Sim:
    def __init__(self, *extra):
        self.data = tempfile.mkdtemp(prefix="quillory-tutorial-shots-")
        self.proc = subprocess.Popen([SIM, "--data-dir", self.data] + OPTIONS + list(extra), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(self, **command):
        line = json.dumps(command)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            sys.exit(f"{line} -> {answer}")
        return answer

    def state(self):
        return self.send(cmd="state")

    def step(self):
        return self.state()["tutorial"]["step"]

    def close(self):
        self.send(cmd="quit")
        self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def step2():
    sim = Sim()
    sim.send(cmd="until", scene=1, timeout=20)
    sim.send(cmd="until", popup="GUIDE_MENU", timeout=5)
    # The guide takes taps once its entries have come in.
    for _ in range(40):
        if "GUIDE_MENU" not in sim.state()["popups"]:
            break
        sim.send(cmd="advance", seconds=0.5)
        sim.send(cmd="click", object="GuidePopup/BtnClose")
    sim.send(cmd="advance", seconds=6.5)
    assert sim.step() == 2
    sim.send(cmd="screenshot", path=f"{HERE}/tutorial-step-2.png")
    sim.close()


def step18():
    sim = Sim("--tutorial-step", "17")
    sim.send(cmd="until", scene=1, timeout=20)
    # The board's tiles, then the text and the tapping hand.
    sim.send(cmd="advance", seconds=7)
    assert sim.step() == 18
    sim.send(cmd="screenshot", path=f"{HERE}/tutorial-step-18.png")
    sim.close()


def step27():
    sim = Sim("--tutorial-step", "24")
    sim.send(cmd="until", scene=1, timeout=20)
    sim.send(cmd="advance", seconds=1)
    sim.send(cmd="setup", score=200)
    for _ in range(60):
        state = sim.state()
        if state["tutorial"]["step"] != 25:
            break
        best = choose(state, True)
        if best is None:
            sys.exit("the board filled up before an obstacle was due")
        sim.send(cmd="drop", slot=best[1], row=best[2], col=best[3])
    assert sim.step() == 27
    sim.send(cmd="advance", seconds=2.6)
    sim.send(cmd="screenshot", path=f"{HERE}/tutorial-step-27.png")
    sim.close()


if __name__ == "__main__":
    step2()
    step18()
    step27()
