// The web build in headless Chromium (WebGL on SwiftShader), served from 127.0.0.1: a still
// screen left as drawn, play moves with pointer events, resume exactly after a reload, reload
// offline from the service worker, the back key, screenshots on a phone-sized viewport, and
// replay codes from the simulator that end on the same board and score in the browser.
// Frames drawn only where they changed equal the same frames drawn whole, at 3x and scaled.
// On a phone at 3x served by a plain static server: every picture asked for is drawn, every
// text still drawn after 200 moves, a kill at any step of a joint record write keeps the old or
// the new game, and a new deploy reaches a returning player within two reloads.
//
//   node tests/web/web.test.js [--site DIR] [--shots DIR] [--phone-only | --partial-only]
// The site defaults to build/web/site (scripts/build-web.sh), the screenshots to
// build/web/screenshots. CHROMIUM names the browser (default /usr/bin/chromium).
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const os = require("os");
const { launch, serve, servePlain, state, waitFor, open, placement, play, click, fingerHand } = require("./driver");
const { simulatorBinary, playGame } = require("./simgames");

const root = path.resolve(__dirname, "../..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? path.resolve(process.argv[i + 1]) : fallback;
};
const site = arg("--site", path.join(root, "build/web/site"));
const shots = arg("--shots", path.join(root, "build/web/screenshots"));
const sameGame = (a) => ({board: a.board, tray: a.tray, score: a.score, highScore: a.highScore, moveCount: a.moveCount});

// Every texture the page handed out blank while its picture decoded got its picture after all
// (or was let go by the game first).
async function expectNoBlankPicture(page) {
  await page.evaluate(() => window.quillory.picturesFilled());
  const blank = (await page.evaluate(() => window.quillory.rasterTrace())).filter((t) => t.last === "placeholder");
  assert.deepStrictEqual(blank.map((t) => t.path), [], "pictures left blank");
}

// A phone: touch, 3 device pixels per CSS pixel, and the browser's own haptics and window.open
// watched. The site comes from a plain static server (no Cache-Control).
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
async function phoneContext(browser) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.quilloryWatched = {vibrations: [], opened: []};
    navigator.vibrate = (pattern) => (window.quilloryWatched.vibrations.push(pattern), true);
    window.open = (...args) => (window.quilloryWatched.opened.push(args), null);
  });
  return context;
}
// Console errors the page's storage reports.
function watchStorage(page, into) {
  page.on("console", (m) => {
    if (m.type() === "error" && /IndexedDB|ErrnoError/.test(m.text())) into.push(m.text());
  });
}

// Plays on, through ads, the end of a game and what pops up, until `moves` more moves are made.
async function playMoves(page, moves, onGameOver) {
  let s = await state(page);
  const goal = s.moveCount + moves;
  let total = 0, last = s.moveCount;
  for (let round = 0; total < moves && round < moves * 4; ++round) {
    if (s.ads && s.ads.adShowing) {
      const objects = await page.evaluate(() => window.quillory.objects());
      if (objects.some((o) => /AdOverlay\/BtnClose/.test(o.path))) await click(page, /AdOverlay\/BtnClose/);
      await page.waitForTimeout(250);
    } else if (s.popups.includes("GAME_OVER")) {
      await page.waitForTimeout(1200);  // it has opened
      await onGameOver();
      await click(page, /GameOverPopup\/Content\/BtnContinue/);
      await page.waitForTimeout(800);
    } else if (s.popups.length > 0) {
      // A popup that goes by itself (out of space, a reward): given time, then closed with the back key.
      await page.waitForTimeout(1500);
      if ((await state(page)).popups.length > 0) await page.keyboard.press("Escape");
      await page.waitForTimeout(500);
    } else {
      const target = placement(s);
      if (target) s = await play(page, target);
      else await page.waitForTimeout(500);
    }
    s = await state(page);
    if (s.moveCount < last) last = s.moveCount;  // a new game
    total += s.moveCount - last;
    last = s.moveCount;
  }
  assert.ok(total >= moves, `${total} of ${moves} moves played (goal ${goal})`);
  return s;
}

// Frames drawn only where they changed show what the same frames drawn whole show, pixel for
// pixel: at 3x while moves are played and a popup opens and closes, with the canvas at the
// device's pixels and then at a share of them that the game's layout has not taken yet (its
// frames drawn scaled into the canvas).
async function partialFramesMatchWhole(browser, url, step) {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3});
  const page = await context.newPage();
  let s = await open(page, url);
  await page.waitForTimeout(1500);  // the dealt pieces have grown in
  for (const share of [1, 0.75]) {
    await step(`at 3x with the canvas at ${share} of the device's pixels, frames drawn in parts equal them drawn whole`, async () => {
      await page.evaluate((share) => window.quillory.setResolution(share, true), share);
      await page.waitForTimeout(300);
      const before = await page.evaluate(() => window.quillory.checkPartialFrames(true));
      for (let move = 0; move < 3; ++move) {
        const target = placement(s);
        assert.ok(target, "a piece fits somewhere");
        s = await play(page, target);
      }
      await page.waitForTimeout(1000);  // the refill grows in, the score counts up
      await click(page, /pause/i);
      await waitFor(page, "the pause popup", (t) => t.popups.length === 1, 5000);
      await page.waitForTimeout(800);
      await page.keyboard.press("Escape");
      s = await waitFor(page, "the popup to close", (t) => t.popups.length === 0, 5000);
      await page.waitForTimeout(800);
      const found = await page.evaluate(() => window.quillory.checkPartialFrames(false));
      const frames = found.frames - before.frames;
      assert.strictEqual(found.canvas[0], Math.round(390 * 3 * share), JSON.stringify(found));
      assert.strictEqual(found.layout[0], 1170, JSON.stringify(found));
      assert.ok(frames >= 20, `${frames} frames drawn in parts were checked`);
      assert.strictEqual(found.differingPixels - before.differingPixels, 0,
                         `pixels that differ from the whole frame (worst frame ${found.worstFramePixels}, first at ${found.first})`);
    });
  }
  await context.close();
}

async function phoneAt3x(browser, step) {
  const site = path.join(root, "build/web/site");
  const plain = await servePlain(site);
  const url = plain.url + "index.html?tutorial-step=31";
  const storageErrors = [];
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    watchStorage(page, storageErrors);

    await step("at 3x every picture asked for is drawn, and the settings' links open in a new tab", async () => {
      await open(page, url);
      // The sounds are decoded before the first touch, so the first tap is heard.
      await page.waitForFunction(() => Module.quilloryAudio.buffers.length > 0 &&
                                       Module.quilloryAudio.buffers.every((b) => b.buffer), null, {timeout: 10000});
      await page.waitForTimeout(1500);
      await expectNoBlankPicture(page);
      await click(page, /pause/i);
      await waitFor(page, "the menu", (s) => s.popups.length === 1, 5000);
      await page.waitForTimeout(800);
      await click(page, /BtnSettings/);
      await waitFor(page, "the settings", (s) => s.popups.includes("PAUSE_MENU"), 5000);
      await page.waitForTimeout(1200);
      await expectNoBlankPicture(page);
      await page.screenshot({path: path.join(shots, "web-settings-3x.png")});
      await click(page, /AndroidBottomButtons\/BtnPolicy/);
      await page.waitForFunction(() => window.quilloryWatched.opened.length > 0, null, {timeout: 5000});
      const opened = await page.evaluate(() => window.quilloryWatched.opened);
      assert.strictEqual(opened.length, 1, JSON.stringify(opened));
      assert.match(opened[0][0], /^https:\/\//);
      assert.deepStrictEqual(opened[0].slice(1), ["_blank", "noopener"]);
      for (let i = 0; i < 2 && (await state(page)).popups.length > 0; ++i) {
        await page.keyboard.press("Escape");
        await page.waitForTimeout(800);
      }
      await waitFor(page, "the popups to close", (s) => s.popups.length === 0, 5000);
    });

    await step("after 200 moves at 3x every text still draws, and a match is felt", async () => {
      let gameOverShot = false;
      await playMoves(page, 200, async () => {
        await expectNoBlankPicture(page);
        if (!gameOverShot) await page.screenshot({path: path.join(shots, "web-game-over-3x.png")});
        gameOverShot = true;
      });
      await page.waitForTimeout(1500);
      // Each draw of a handle the renderer no longer knew would have drawn nothing.
      const stats = await page.evaluate(() => window.quillory.frameStats());
      assert.strictEqual(stats.missed, 0, "draws that drew nothing");
      await expectNoBlankPicture(page);
      await page.screenshot({path: path.join(shots, "web-200-moves-3x.png")});
      const felt = await page.evaluate(() => window.quilloryWatched.vibrations);
      assert.ok(felt.some((p) => JSON.stringify(p) === "[20]"), "a match's light haptic: " + JSON.stringify(felt.slice(0, 5)));
    });
    await context.close();

    await step("a kill at any step of a joint record write keeps the old game or the new one", async () => {
      await killAtEveryStep(browser, url, storageErrors);
    });

    await step("a new deploy reaches a returning player within two reloads, who is told once", async () => {
      await newDeploy(browser, site);
    });

    await step("no storage errors on the console", async () => assert.deepStrictEqual(storageErrors, []));
  } finally {
    plain.close();
  }
}

// A move's saving is a joint write of the profile and the game (a roll-forward journal, then
// each record, then the journal goes), and the page copies the data directory to IndexedDB
// after the writes complete. The page is killed after each copy of a move in turn (later copies
// are never made, and the page dies without hiding: what IndexedDB holds is all there is), and
// the game loaded again must be the one before the move or the one after it, never a mix. The
// page loaded again plays the next move.
async function killAtEveryStep(browser, url, storageErrors) {
  // The saved game; the best score is the profile's, which may also be saved on its own as it
  // changes (before the move's joint write), so it is checked apart.
  const game = (s) => JSON.stringify({board: s.board, score: s.score, moveCount: s.moveCount,
                                      tray: s.tray.map((t) => t.cells)});
  const best = (s) => s.highScore;
  const context = await phoneContext(browser);
  const fresh = async () => {
    const p = await context.newPage();
    watchStorage(p, storageErrors);
    return p;
  };
  let page = await fresh();
  let s = await open(page, url);
  await page.waitForTimeout(1500);
  s = await play(page, placement(s));  // a new player's first deal is stored with the first move
  await page.waitForTimeout(1500);
  let killed = 0;
  for (let keep = 0; keep < 20; ++keep) {
    await page.evaluate(() => window.quillory.synced());
    const before = game(s), bestBefore = best(s);
    await page.evaluate((keep) => {
      const real = Module.quilloryPersist;
      const seen = window.quilloryKill = {asked: 0};
      Module.quilloryPersist = () => {
        if (seen.asked++ < keep) real();
      };
    }, keep);
    s = await play(page, placement(s));
    await page.waitForTimeout(1500);  // the move's saving is done
    const now = await state(page);
    const after = game(now), bestAfter = best(now);
    const asked = await page.evaluate(() => window.quilloryKill.asked);
    await page.evaluate(() => window.quillory.synced());
    const cdp = await context.newCDPSession(page);
    const crashed = page.waitForEvent("crash", {timeout: 10000});
    cdp.send("Page.crash").catch(() => {});  // answers nothing: the page is gone
    await crashed;
    await page.close().catch(() => {});
    page = await fresh();
    s = await open(page, url);
    const loaded = game(s);
    assert.ok(best(s) === bestBefore || best(s) === bestAfter, `best score ${best(s)}, not ${bestBefore} nor ${bestAfter}`);
    assert.ok(asked >= 1, "a move's saving asks for a copy");
    if (keep >= asked) {
      assert.strictEqual(loaded, after, "with every copy made the move is kept");
      break;
    }
    assert.ok(loaded === before || loaded === after,
              `killed after ${keep} of ${asked} copies: a game that was never played\n${before}\n${after}\n${loaded}`);
    if (keep === 0) assert.strictEqual(loaded, before, "with no copy of the move, the game before it");
    ++killed;
  }
  assert.ok(killed >= 1, `${killed} kills inside a move's saving`);
  await context.close();
}

// Deploys a copy of the site as v1 on a plain static server, its files dated a day back (so
// the browser's HTTP cache holds them as fresh), lets a player visit, then deploys v2 over it.
async function newDeploy(browser, site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillory-deploy-"));
  const server = await servePlain(dir);
  try {
    fs.cpSync(site, dir, {recursive: true});
    const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
    for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), dayAgo, dayAgo);
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const url = server.url + "index.html?tutorial-step=31";
    const build = () => page.evaluate(() => window.quilloryBuild || "v1");
    const note = () => page.evaluate(() => !document.getElementById("update").hidden);
    await open(page, url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
    await open(page, url);  // a returning player, from the offline copy
    assert.strictEqual(await build(), "v1");
    assert.strictEqual(await note(), false, "no note without a new version");

    // v2: the page's script says so, and the worker is stamped anew as the build does.
    fs.appendFileSync(path.join(dir, "app.js"), '\nwindow.quilloryBuild = "v2";\n');
    execFileSync(path.join(root, "scripts/stamp-web-worker.sh"), [dir], {stdio: "ignore"});

    let reloads = 0;
    while ((await build()) !== "v2" && reloads < 2) {
      await open(page, url);
      ++reloads;
      if ((await build()) === "v2") break;
      // The running v1 learns of v2 once its worker is in, and says so.
      await page.waitForFunction(() => !document.getElementById("update").hidden, null, {timeout: 30000});
      await page.screenshot({path: path.join(shots, "web-update-ready.png")});
    }
    assert.strictEqual(await build(), "v2", `after ${reloads} reloads`);
    assert.strictEqual(await note(), false, "v2 itself has no note");
    await context.close();
  } finally {
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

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
    if (process.argv.includes("--phone-only")) return report(await phoneAt3x(browser, step));
    if (process.argv.includes("--partial-only")) return report(await partialFramesMatchWhole(browser, url, step));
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
    // a bot in the simulator, played back in a fresh browser profile from ?replay= alone. The two
    // play back side by side: each waits on its own playback's pace.
    await Promise.all([false, true].map(async (daily) => {
      await step(`a ${daily ? "daily's" : "seeded game's"} code from the simulator ends on the same board and score in the browser`, async () => {
        const binary = simulatorBinary(root);
        assert.ok(binary, "the simulator binary (build/release or build/debug, or QUILLORY_SIM) is needed");
        const game = await playGame(binary, root, daily ? 4242 : 77, daily);
        assert.ok(game.isGameOver && typeof game.code === "string", JSON.stringify(game).slice(0, 300));
        const viewer = await browser.newContext({viewport: {width: 390, height: 844}});
        const p = await viewer.newPage();
        await open(p, `${url}&replay=${game.code}`);
        await waitFor(p, "the playback to begin", (t) => t.playback.active || t.playback.finished, 20000);
        if (!daily) {
          // While it plays, its bar is the lowest row of buttons and inside the page: it hides
          // neither the header nor the tray's rotate buttons.
          let list = [];
          for (const end = Date.now() + 20000; !list.some((o) => /ReplayBar\/BtnPause$/.test(o.path)); ) {
            assert.ok(Date.now() < end, "the playback's bar never took taps: " + JSON.stringify(list));
            await p.waitForTimeout(50);
            list = await p.evaluate(() => window.quillory.objects());
          }
          await p.screenshot({path: path.join(shots, "web-replay-playing.png")});
          const height = await p.evaluate(() => document.getElementById("canvas").height);
          const bar = list.filter((o) => /ReplayBar\//.test(o.path));
          const above = Math.max(...list.filter((o) => !/ReplayBar\//.test(o.path)).map((o) => o.at[1]));
          assert.ok(bar.length === 3 && bar.every((o) => o.at[1] > above && o.at[1] < height),
                    `bar ${JSON.stringify(bar)}, lowest other button at ${above}, canvas ${height}`);
        }
        const s = await waitFor(p, "the playback to end", (t) => !t.playback.active, 240000);
        assert.strictEqual(s.playback.error, null);
        await p.waitForTimeout(1500);
        const shown = await state(p);
        await p.screenshot({path: path.join(shots, daily ? "web-replay-daily.png" : "web-replay.png")});
        assert.deepStrictEqual({board: shown.board, score: shown.score, moveCount: shown.moveCount},
                               {board: game.board, score: game.score, moveCount: game.moveCount});
        await viewer.close();
      });
    }));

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

    await partialFramesMatchWhole(browser, url, step);
    await phoneAt3x(browser, step);
  } finally {
    await browser.close();
    server.close();
  }
  report();
  function report() {
    if (failures.length) {
      console.log(`${failures.length} failed: ${failures.join("; ")}`);
      process.exitCode = 1;
      return;
    }
    console.log("all passed; screenshots in " + shots);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
