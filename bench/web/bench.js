// Speed of the web build in headless Chromium (WebGL on SwiftShader), on a phone-sized
// viewport: how long from navigation to the first frame drawn and to the first frame of the
// playable game screen, and the frame times while moves are played (lifts, drops, releases
// with their particles, score and star effects). Prints a report; never fails on a number.
//
//   node bench/web/bench.js [--site DIR] [--moves N] [--scale DEVICE_PIXEL_RATIO]
"use strict";
const path = require("path");
const { launch, serve, state, waitFor, placement, play } = require("../../tests/web/driver");

const root = path.resolve(__dirname, "../..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};
const site = path.resolve(arg("--site", path.join(root, "build/web/site")));
const moves = Number(arg("--moves", "12"));
const scale = Number(arg("--scale", "2"));  // device pixels per page pixel

function summary(intervals) {
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
  return {frames: intervals.length, meanMs: mean, p50Ms: at(0.5), p95Ms: at(0.95), p99Ms: at(0.99), maxMs: sorted[sorted.length - 1],
          fps: 1000 / mean, over20Ms: intervals.filter((v) => v > 20).length};
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html?tutorial-step=31`;
  const browser = await launch();
  try {
    const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: scale});
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.quillory.ready);
    const firstFrame = await page.evaluate(() => window.quillory.firstFrameMs());
    await waitFor(page, "the game screen", (s) => s.scene === 1 && s.tray.some((t) => t.active), 30000);
    const playable = await page.evaluate(() => performance.now());
    // Every animation frame's time, from here on.
    await page.evaluate(() => {
      window.benchFrames = [];
      const tick = (t) => { window.benchFrames.push(t); requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await page.waitForTimeout(1000);
    const idle = await page.evaluate(() => window.benchFrames.splice(0));
    let s = await state(page);
    const startScore = s.score;
    let played = 0;
    for (; played < moves; ++played) {
      const target = placement(s);
      if (!target || s.isGameOver) break;
      s = await play(page, target);
    }
    await page.waitForTimeout(1500);  // the last effects finish
    const busy = await page.evaluate(() => window.benchFrames.splice(0));
    const gaps = (t) => t.slice(1).map((v, i) => v - t[i]);
    const report = {
      firstFrameMs: Math.round(firstFrame),
      firstPlayableFrameMs: Math.round(playable),
      idle: summary(gaps(idle)),
      playing: {moves: played, scoreGained: s.score - startScore, ...summary(gaps(busy))},
    };
    const round = (o) => JSON.parse(JSON.stringify(o, (k, v) => (typeof v === "number" ? Math.round(v * 100) / 100 : v)));
    console.log(JSON.stringify(round(report), null, 2));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
