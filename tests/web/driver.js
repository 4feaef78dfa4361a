// Drives the web build in headless Chromium: a loopback server for the site, the browser on
// SwiftShader, and moves played with pointer events. Shared by the test and the benchmark.
"use strict";
const assert = require("assert");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
               ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json"};

function serve(site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    // The build's pre-compressed copy when the browser takes it, as scripts/serve-web.sh sends it.
    const accepts = String(req.headers["accept-encoding"] || "").split(",").map((e) => e.trim().split(";")[0]);
    const headers = {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"};
    let body = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepts.includes(encoding) && fs.existsSync(file + suffix)) {
        headers["Content-Encoding"] = encoding;
        headers["Vary"] = "Accept-Encoding";
        body = file + suffix;
        break;
      }
    }
    server.bytesSent = (server.bytesSent || 0) + fs.statSync(body).size;
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The site as a plain static server serves it (scripts/serve-web.sh): Python's, on a free
// loopback port, with no Cache-Control, so the browser's HTTP cache keeps files by its own
// rules. Resolves to {url, close}.
function servePlain(dir) {
  const { spawn } = require("child_process");
  const child = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
                      {stdio: ["ignore", "pipe", "ignore"]});
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("the static server did not start")), 10000);
    child.on("error", reject);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (!m) return;
      clearTimeout(timer);
      child.stdout.removeAllListeners("data");
      child.stdout.resume();
      resolve({url: `http://127.0.0.1:${m[1]}/`, close: () => child.kill()});
    });
  });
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

// The mouse, or one finger through the browser's touch input (a CDP session of the page).
function mouseHand(page) {
  return {down: (p) => page.mouse.move(p.x, p.y).then(() => page.mouse.down()), move: (p) => page.mouse.move(p.x, p.y),
          up: () => page.mouse.up()};
}
async function fingerHand(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5});
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: p ? [{x: p.x, y: p.y, id: 1}] : []});
  return {down: (p) => touch("touchStart", p), move: (p) => touch("touchMove", p), up: () => touch("touchEnd")};
}

// Resolves once the page has run `n` more animation frames (the game's loop runs once in each),
// or after a second where the page runs none.
function frames(page, n) {
  return page.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n > 0 ? requestAnimationFrame(next) : resolve());
    requestAnimationFrame(next);
    setTimeout(resolve, 1000);
  }), n);
}

// Presses a tile of the piece, lifts it past the drag threshold, steers it onto the cell and lets go.
async function drop(page, {slot, row, col}, hand = mouseHand(page)) {
  const toPage = (x, y) => page.evaluate(([x, y]) => window.quillory.toPage(x, y), [x, y]);
  const aim = () => page.evaluate(([s, r, c]) => window.quillory.aim(s, r, c), [slot, row, col]);
  // The page's mapping from canvas pixels is linear and the canvas stays put during a drag, so
  // it is read once, not asked of the busy page at every step.
  const [origin, unit] = await Promise.all([toPage(0, 0), toPage(1, 1)]);
  const at = ([x, y]) => ({x: origin.x + x * (unit.x - origin.x), y: origin.y + y * (unit.y - origin.y)});
  let finger = (await aim()).grip;
  const moveTo = async (x, y, steps) => {
    const from = finger;
    for (let i = 1; i <= steps; ++i) {
      finger = [from[0] + (x - from[0]) * i / steps, from[1] + (y - from[1]) * i / steps];
      await hand.move(at(finger));
      await page.waitForTimeout(16);
    }
  };
  await hand.down(at(finger));
  await moveTo(finger[0], finger[1] - 80, 4);
  // The lift settles: the game has taken the press and, in a later frame, the moves after it.
  // A press it refuses (a piece still growing in) is given half a second, and play() tries again.
  for (const end = Date.now() + 500; !(await state(page)).dragging && Date.now() < end;) await frames(page, 1);
  await frames(page, 2);
  for (let attempt = 0; attempt < 4; ++attempt) {
    const [dx, dy] = (await aim()).delta;
    if (Math.abs(dx) < 0.5 && Math.abs(dy) < 0.5) break;
    await moveTo(finger[0] + dx, finger[1] + dy, attempt === 0 ? 8 : 2);
    await frames(page, 2);
  }
  await hand.up();
  return waitFor(page, "the drag to end", (s) => !s.dragging);
}

// A piece that has just been dealt takes no press until it has grown in: try again a little later.
async function play(page, target, hand) {
  const before = await state(page);
  for (let attempt = 0; attempt < 4; ++attempt) {
    const s = await drop(page, target, hand);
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



function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-angle=swiftshader", "--use-gl=angle", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           // Chromium's sandbox cannot start as root (CI); a player's own account keeps it.
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--autoplay-policy=no-user-gesture-required"],
  });
}

module.exports = { launch, serve, servePlain, state, waitFor, open, placement, drop, play, click, fingerHand };
