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

  // The canvas's backing store follows its shown size in device pixels.
  function screen() {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // The insets that reach into the canvas, in canvas pixels.
    const style = getComputedStyle(probe);
    const inset = (side) => parseFloat(style["padding" + side]) || 0;
    const left = Math.max(0, inset("Left") - rect.left);
    const top = Math.max(0, inset("Top") - rect.top);
    const right = Math.max(0, inset("Right") - (window.innerWidth - rect.right));
    const bottom = Math.max(0, inset("Bottom") - (window.innerHeight - rect.bottom));
    return {width, height, ratio, left: left * ratio, top: top * ratio, right: right * ratio, bottom: bottom * ratio};
  }

  function toCanvas(e) {
    const rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * canvas.width / rect.width, (e.clientY - rect.top) * canvas.height / rect.height];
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
  // write; one that arrives while a copy runs waits for it and goes next.
  let syncing = false, syncAgain = false, syncWaiters = [];
  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      if (err) console.error("quillory: saving to IndexedDB failed", err);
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

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      events.push([EV.pause, 0, 0, 0]);
      persist();
    } else {
      events.push([EV.resume, 0, 0, 0]);
    }
  });

  // Sound: decoded by the browser; played once unlocked by a touch or click.
  const audio = {
    context: null, buffers: [], playing: new Set(),
    unlock() {
      if (!this.context) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        this.context = new Ctx();
        this.buffers.forEach((b) => b.decode());
      }
      if (this.context.state === "suspended") this.context.resume();
    },
    load(path) {
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        return 0;
      }
      const entry = {buffer: null, decode: () => {
        if (!audio.context || entry.buffer || entry.decoding) return;
        entry.decoding = true;
        audio.context.decodeAudioData(bytes.slice().buffer).then((b) => (entry.buffer = b),
          () => console.error("quillory: cannot decode " + path));
      }};
      this.buffers.push(entry);
      entry.decode();
      return this.buffers.length;
    },
    play(id, volume) {
      const entry = this.buffers[id - 1];
      if (!this.context || !entry || !entry.buffer || this.context.state !== "running") return;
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

  // Every picture is decoded before the game starts, so the renderer can rasterise one at any
  // size at once.
  const pictures = {};
  function pictureSize(img) {
    if (img.naturalWidth > 0 && img.naturalHeight > 0) return {width: img.naturalWidth, height: img.naturalHeight};
    return img.quilloryViewBox || {width: 0, height: 0};
  }
  function listSvgs(dir, out) {
    for (const name of Module.FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) listSvgs(path, out);
      else if (/\.svg$/i.test(name)) out.push(path);
    }
    return out;
  }
  async function decodePictures() {
    const paths = listSvgs("/assets", []);
    let done = 0;
    await Promise.all(paths.map(async (path) => {
      const text = Module.FS.readFile(path, {encoding: "utf8"});
      const img = new Image();
      const box = /viewBox\s*=\s*["']\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)/.exec(text);
      if (box) img.quilloryViewBox = {width: Math.round(+box[1]), height: Math.round(+box[2])};
      img.src = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
      try {
        await img.decode();
        pictures[path] = img;
      } catch (e) {
        console.error("quillory: cannot decode " + path);
      }
      progress(0.8 + 0.2 * (++done / paths.length), "Preparing pictures…");
    }));
  }

  // ?tutorial-step=N and ?remote-config=URL become the game's options.
  function gameArguments() {
    const query = new URLSearchParams(location.search);
    const args = [];
    for (const name of ["tutorial-step", "remote-config"]) {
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
    quilloryPersist: persist,
    quilloryPictures: pictures,
    quilloryPictureSize: pictureSize,
    quilloryAudio: audio,
    preRun: [() => {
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
      if (m) progress(0.8 * (+m[1] / +m[2]), "Loading…");
    },
    print(text) { console.log(text); },
    printErr(text) { (/^\[(Error|Exception)\]/.test(text) ? console.error : console.log)(text); },
    onRuntimeInitialized() {
      decodePictures().then(() => {
        Module.callMain(gameArguments());
        requestAnimationFrame(() => requestAnimationFrame(() => {
          firstFrame = performance.now();  // milliseconds since the navigation began
          loading.classList.add("done");
          readyResolve();
        }));
      });
    },
  };

  window.quillory = {
    ready,
    state: () => JSON.parse(Module.UTF8ToString(Module._quillory_state())),
    aim: (slot, row, col) => JSON.parse(Module.UTF8ToString(Module._quillory_aim(slot, row, col))),
    objects: () => JSON.parse(Module.UTF8ToString(Module._quillory_objects())),
    synced,
    // Canvas pixels to page pixels, for a driver that clicks where the game draws.
    toPage(x, y) {
      const rect = canvas.getBoundingClientRect();
      return {x: rect.left + x * rect.width / canvas.width, y: rect.top + y * rect.height / canvas.height};
    },
    firstFrameMs: () => firstFrame,
  };

  window.addEventListener("resize", screen);
  screen();
  progress(0, "Loading…");

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("quillory: no offline copy", e));
  }
})();
