// The web build in headless Chromium (WebGL on SwiftShader), served from 127.0.0.1: a still
// screen left as drawn, play moves with pointer events, resume exactly after a reload, reload
// offline from the service worker, the back key, screenshots on a phone-sized viewport, and
// replay codes from the simulator that end on the same board and score in the browser.
//
//   node tests/web/web.test.js [--site DIR] [--shots DIR]
// The site defaults to build/web/site (scripts/build-web.sh), the screenshots to
// build/web/screenshots. CHROMIUM names the browser (default /usr/bin/chromium).
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { launch, serve, state, waitFor, open, placement, play, click, fingerHand } = require("./driver");
const { simulatorBinary, playGame } = require("./simgames");

const root = path.resolve(__dirname, "../..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? path.resolve(process.argv[i + 1]) : fallback;
};
const site = arg("--site", path.join(root, "build/web/site"));
const shots = arg("--shots", path.join(root, "build/web/screenshots"));
const sameGame = (a) => ({board: a.board, tray: a.tray, score: a.score, highScore: a.highScore, moveCount: a.moveCount});

async function main() {
  fs.mkdirSync(shots, {recursive: true});
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html?tutorial-step=31`;
  const browser = await launch();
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
      assert.strictEqual(s.profile.tutorialStep, 31);
      assert.strictEqual(s.moveCount, 0);
      await page.screenshot({path: path.join(shots, "web-start.png")});
    });

    // The canvas keeps no frame it is not drawn again, so a skipped frame that lost the picture
    // would show a blank screen; the screenshot is the compositor's, of what is shown.
    await step("a still game screen is not drawn again every frame, and stays shown", async () => {
      await page.waitForTimeout(1500);  // the dealt pieces have grown in
      const before = await page.evaluate(() => window.quillory.frameStats());
      await page.waitForTimeout(1000);
      const after = await page.evaluate(() => window.quillory.frameStats());
      const ticks = after.ticks - before.ticks, drawn = after.frames - before.frames;
      assert.ok(ticks >= 20 && drawn < ticks / 2, `${drawn} of ${ticks} frames drawn`);
      const png = (await page.screenshot()).toString("base64");
      const colours = await page.evaluate(async (data) => {
        const img = new Image();
        img.src = "data:image/png;base64," + data;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const ctx = c.getContext("2d", {willReadFrequently: true});
        ctx.drawImage(img, 0, 0);
        const seen = new Set();
        for (let y = 0; y < c.height; y += 16)
          for (let x = 0; x < c.width; x += 16) seen.add(ctx.getImageData(x, y, 1, 1).data.join());
        return seen.size;
      }, png);
      assert.ok(colours > 20, `${colours} colours on screen`);
    });

    await step("moves played with pointer events change the board and the score", async () => {
      const first = await state(page);
      let s = first;
      // Three moves with the mouse, one with a finger.
      for (let move = 0; move < 4; ++move) {
        const target = placement(s);
        assert.ok(target, "a piece fits somewhere");
        s = await play(page, target, move === 3 ? await fingerHand(page) : undefined);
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

    await step("a whole game is played to its end", async () => {
      let s = await state(page);
      const adUp = (t) => t.ads && t.ads.adShowing;
      for (let move = 0; move < 400 && !s.isGameOver; ++move) {
        if (adUp(s)) {
          // The test network's ad: close it once its close button shows.
          const end = Date.now() + 20000;
          while (adUp(await state(page)) && Date.now() < end) {
            const objects = await page.evaluate(() => window.quillory.objects());
            if (objects.some((o) => /AdOverlay\/BtnClose/.test(o.path))) await click(page, /AdOverlay\/BtnClose/);
            await page.waitForTimeout(250);
          }
          s = await state(page);
          continue;
        }
        if (s.popups.length > 0) break;
        const target = placement(s);
        if (!target) break;
        s = await play(page, target);
      }
      s = await waitFor(page, "the end of the game",
                        (t) => t.isGameOver || t.popups.includes("OUT_OF_SPACE") || t.popups.includes("GAME_OVER"), 30000);
      await page.screenshot({path: path.join(shots, "web-game-over.png")});
    });

    await step("no script errors on the page", async () => assert.deepStrictEqual(errors, []));
    await context.close();

    // The same code makes the same game everywhere: a seeded game and the day's daily, played by
    // a bot in the simulator, played back in a fresh browser profile from ?replay= alone.
    for (const daily of [false, true]) {
      await step(`a ${daily ? "daily's" : "seeded game's"} code from the simulator ends on the same board and score in the browser`, async () => {
        const binary = simulatorBinary(root);
        assert.ok(binary, "the simulator binary (build/release or build/debug, or QUILLORY_SIM) is needed");
        const game = await playGame(binary, root, daily ? 4242 : 77, daily);
        assert.ok(game.isGameOver && typeof game.code === "string", JSON.stringify(game).slice(0, 300));
        const viewer = await browser.newContext({viewport: {width: 390, height: 844}});
        const p = await viewer.newPage();
        await open(p, `${url}&replay=${game.code}`);
        await waitFor(p, "the playback to begin", (t) => t.playback.active || t.playback.finished, 20000);
        const s = await waitFor(p, "the playback to end", (t) => !t.playback.active, 240000);
        assert.strictEqual(s.playback.error, null);
        await p.waitForTimeout(1500);
        const shown = await state(p);
        await p.screenshot({path: path.join(shots, daily ? "web-replay-daily.png" : "web-replay.png")});
        assert.deepStrictEqual({board: shown.board, score: shown.score, moveCount: shown.moveCount},
                               {board: game.board, score: game.score, moveCount: game.moveCount});
        await viewer.close();
      });
    }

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
