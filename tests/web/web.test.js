// The web build in headless Chromium (WebGL on SwiftShader), served from 127.0.0.1: play moves
// with pointer events, resume exactly after a reload, reload offline from the service worker,
// the back key, and screenshots on a phone-sized viewport.
//
//   node tests/web/web.test.js [--site DIR] [--shots DIR]
// The site defaults to build/web/site (scripts/build-web.sh), the screenshots to
// build/web/screenshots. CHROMIUM names the browser (default /usr/bin/chromium).
"use strict";
const assert = require("assert");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? path.resolve(process.argv[i + 1]) : fallback;
};
const site = arg("--site", path.join(root, "build/web/site"));
const shots = arg("--shots", path.join(root, "build/web/screenshots"));
const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
               ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json"};

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const state = (page) => page.evaluate(() => window.quillory.state());

async function waitFor(page, what, predicate, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (predicate(s)) return s;
    if (Date.now() > end) throw new Error("timed out waiting for " + what + ": " + JSON.stringify(s).slice(0, 400));
    await page.waitForTimeout(50);
  }
}

async function open(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.quillory.ready);
  return waitFor(page, "the game screen", (s) => s.scene === 1 && s.tray.some((t) => t.active) && !s.dragging);
}

// A board cell where every tile of the piece lands on an open cell.
function placement(s) {
  const board = s.board;
  for (let slot = 0; slot < s.tray.length; ++slot) {
    const t = s.tray[slot];
    if (!t.active) continue;
    for (let row = 0; row + t.cells.length <= board.length; ++row) {
      for (let col = 0; col + t.cells[0].length <= board[0].length; ++col) {
        let fits = true;
        t.cells.forEach((line, r) => line.forEach((v, c) => { if (v !== 0 && board[row + r][col + c] !== 0) fits = false; }));
        if (fits) return {slot, row, col};
      }
    }
  }
  return null;
}

// Presses a tile of the piece, lifts it past the drag threshold, steers it onto the cell and lets go.
async function drop(page, {slot, row, col}) {
  const toPage = (x, y) => page.evaluate(([x, y]) => window.quillory.toPage(x, y), [x, y]);
  const aim = () => page.evaluate(([s, r, c]) => window.quillory.aim(s, r, c), [slot, row, col]);
  let finger = (await aim()).grip;
  const moveTo = async (x, y, steps) => {
    const from = finger;
    for (let i = 1; i <= steps; ++i) {
      finger = [from[0] + (x - from[0]) * i / steps, from[1] + (y - from[1]) * i / steps];
      const p = await toPage(finger[0], finger[1]);
      await page.mouse.move(p.x, p.y);
      await page.waitForTimeout(16);
    }
  };
  const start = await toPage(finger[0], finger[1]);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await moveTo(finger[0], finger[1] - 80, 4);
  await page.waitForTimeout(500);  // the lift settles
  for (let attempt = 0; attempt < 4; ++attempt) {
    const [dx, dy] = (await aim()).delta;
    if (Math.abs(dx) < 0.5 && Math.abs(dy) < 0.5) break;
    await moveTo(finger[0] + dx, finger[1] + dy, attempt === 0 ? 8 : 2);
    await page.waitForTimeout(100);
  }
  await page.mouse.up();
  return waitFor(page, "the drag to end", (s) => !s.dragging);
}

// A piece that has just been dealt takes no press until it has grown in: try again a little later.
async function play(page, target) {
  const before = await state(page);
  for (let attempt = 0; attempt < 4; ++attempt) {
    const s = await drop(page, target);
    if (s.moveCount === before.moveCount + 1) return s;
    await page.waitForTimeout(400);
  }
  throw new Error("the move was not taken: " + JSON.stringify(target));
}

async function click(page, pattern) {
  const found = (await page.evaluate(() => window.quillory.objects())).find((o) => pattern.test(o.path));
  assert.ok(found, "something to click matching " + pattern);
  const p = await page.evaluate(([x, y]) => window.quillory.toPage(x, y), found.at);
  await page.mouse.click(p.x, p.y);
}

const sameGame = (a) => ({board: a.board, tray: a.tray, score: a.score, highScore: a.highScore, moveCount: a.moveCount});

async function main() {
  fs.mkdirSync(shots, {recursive: true});
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html?tutorial-step=31`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-angle=swiftshader", "--use-gl=angle", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
  const failures = [];
  const step = async (name, f) => {
    try {
      await f();
      console.log("ok   " + name);
    } catch (e) {
      failures.push(name);
      console.log("FAIL " + name + "\n     " + (e.stack || e).toString().split("\n").slice(0, 4).join("\n     "));
    }
  };
  try {
    const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 2});
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));

    let played;
    await step("the page loads and the game screen starts", async () => {
      const s = await open(page, url);
      assert.strictEqual(s.tutorialStep, 31);
      assert.strictEqual(s.moveCount, 0);
      await page.screenshot({path: path.join(shots, "web-start.png")});
    });

    await step("moves played with pointer events change the board and the score", async () => {
      const first = await state(page);
      let s = first;
      for (let move = 0; move < 4; ++move) {
        const target = placement(s);
        assert.ok(target, "a piece fits somewhere");
        s = await play(page, target);
      }
      assert.strictEqual(s.moveCount, first.moveCount + 4);
      assert.ok(s.score > first.score, `score ${first.score} -> ${s.score}`);
      assert.notDeepStrictEqual(s.board, first.board);
      played = s;
      await page.screenshot({path: path.join(shots, "web-game.png")});
    });

    await step("Escape and the browser's back gesture reach the game as the back key", async () => {
      for (const back of [() => page.keyboard.press("Escape"), () => page.evaluate(() => history.back())]) {
        await click(page, /pause/i);
        await waitFor(page, "the pause popup", (s) => s.popups.length === 1, 5000);
        await page.waitForTimeout(600);  // the popup has opened
        await back();
        await waitFor(page, "the popup to close", (s) => s.popups.length === 0, 5000);
        await page.waitForTimeout(600);
      }
    });

    await step("a reload resumes the game exactly", async () => {
      assert.ok(played, "moves were played");
      const saved = await state(page);
      await page.evaluate(() => window.quillory.synced());
      const s = await open(page, url);
      assert.deepStrictEqual(sameGame(s), sameGame(saved));
    });

    await step("offline, the service worker serves the page and the game resumes", async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 10000});
      const saved = await state(page);
      await page.evaluate(() => window.quillory.synced());
      await context.setOffline(true);
      const s = await open(page, url);
      assert.deepStrictEqual(sameGame(s), sameGame(saved));
      const target = placement(s);
      if (target) await play(page, target);
      await page.screenshot({path: path.join(shots, "web-offline.png")});
      await context.setOffline(false);
    });

    await step("no script errors on the page", async () => assert.deepStrictEqual(errors, []));
    await context.close();

    await step("a desktop window shows the game letterboxed at 9:16", async () => {
      const desk = await browser.newContext({viewport: {width: 1280, height: 800}});
      const p = await desk.newPage();
      await open(p, url);
      const box = await p.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return {w: r.width, h: r.height};
      });
      assert.ok(Math.abs(box.w / box.h - 9 / 16) < 0.01, JSON.stringify(box));
      await p.screenshot({path: path.join(shots, "web-desktop.png")});
      await desk.close();
    });

    // A notch of 44 CSS pixels at the top and a bar of 34 at the bottom, as on a recent phone.
    // The header moves down by the notch; the tray moves up by what the room a screen taller
    // than 9:16 leaves below it does not cover.
    for (const [viewport, trayShift] of [[{width: 360, height: 640}, 68], [{width: 390, height: 844}, 0]]) {
      await step(`on ${viewport.width}x${viewport.height} the header and the tray stay clear of the safe-area insets`, async () => {
        const phone = await browser.newContext({viewport, deviceScaleFactor: 2});
        const p = await phone.newPage();
        await open(p, url);
        const where = async () => {
          const list = await p.evaluate(() => window.quillory.objects());
          const pause = (list.find((o) => /PauseButton$/.test(o.path)) || {at: [NaN, NaN]}).at[1];
          return {pause, tray: (await p.evaluate(() => window.quillory.aim(0, 0, 0))).grip[1]};
        };
        await p.waitForTimeout(1500);  // the dealt pieces have grown in
        const before = await where();
        await p.addStyleTag({content: "#safe-probe { padding: 44px 0 34px 0 !important; }"});
        await p.waitForTimeout(500);
        const after = await where();
        await p.screenshot({path: path.join(shots, `web-notch-${viewport.width}x${viewport.height}.png`)});
        assert.ok(Math.abs(after.pause - before.pause - 88) < 2, `pause button ${before.pause} -> ${after.pause}`);
        assert.ok(Math.abs(before.tray - after.tray - trayShift) < 2, `tray ${before.tray} -> ${after.tray}`);
        await phone.close();
      });
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join("; ")}`);
    process.exit(1);
  }
  console.log("all passed; screenshots in " + shots);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
