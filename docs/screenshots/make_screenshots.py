#!/usr/bin/env python3
"""Plays a seeded game in the simulator and saves the README's screenshots.

A small player chooses the drops from the simulator's state: first ten moves that make
matches (the mid-game picture), then the settings opened from the pause button, then moves
that avoid matches until the game is over. Every command sent is also written to
screenshots.jsonl, so the same build replays it exactly:

    quillory-sim --data-dir DIR --seed 1 --time 1700000000 --no-network --tutorial-step 31 < screenshots.jsonl

Usage, from the repository root: docs/screenshots/make_screenshots.py [path/to/quillory-sim]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.relpath(os.path.dirname(os.path.abspath(__file__)))
SIM = sys.argv[1] if len(sys.argv) > 1 else "build/release/app/quillory-sim"
OPTIONS = ["--seed", "1", "--time", "1700000000", "--no-network", "--tutorial-step", "31"]


def fits(board, piece, row, col):
    for i, cells in enumerate(piece):
        for j, v in enumerate(cells):
            if v == 0:
                continue
            r, c = row + i, col + j
            if not (0 <= r < len(board) and 0 <= c < len(board[0])) or board[r][c] != 0:
                return False
    return True


def equal_neighbours(board, piece, row, col):
    n = 0
    for i, cells in enumerate(piece):
        for j, v in enumerate(cells):
            if v <= 0:
                continue
            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                r, c = row + i + dr, col + j + dc
                if 0 <= r < len(board) and 0 <= c < len(board[0]) and board[r][c] == v:
                    n += 1
    return n


def choose(state, make_matches):
    """The drop with the most (or fewest) equal neighbours; None when nothing fits."""
    board = state["board"]
    best = None
    for slot, tray in enumerate(state["tray"]):
        if not tray["active"]:
            continue
        for row in range(-3, len(board)):
            for col in range(-3, len(board[0])):
                if fits(board, tray["cells"], row, col):
                    score = equal_neighbours(board, tray["cells"], row, col) * (-1 if make_matches else 1)
                    if best is None or score < best[0]:
                        best = (score, slot, row, col)
    return best


def main():
    data = tempfile.mkdtemp(prefix="quillory-shots-")
    sim = subprocess.Popen([SIM, "--data-dir", data] + OPTIONS, stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    sent = []

    def send(record=True, **command):
        line = json.dumps(command)
        if record:
            sent.append(line)
        sim.stdin.write(line + "\n")
        sim.stdin.flush()
        answer = json.loads(sim.stdout.readline())
        if not answer.get("ok"):
            sys.exit(f"{line} -> {answer}")
        return answer

    def state():
        return send(record=False, cmd="state")

    def drop(make_matches):
        best = choose(state(), make_matches)
        if best is None:
            return False
        send(cmd="drop", slot=best[1], row=best[2], col=best[3])
        return True

    send(cmd="until", scene=1, timeout=20)
    send(cmd="advance", seconds=1)
    for _ in range(14):
        drop(make_matches=True)
    send(cmd="advance", seconds=1.5)
    send(cmd="screenshot", path=f"{HERE}/game.png")

    send(cmd="click", object="PauseButton")
    send(cmd="advance", seconds=1)
    send(cmd="click", object="MenuPU/Content/BtnSettings")
    send(cmd="advance", seconds=1)
    send(cmd="screenshot", path=f"{HERE}/settings.png")
    send(cmd="back")
    send(cmd="advance", seconds=1)

    while not state()["popups"] and drop(make_matches=False):
        pass
    send(cmd="until", popup="GAME_OVER", timeout=10)
    send(cmd="advance", seconds=1)
    send(cmd="back")  # the new-best popup on top of the game over
    send(cmd="advance", seconds=1)
    send(cmd="screenshot", path=f"{HERE}/game-over.png")
    send(cmd="quit")
    sim.wait()
    shutil.rmtree(data, ignore_errors=True)
    with open(f"{HERE}/screenshots.jsonl", "w") as f:
        f.write("\n".join(sent) + "\n")


if __name__ == "__main__":
    main()
