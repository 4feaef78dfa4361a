// The page around the game: loading bar, canvas size, input, lifecycle, storage, pictures,
// sound, the service worker and window.quillory (what a test or a curious player reads).
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const statusText = document.getElementById("status");
  const fill = document.getElementById("fill");
  const probe = document.getElementById("safe-probe");
  const DATA = "/data";
  // Event codes shared with src/platform/web/WebBackend.cpp.
  const EV = {down: 0, move: 1, up: 2, back: 3, pause: 4, resume: 5};
  const events = [];
  let readyResolve;
  const ready = new Promise((r) => (readyResolve = r));

  function progress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (text) statusText.textContent = text;
  }

  // The canvas's backing store follows its shown size in device pixels. Measured when the
  // window or the canvas changes size (the game reads it every frame, and a measure costs a
  // layout).
  let screenNow = null;
  const screen = () => screenNow || measureScreen();
  // The share of the device's pixels the canvas renders: below 1 while frames run late (never
  // below one backing pixel per page pixel), back up while they keep their time. A step
  // changes only the canvas's backing size at first: the game draws its frame scaled into it
  // with the texts and pictures it has, so the step costs one frame drawn whole and nothing
  // made again. The game takes the new share as its own layout (texts and pictures made at the
  // new size, sharp again) once its picture has been still for a moment, when a frame that
  // makes them all again shows no stutter.
  const resolution = {share: 1, layoutShare: 1, lateWindows: 0, goodWindows: 0, holdUntil: 0, hold: 4000, gaps: [],
                      last: 0, transition: false};
  // While the game draws frame after frame whole (a popup or a screen fading in or out: every
  // pixel changes), the canvas renders at most this share, also drawn scaled: a whole frame at
  // 3x fills too many pixels for 60 a second here. The game says when such a run starts and ends.
  const TRANSITION_SHARE = 0.5;
  const LATE_MS = 19, GOOD_MS = 17.5, WINDOW = 30;
  function watchFrameTimes(t) {
    const r = resolution;
    if (r.held) r.gaps = [];
    if (r.last) r.gaps.push(t - r.last);
    r.last = t;
    if (r.gaps.length >= WINDOW) {
      const sorted = r.gaps.sort((a, b) => a - b);
      const typical = sorted[Math.floor(sorted.length * 0.75)];
      r.gaps = [];
      const device = window.devicePixelRatio || 1;
      const lowest = Math.min(1, 1 / device);
      if (typical > LATE_MS && r.share > lowest) {
        // Two late windows in a row: a step down, and a longer wait before the next step up.
        if (++r.lateWindows >= 2) {
          r.share = Math.max(lowest, r.share * 0.75);
          r.lateWindows = 0;
          r.goodWindows = 0;
          // A share that was late again soon after a step up is left alone longer each time.
          r.holdUntil = t + r.hold;
          r.hold = Math.min(60000, r.hold * 2);
          measureScreen(true);
        }
      } else if (typical < GOOD_MS && r.share < 1 && t > r.holdUntil) {
        r.lateWindows = 0;
        if (++r.goodWindows >= 4) {
          r.share = Math.min(1, r.share / 0.75);
          r.goodWindows = 0;
          r.holdUntil = t + 2000;
          if (r.share >= 1) r.hold = 4000;
          measureScreen(true);
        }
      } else {
        r.lateWindows = 0;
      }
    }
    requestAnimationFrame(watchFrameTimes);
  }
  requestAnimationFrame(watchFrameTimes);
  // The game's screen (width, height, ratio and insets) and the canvas's backing size. Any
  // call but a step of the share (keepLayout) gives the game the share as its layout too: a
  // window that changes size is laid out again anyway.
  function measureScreen(keepLayout) {
    const rect = canvas.getBoundingClientRect();
    const device = window.devicePixelRatio || 1;
    if (keepLayout !== true) resolution.layoutShare = resolution.share;
    const backing = Math.max(1, device * (resolution.transition ? Math.min(resolution.share, TRANSITION_SHARE) : resolution.share));
    const backingWidth = Math.max(1, Math.round(rect.width * backing));
    const backingHeight = Math.max(1, Math.round(rect.height * backing));
    if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
      canvas.width = backingWidth;
      canvas.height = backingHeight;
    }
    const ratio = Math.max(1, device * resolution.layoutShare);
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    // The insets that reach into the canvas, in canvas pixels.
    const style = getComputedStyle(probe);
    const inset = (side) => parseFloat(style["padding" + side]) || 0;
    const left = Math.max(0, inset("Left") - rect.left);
    const top = Math.max(0, inset("Top") - rect.top);
    const right = Math.max(0, inset("Right") - (window.innerWidth - rect.right));
    const bottom = Math.max(0, inset("Bottom") - (window.innerHeight - rect.bottom));
    screenNow = {width, height, ratio, left: left * ratio, top: top * ratio, right: right * ratio, bottom: bottom * ratio,
                 backingWidth, backingHeight, layoutBehind: resolution.layoutShare !== resolution.share};
    return screenNow;
  }

  // In the game's pixels.
  function toCanvas(e) {
    const rect = canvas.getBoundingClientRect(), s = screen();
    return [(e.clientX - rect.left) * s.width / rect.width, (e.clientY - rect.top) * s.height / rect.height];
  }

  // The mouse is pointer 0; each finger takes the lowest free number from 1.
  const fingers = new Map();
  function pointerNumber(e, release) {
    if (e.pointerType === "mouse") return 0;
    let n = fingers.get(e.pointerId);
    if (n === undefined) {
      const used = new Set(fingers.values());
      for (n = 1; used.has(n); ++n) {}
      fingers.set(e.pointerId, n);
    }
    if (release) fingers.delete(e.pointerId);
    return n;
  }
  function pointer(type, release) {
    return (e) => {
      e.preventDefault();
      if (type === EV.down) {
        canvas.setPointerCapture && canvas.setPointerCapture(e.pointerId);
        canvas.focus();
        audio.unlock();
      }
      if (type === EV.move && e.pointerType !== "mouse" && !fingers.has(e.pointerId)) return;
      const [x, y] = toCanvas(e);
      events.push([type, pointerNumber(e, release), x, y]);
    };
  }
  canvas.addEventListener("pointerdown", pointer(EV.down, false));
  canvas.addEventListener("pointermove", pointer(EV.move, false));
  canvas.addEventListener("pointerup", pointer(EV.up, true));
  canvas.addEventListener("pointercancel", pointer(EV.up, true));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // Escape, and the browser's back gesture: one history entry of our own is kept on top, so
  // going back reaches the game instead of leaving the page.
  window.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.preventDefault();
      events.push([EV.back, 0, 0, 0]);
    }
  });
  history.replaceState({quillory: "base"}, "");
  history.pushState({quillory: "game"}, "");
  window.addEventListener("popstate", () => {
    events.push([EV.back, 0, 0, 0]);
    history.pushState({quillory: "game"}, "");
  });

  // Storage: the data directory lives in IndexedDB. A copy runs after every completed record
  // write; one that arrives while a copy runs waits for it and goes next. A copy takes the
  // bytes of every file at once when it starts and writes them in one transaction, so it
  // always stores a set of files that stood together (the game may replace or remove a file
  // while the copy waits on IndexedDB), and a kill keeps the last whole copy.
  let syncing = false, syncAgain = false, syncWaiters = [], syncCount = 0;
  function snapshot() {
    const IDBFS = Module.IDBFS;
    const mount = Module.FS.lookupPath(DATA).node.mount;
    const entries = new Map();
    IDBFS.getLocalSet(mount, (err, local) => {
      if (err) throw err;
      for (const path of Object.keys(local.entries)) {
        IDBFS.loadLocalEntry(path, (e, entry) => {
          if (e) throw e;
          if (entry.contents) entry.contents = entry.contents.slice();  // the bytes as they are now
          entries.set(path, entry);
        });
      }
    });
    return {mount, entries};
  }
  function store({mount, entries}, done) {
    const IDBFS = Module.IDBFS;
    IDBFS.getRemoteSet(mount, (err, remote) => {
      if (err) return done(err);
      const same = (a, b) => a && b && a.timestamp.getTime() === b.timestamp.getTime();
      const put = [...entries.keys()].filter((p) => !same(entries.get(p), remote.entries[p])).sort();
      const gone = Object.keys(remote.entries).filter((p) => !entries.has(p)).sort().reverse();
      if (put.length === 0 && gone.length === 0) return done(null);
      let failed = null;
      const transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = () => done(failed);
      transaction.onerror = (e) => {
        e.preventDefault();
        failed = failed || transaction.error || new Error("the transaction failed");
      };
      transaction.onabort = () => done(failed || transaction.error || new Error("the transaction was aborted"));
      try {
        put.forEach((p) => files.put(entries.get(p), p));
        gone.forEach((p) => files.delete(p));
      } catch (e) {
        failed = e;
        transaction.abort();
      }
    });
  }
  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    let taken;
    try {
      taken = snapshot();
    } catch (e) {
      console.error("quillory: saving to IndexedDB failed", e);
      syncing = false;
      return;
    }
    store(taken, (err) => {
      if (err) console.error("quillory: saving to IndexedDB failed", err);
      else ++syncCount;
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        persist();
      } else {
        const waiters = syncWaiters;
        syncWaiters = [];
        waiters.forEach((w) => w());
      }
    });
  }
  function synced() {
    if (!syncing && !syncAgain) return Promise.resolve();
    return new Promise((r) => syncWaiters.push(r));
  }

  // Hidden before it unloads: the pause path runs at once, since no frame may follow, and the
  // records it writes are copied out.
  window.addEventListener("pagehide", () => {
    if (Module._quillory_page_hide) Module._quillory_page_hide();
    persist();
  });
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      events.push([EV.pause, 0, 0, 0]);
      persist();
    } else {
      events.push([EV.resume, 0, 0, 0]);
    }
  });

  // Sound: decoded by the browser as soon as the game loads its sounds, through a context made
  // then (the browser keeps it suspended until the first touch or click resumes it), so the
  // first tap already has its sound.
  const audio = {
    context: null, buffers: [], byPath: new Map(), playing: new Set(), unlocked: false,
    ensureContext() {
      if (!this.context) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (Ctx) this.context = new Ctx();
      }
      return this.context;
    },
    unlock() {
      this.unlocked = true;
      if (this.ensureContext() && this.context.state === "suspended") this.context.resume();
    },
    // Every sound of the game's files, read and decoded ahead, so the game's first ask for one
    // finds it ready.
    preload() {
      for (const path of listFiles("/assets", /\.(wav|ogg|mp3)$/i, [])) this.load(path);
    },
    load(path) {
      if (this.byPath.has(path)) return this.byPath.get(path);
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        return 0;
      }
      const entry = {buffer: null, decode: () => {
        if (!audio.ensureContext() || entry.buffer || entry.decoding) return;
        entry.decoding = true;
        audio.context.decodeAudioData(bytes.slice().buffer).then((b) => (entry.buffer = b),
          () => console.error("quillory: cannot decode " + path));
      }};
      this.buffers.push(entry);
      this.byPath.set(path, this.buffers.length);
      entry.decode();
      return this.buffers.length;
    },
    play(id, volume) {
      const entry = this.buffers[id - 1];
      // Started while the first touch's resume is still under way, it plays once that is done.
      const state = this.context ? this.context.state : "closed";
      if (!entry || !entry.buffer || !(state === "running" || (state === "suspended" && this.unlocked))) return;
      const source = this.context.createBufferSource();
      const gain = this.context.createGain();
      gain.gain.value = volume;
      source.buffer = entry.buffer;
      source.connect(gain).connect(this.context.destination);
      source.onended = () => this.playing.delete(source);
      this.playing.add(source);
      source.start();
    },
    stopAll() {
      this.playing.forEach((s) => { try { s.stop(); } catch (e) {} });
      this.playing.clear();
    },
  };

  // Pictures: every SVG's text and size are read when the game's files are in, and the browser
  // decodes them (asynchronously) in the background, a picture the game asks for at once. One
  // asked for before its decode has finished is handed out blank and filled in when the decode
  // ends, and the game is asked to draw again; the loading screen stays until the pictures of
  // the first frame are in.
  const pictures = new Map();  // path → {text, size, img, failed, decoding, waiting: [{tex, w, h, upload}]}
  const backlog = [];  // paths whose decode has not started, in the order they start
  const BACKGROUND_DECODES = 4;  // at a time, so the animation keeps its frames
  let backgroundDecodes = 0, backgroundStarted = false, filledWaiters = [];

  // The size the browser gives the picture: the root's width and height in pixels, else its
  // viewBox; once decoded, the decoded size.
  function svgSize(text) {
    const root = (/<svg\b[^>]*>/i.exec(text) || [""])[0];
    const attr = (name) => {
      const m = new RegExp("\\s" + name + "\\s*=\\s*[\"']\\s*([\\d.]+)\\s*(?:px)?\\s*[\"']").exec(root);
      return m ? Math.round(+m[1]) : 0;
    };
    if (attr("width") > 0 && attr("height") > 0) return {width: attr("width"), height: attr("height")};
    const box = /viewBox\s*=\s*["']\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)/.exec(root);
    return box ? {width: Math.round(+box[1]), height: Math.round(+box[2])} : {width: 0, height: 0};
  }
  function pictureSize(p) {
    if (p.img && p.img.naturalWidth > 0 && p.img.naturalHeight > 0) return {width: p.img.naturalWidth, height: p.img.naturalHeight};
    return p.size;
  }
  function listFiles(dir, pattern, out) {
    for (const name of Module.FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) listFiles(path, pattern, out);
      else if (pattern.test(name)) out.push(path);
    }
    return out;
  }
  function readPictures() {
    for (const path of listFiles("/assets", /\.svg$/i, [])) {
      const text = Module.FS.readFile(path, {encoding: "utf8"});
      pictures.set(path, {text, size: svgSize(text), img: null, failed: false, decoding: false, waiting: []});
      backlog.push(path);
    }
  }
  const picturesWaiting = () => [...pictures.values()].some((p) => p.waiting.length > 0);
  // Resolves once no picture handed out blank is still waiting for its decode.
  function picturesFilled() {
    return picturesWaiting() ? new Promise((r) => filledWaiters.push(r)) : Promise.resolve();
  }
  // What every texture was last given (its picture, the blank placeholder, or "gone" when the
  // game had let it go before its picture came), for a test that no picture stays blank.
  const rasterTrace = new Map();  // texture → {path, last, placeholders, pictures}
  function trace(tex, path, what) {
    let t = rasterTrace.get(tex);
    if (!t || t.path !== path) rasterTrace.set(tex, t = {path, last: what, placeholders: 0, pictures: 0});
    t.last = what;
    if (what === "placeholder") ++t.placeholders;
    if (what === "picture") ++t.pictures;
  }
  function draw(p, w, h, tex, upload) {
    const canvas = Module.quilloryRasterCanvas || (Module.quilloryRasterCanvas = document.createElement("canvas"));
    canvas.width = w;
    canvas.height = h;
    // A canvas in memory, not on the GPU: WebGL then takes its pixels at once, where copying
    // from a GPU canvas waits on the GPU for every picture (a third of a second for the game
    // screen's pictures on SwiftShader).
    const ctx = canvas.getContext("2d", {willReadFrequently: true});
    ctx.clearRect(0, 0, w, h);
    ctx.drawImage(p.img, 0, 0, w, h);
    return upload(tex, canvas);
  }
  function decode(path, background) {
    const p = pictures.get(path);
    if (!p || p.img || p.failed || p.decoding) return;
    p.decoding = true;
    if (background) ++backgroundDecodes;
    const img = new Image();
    const url = URL.createObjectURL(new Blob([p.text], {type: "image/svg+xml"}));
    img.src = url;
    img.decode().then(() => {
      p.img = img;
    }, () => {
      p.failed = true;
      console.error("quillory: cannot decode " + path);
    }).finally(() => {
      URL.revokeObjectURL(url);
      p.decoding = false;
      p.text = null;
      const waiting = p.waiting;
      p.waiting = [];
      // Every texture asked for while the decode ran is filled; one the game has let go
      // since is gone, and skipped.
      let filled = false;
      if (p.img) {
        for (const w of waiting) {
          const drawn = draw(p, w.w, w.h, w.tex, w.upload);
          trace(w.tex, path, drawn ? "picture" : "gone");
          filled = filled || drawn;
        }
      }
      if (filled) Module.quilloryRepaint = true;
      if (!picturesWaiting()) {
        const waiters = filledWaiters;
        filledWaiters = [];
        waiters.forEach((r) => r());
      }
      if (background) --backgroundDecodes;
      decodeBacklog();
    });
  }
  function decodeBacklog() {
    if (!backgroundStarted) return;
    while (backgroundDecodes < BACKGROUND_DECODES && backlog.length > 0) decode(backlog.shift(), true);
  }
  // From the renderer, within a frame: rasterises the picture at w x h (0: from its own size)
  // into texture `tex` through upload(tex, canvas), or hands out a blank one and queues the
  // picture's decode first. The size drawn at, or null when there is no such picture.
  function rasterise(path, w, h, tex, upload) {
    const p = pictures.get(path);
    if (!p || p.failed) return null;
    const own = pictureSize(p);
    const ratio = own.width > 0 && own.height > 0 ? own.width / own.height : 1;
    if (w <= 0 && h <= 0) { w = own.width; h = own.height; }
    else if (w <= 0) { w = Math.max(1, Math.round(h * ratio)); }
    else if (h <= 0) { h = Math.max(1, Math.round(w / ratio)); }
    w = Math.max(1, Math.min(w, 4096));
    h = Math.max(1, Math.min(h, 4096));
    if (p.img) {
      draw(p, w, h, tex, upload);
      trace(tex, path, "picture");
    } else {
      upload(tex, new ImageData(1, 1));
      trace(tex, path, "placeholder");
      p.waiting.push({tex, w, h, upload});
      decode(path, false);
    }
    return [w, h];
  }

  // ?tutorial-step=N, ?remote-config=URL, ?memory=MB (a device of that memory, to try the
  // weak-device flows) and ?replay=CODE become the game's options.
  function gameArguments() {
    const query = new URLSearchParams(location.search);
    const args = [];
    for (const name of ["tutorial-step", "remote-config", "memory", "replay"]) {
      if (query.has(name)) args.push("--" + name, query.get(name));
    }
    return args;
  }

  let firstFrame = null;
  window.Module = {
    canvas,
    noInitialRun: true,
    quilloryEvents: events,
    quilloryScreen: screen,
    // From the game, once its picture is still: the share the canvas renders becomes its layout.
    quilloryAdoptLayout() {
      if (resolution.layoutShare !== resolution.share && !resolution.held) measureScreen();
    },
    // From the game: a run of frames drawn whole starts (true) or has ended (false).
    quilloryTransition(on) {
      if (resolution.transition === on) return;
      resolution.transition = on;
      measureScreen(true);
    },
    quilloryPersist: persist,
    quilloryRasterise: rasterise,
    quilloryRepaint: false,
    quilloryAudio: audio,
    // A link opens in a new tab that cannot reach back into the game's page.
    quilloryOpenUrl(url) {
      if (!/^https?:\/\//i.test(url)) {
        console.warn("quillory: not opened, not a web address: " + url);
        return;
      }
      window.open(url, "_blank", "noopener");
    },
    // The saved data is read from IndexedDB while the game and its files still load.
    preInit: [() => {
      Module.FS.mkdir(DATA);
      Module.FS.mount(Module.IDBFS, {}, DATA);
      Module.addRunDependency("quillory-data");
      Module.FS.syncfs(true, (err) => {
        if (err) console.error("quillory: cannot read saved data", err);
        Module.removeRunDependency("quillory-data");
      });
    }],
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress(+m[1] / +m[2], "Loading…");
    },
    print(text) { console.log(text); },
    // The game's log lines say their level: "[Error]" and "[Exception]" are errors, "[Warning]"
    // warnings, the rest plain lines.
    printErr(text) {
      const level = /^\[(Error|Exception|Assert)\]/.test(text) ? "error" : /^\[Warning\]/.test(text) ? "warn" : "log";
      console[level](text);
    },
    onRuntimeInitialized() {
      performance.mark("quillory-runtime");  // for bench/web/bench.js
      progress(1, "Starting…");
      readPictures();
      audio.preload();
      Module.callMain(gameArguments());
      performance.mark("quillory-main");
      // The game's first frame runs in the next animation frame and asks for its pictures;
      // once they are in, two more frames and it is on screen.
      requestAnimationFrame(() => picturesFilled().then(() => requestAnimationFrame(() => requestAnimationFrame(() => {
        firstFrame = performance.now();  // milliseconds since the navigation began
        loading.classList.add("done");
        readyResolve();
        backgroundStarted = true;
        decodeBacklog();
      }))));
    },
  };

  window.quillory = {
    ready,
    state: () => JSON.parse(Module.UTF8ToString(Module._quillory_state())),
    aim: (slot, row, col) => JSON.parse(Module.UTF8ToString(Module._quillory_aim(slot, row, col))),
    objects: () => JSON.parse(Module.UTF8ToString(Module._quillory_objects())),
    frameStats: () => JSON.parse(Module.UTF8ToString(Module._quillory_frame_stats())),
    // Every frame drawn in damaged boxes compared with the same frame drawn whole: on (true),
    // off (false) or only read (undefined); what was found so far.
    checkPartialFrames: (on) => JSON.parse(Module.UTF8ToString(Module._quillory_check_partial_frames(on === undefined ? -1 : on ? 1 : 0))),
    synced,
    // Copies of the data directory stored in IndexedDB so far.
    syncCount: () => syncCount,
    rasterTrace: () => [...rasterTrace.entries()].map(([tex, t]) => Object.assign({tex}, t)),
    picturesFilled,
    // The game's pixels to page pixels, for a driver that clicks where the game draws.
    toPage(x, y) {
      const rect = canvas.getBoundingClientRect(), s = screen();
      return {x: rect.left + x * rect.width / s.width, y: rect.top + y * rect.height / s.height};
    },
    // The share of the device's pixels the canvas renders now, and the one the game lays out
    // at. A share set here (a test's, or a curious player's) stays, and the game's layout with
    // it, while `held`; else frame times move it again.
    resolution: () => ({share: resolution.share, layoutShare: resolution.layoutShare}),
    setResolution(share, held) {
      resolution.share = Math.max(Math.min(1, 1 / (window.devicePixelRatio || 1)), Math.min(1, share));
      resolution.held = held === true;
      measureScreen(true);
    },
    firstFrameMs: () => firstFrame,
  };

  window.addEventListener("resize", measureScreen);
  window.addEventListener("orientationchange", measureScreen);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", measureScreen);
  if (window.ResizeObserver) {
    const observer = new ResizeObserver(measureScreen);
    observer.observe(canvas);
    observer.observe(probe, {box: "border-box"});  // its padding is the safe area
  }
  if (window.screen.orientation) window.screen.orientation.addEventListener("change", measureScreen);
  (function watchRatio() {  // a zoom, or a move to a screen of another density
    if (!window.matchMedia) return;
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
      measureScreen();
      watchRatio();
    }, {once: true});
  })();
  measureScreen();
  progress(0, "Loading…");

  // The offline copy. A new build's worker installs beside the running game and serves the
  // next load; the player is told once, and a tap on the note reloads now.
  const updateNote = document.getElementById("update");
  let updateShown = false;
  function updateReady() {
    if (updateShown) return;
    updateShown = true;
    updateNote.hidden = false;
    console.log("quillory: a new version is ready");
  }
  updateNote.addEventListener("click", () => location.reload());
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    // Whether this page runs from an earlier copy: then a worker that installs is an update.
    const hadCopy = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.register("sw.js").then((registration) => {
      const watch = (worker) => {
        if (!worker || !hadCopy) return;
        const check = () => {
          if (worker.state === "installed" || worker.state === "activated") updateReady();
        };
        worker.addEventListener("statechange", check);
        check();
      };
      watch(registration.installing || registration.waiting);
      registration.addEventListener("updatefound", () => watch(registration.installing));
      // A game left open for long looks for a new build when it comes back to the front.
      document.addEventListener("visibilitychange", () => {
        if (!document.hidden) registration.update().catch(() => {});
      });
    }).catch((e) => console.warn("quillory: no offline copy", e));
  }
})();
