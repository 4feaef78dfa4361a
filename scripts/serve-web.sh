#!/usr/bin/env bash
# Serves the web build (scripts/build-web.sh) on the loopback address only: http://127.0.0.1:PORT/
# (default port 8080; the first argument changes it). A file the build left pre-compressed
# (NAME.br, NAME.gz) is sent so to a browser that accepts it, with its Content-Encoding.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
site=build/web/site
if [ ! -f "$site/index.html" ]; then
  echo "No web build in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "Quillory on http://127.0.0.1:$port/"
exec python3 - "$port" "$site" <<'PY'
import functools, http.server, os, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            packed = path + suffix
            if encoding in accepted and os.path.isfile(packed) and os.path.isfile(path):
                try:
                    f = open(packed, "rb")
                except OSError:
                    break
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
                self.end_headers()
                return f
        return super().send_head()

handler = functools.partial(Handler, directory=sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
PY
