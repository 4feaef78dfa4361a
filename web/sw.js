// Keeps the page, the game and its data for offline play. The build writes the version and
// each file's SHA-256, so a new build replaces the old cache in one piece, and with files of
// that build only: a server that sends no Cache-Control leaves the browser's HTTP cache free
// to hand back the previous build's files, so a file whose bytes are not the build's is
// fetched again past that cache. On the first visit the page has just fetched the same files,
// so they mostly come from the HTTP cache and are not downloaded a second time.
const VERSION = "dev";
const HASHES = {};  // file → its SHA-256 in hex; the build fills it in
const CACHE = "quillory-" + VERSION;
const FILES = ["./", "index.html", "app.js", "quillory.js", "quillory.wasm", "quillory.data",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-192.png",
               "icon-maskable-512.png"];

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// The file as this build has it: from the HTTP cache when it holds the build's bytes, else
// from the server itself. A file without a known hash ("./", a dev build) always comes from
// the server.
async function fetchOfThisBuild(file) {
  const want = HASHES[file === "./" ? "index.html" : file];
  if (want) {
    const cached = await fetch(file);
    if (cached.ok && (await sha256(cached)) === want) return cached;
  }
  const fresh = await fetch(file, {cache: "reload"});
  if (!fresh.ok) throw new Error(file + ": " + fresh.status);
  if (want && (await sha256(fresh)) !== want) throw new Error(file + ": not of this build (a deploy under way?)");
  return fresh;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (file) => cache.put(file, await fetchOfThisBuild(file))));
    // A running page keeps the files it already has in memory; the next load is this build.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("quillory-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cached copy first (the files only change with the version); the network for the rest.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
