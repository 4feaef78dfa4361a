// Seeded bot games in the simulator binary, for comparing them with the same codes played in
// the browser: an ordinary game and the day's daily, each to its end, with its code and final
// board and score.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const readline = require("readline");

function simulatorBinary(root) {
  for (const p of [process.env.QUILLORY_SIM, path.join(root, "build/release/app/quillory-sim"),
                   path.join(root, "build/debug/app/quillory-sim")])
    if (p && fs.existsSync(p)) return p;
  return null;
}

// A fitting drop: the first slot and cell, top-left first, where every tile lands on an open cell.
function fit(s) {
  const b = s.board;
  for (let slot = 0; slot < s.tray.length; ++slot) {
    const t = s.tray[slot];
    if (!t.active) continue;
    for (let row = 0; row + t.cells.length <= b.length; ++row)
      for (let col = 0; col + t.cells[0].length <= b[0].length; ++col) {
        let ok = true;
        t.cells.forEach((line, r) => line.forEach((v, c) => { if (v !== 0 && b[row + r][col + c] !== 0) ok = false; }));
        if (ok) return {slot, row, col};
      }
  }
  return null;
}

// Plays one game to its end in a fresh simulator; `daily`: the day's deal instead.
async function playGame(binary, root, seed, daily) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillory-web-sim-"));
  const sim = spawn(binary, ["--data-dir", dir, "--seed", String(seed), "--no-network", "--tutorial-step", "31",
                             "--assets", path.join(root, "assets")], {stdio: ["pipe", "pipe", "ignore"]});
  const lines = readline.createInterface({input: sim.stdout});
  const pending = [];
  lines.on("line", (l) => pending.shift()(JSON.parse(l)));
  const send = (c) => new Promise((resolve) => { pending.push(resolve); sim.stdin.write(JSON.stringify(c) + "\n"); });
  try {
    await send({cmd: "until", scene: 1, timeout: 20});
    await send({cmd: "advance", seconds: 1});
    if (daily) await send({cmd: "daily"});
    let s = await send({cmd: "state"});
    for (let i = 0; i < 400 && !s.isGameOver; ++i) {
      const d = fit(s);
      if (!d) break;
      await send({cmd: "drop", ...d});
      s = await send({cmd: "state"});
    }
    await send({cmd: "advance", seconds: 2});
    s = await send({cmd: "state"});
    await send({cmd: "quit"});
    return {code: s.replay, board: s.board, score: s.score, moveCount: s.moveCount, isGameOver: s.isGameOver};
  } finally {
    sim.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

module.exports = { simulatorBinary, playGame };
