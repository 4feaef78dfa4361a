// Speed of the web build in headless Chromium (WebGL on SwiftShader), on a phone-sized
// viewport: how long from navigation to the first frame drawn and to the first frame of the
// playable game screen, where the time to the first frame goes (the files fetched, the runtime
// ready, main returned), the first frame once more in the browser already running (which
// leaves out the browser's own GPU start-up), and the frame times while moves are played
// (lifts, drops, releases with their particles, score and star effects) and while the pause
// popup opens and closes four times (its fades change every pixel), with what the game's
// frames cost in WebGL: frames run and drawn, draw calls and uploads per drawn frame; and the
// bytes the server sent for a first visit and for a second one in the same browser profile
// (the service worker's copy). Prints a report; never fails on a number.
//
// With --share-steps the canvas's share of the device's pixels is stepped down to 3/4 after a
// third of the moves and back up after two thirds, as late frames would, to show what a step
// costs (the share then stays where it is set).
//
//   node bench/web/bench.js [--site DIR] [--moves N] [--scale DEVICE_PIXEL_RATIO] [--share-steps]
"use strict";
const path = require("path");
const { launch, serve, state, waitFor, placement, play, click } = require("../../tests/web/driver");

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

// The gaps over 20 ms, by what the frame before each did: the canvas took another backing
// size, it was drawn whole, it made texts or pictures (a frame may do several), or none of these.
// Each with the game's own milliseconds in those frames.
function slowGaps(trace) {
  const out = {count: 0, resized: 0, drawnWhole: 0, madeTexts: 0, madePictures: 0, other: 0, gameMsInSlow: 0,
               worst: []};
  for (let i = 2; i < trace.length; ++i) {
    const gap = trace[i].t - trace[i - 1].t;
    if (gap <= 20) continue;
    const a = trace[i - 2], b = trace[i - 1];
    if (!a.stats || !b.stats) continue;
    const d = (k) => b.stats[k] - a.stats[k];
    const why = {resized: a.width !== b.width, drawnWhole: d("wholeFrames") > 0, madeTexts: d("texts") > 0,
                 madePictures: d("rasters") > 0};
    ++out.count;
    let any = false;
    for (const k of Object.keys(why)) if (why[k]) { ++out[k]; any = true; }
    if (!any) ++out.other;
    out.gameMsInSlow += d("tickMs");
    out.worst.push({gapMs: gap, gameMs: d("tickMs"), drawn: d("frames"), megapixels: d("pixels") / 1e6, texts: d("texts"),
                    pictures: d("rasters"), width: b.width, ...Object.fromEntries(Object.entries(why).filter(([, v]) => v))});
  }
  out.worst.sort((x, y) => y.gapMs - x.gapMs);
  out.worst = out.worst.slice(0, 12);
  return out;
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html?tutorial-step=31`;
  const browser = await launch();
  try {
    const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: scale});
    const page = await context.newPage();
    server.bytesSent = 0;
    await page.goto(url);
    await page.evaluate(() => window.quillory.ready);
    const firstFrame = await page.evaluate(() => window.quillory.firstFrameMs());
    const startup = await page.evaluate(() => {
      const at = {};
      for (const e of performance.getEntriesByType("resource"))
        if (/quillory\.(wasm|data|js)$/.test(e.name)) at[e.name.split("/").pop() + " fetched"] = e.responseEnd;
      for (const [name, label] of [["quillory-runtime", "runtime ready"], ["quillory-main", "main returned"]]) {
        const mark = performance.getEntriesByName(name)[0];
        if (mark) at[label] = mark.startTime;
      }
      return at;
    });
    const stats = () => page.evaluate(() => (window.quillory.frameStats ? window.quillory.frameStats() : null));
    await waitFor(page, "the game screen", (s) => s.scene === 1 && s.tray.some((t) => t.active), 30000);
    const playable = await page.evaluate(() => performance.now());
    // Every animation frame's time from here on, with the canvas's size and the game's totals
    // after its frame in that animation frame (it asked for its frame first).
    await page.evaluate(() => {
      window.benchFrames = [];
      window.benchTrace = [];
      const canvas = document.getElementById("canvas");
      const tick = (t) => {
        window.benchFrames.push(t);
        window.benchTrace.push({t, width: canvas.width, layout: window.quillory.resolution ? window.quillory.resolution().layoutShare : null,
                                stats: window.quillory.frameStats()});
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const idleStats = await stats();
    await page.waitForTimeout(1000);
    const idle = await page.evaluate(() => window.benchFrames.splice(0));
    const busyStats = await stats();
    let s = await state(page);
    const startScore = s.score;
    let played = 0;
    const steps = process.argv.includes("--share-steps");
    for (; played < moves; ++played) {
      if (steps && (played === Math.floor(moves / 3) || played === Math.floor(2 * moves / 3)))
        await page.evaluate((share) => window.quillory.setResolution(share, false), played === Math.floor(moves / 3) ? 0.75 : 1);
      const target = placement(s);
      if (!target || s.isGameOver) break;
      s = await play(page, target);
    }
    await page.waitForTimeout(1500);  // the last effects finish
    const busy = await page.evaluate(() => window.benchFrames.splice(0));
    const trace = await page.evaluate(() => window.benchTrace.splice(0));
    const endStats = await stats();
    for (let i = 0; i < 4; ++i) {
      await click(page, /pause/i);
      await waitFor(page, "the pause popup", (t) => t.popups.length === 1, 5000);
      await page.waitForTimeout(900);
      await page.keyboard.press("Escape");
      await waitFor(page, "the popup to close", (t) => t.popups.length === 0, 5000);
      await page.waitForTimeout(900);
    }
    const popupFrames = await page.evaluate(() => window.benchFrames.splice(0));
    const popupTrace = await page.evaluate(() => window.benchTrace.splice(0));
    const popupStats = await stats();
    const firstVisitBytes = server.bytesSent;
    // A second visit: the same profile, a new page once the service worker holds the files.
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    server.bytesSent = 0;
    const second = await context.newPage();
    await page.close();
    await second.goto(url);
    await second.evaluate(() => window.quillory.ready);
    const secondVisitBytes = server.bytesSent;
    await second.close();
    const gaps = (t) => t.slice(1).map((v, i) => v - t[i]);
    // The game's frames between two readings: run, drawn, and per drawn frame in WebGL.
    const cost = (a, b) => {
      if (!a || !b) return {};
      const drawn = b.frames - a.frames;
      const per = (k) => (drawn > 0 ? (b[k] - a[k]) / drawn : 0);
      return {gameFrames: b.ticks - a.ticks, gameFramesDrawn: drawn, gameMsPerFrame: (b.tickMs - a.tickMs) / (b.ticks - a.ticks),
              drawCallsPerFrame: per("drawCalls"),
              uploadsPerFrame: per("uploads"), verticesPerFrame: per("vertices")};
    };
    // Again in a browser that is already running (its GPU process started, as a player's
    // is), with fresh storage and no cache: the page's own start-up.
    await context.close();
    const warm = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: scale});
    const again = await warm.newPage();
    await again.goto(url);
    await again.evaluate(() => window.quillory.ready);
    const warmFirstFrame = await again.evaluate(() => window.quillory.firstFrameMs());
    await warm.close();
    const report = {
      firstFrameMs: Math.round(firstFrame),
      firstFrameWarmBrowserMs: Math.round(warmFirstFrame),
      firstPlayableFrameMs: Math.round(playable),
      startupMs: startup,
      firstVisitBytes,
      secondVisitBytes,
      idle: {...summary(gaps(idle)), ...cost(idleStats, busyStats)},
      playing: {moves: played, scoreGained: s.score - startScore, ...summary(gaps(busy)), ...cost(busyStats, endStats)},
      // The canvas's widths and the game's layout shares in the order they came.
      canvasWidths: trace.map((f) => f.width).filter((w, i, all) => i === 0 || w !== all[i - 1]),
      layoutShares: trace.map((f) => f.layout).filter((w, i, all) => i === 0 || w !== all[i - 1]),
      // The game's own milliseconds in each animation frame's tick while playing.
      gameFrameMs: (() => {
        const ms = trace.map((f) => f.stats && f.stats.lastTickMs).filter((v) => typeof v === "number").sort((x, y) => x - y);
        const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
        return {p50: at(0.5), p99: at(0.99), max: ms[ms.length - 1]};
      })(),
      slowGaps: slowGaps(trace),
      popups: {...summary(gaps(popupFrames)), ...cost(endStats, popupStats),
               wholeFrames: popupStats.wholeFrames - endStats.wholeFrames,
               canvasSizeChanges: popupTrace.filter((f, i) => i > 0 && f.width !== popupTrace[i - 1].width).length},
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
