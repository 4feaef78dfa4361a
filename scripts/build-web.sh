#!/usr/bin/env bash
# Builds the browser version into build/web/site (served by scripts/serve-web.sh): installs the
# Debian packages it needs when missing (emscripten and the header-only libraries; nothing is
# downloaded at build time), builds with emcmake/emmake in build/web and puts the page, the
# game and its assets side by side. JOBS sets the parallel build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh emscripten node-acorn cmake ninja-build nlohmann-json3-dev libstb-dev fonts-dejavu-core python3 \
  python3-fonttools vorbis-tools brotli
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-2}

# The page's assets, staged smaller than the desktop's: the fonts cut to the glyphs any game
# text can use (every character of the data files and the sources, printable ASCII and the
# Latin letters a typed name or report may hold), the sounds as Ogg Vorbis. A file is made
# again only when its source is newer.
stage=build/web/staged
mkdir -p "$stage/fonts" "$stage/sound"
# Copied with their times, so an unchanged asset does not pack the data file again.
rm -rf "$stage/assets"
cp -rp assets "$stage/assets"
find "$stage/assets" \( -name '*.md' -o -name '*.wav' \) -delete
for wav in assets/sound/*.wav; do
  ogg="$stage/sound/$(basename "${wav%.wav}").ogg"
  [ "$ogg" -nt "$wav" ] || oggenc -Q -q 3 -o "$ogg" "$wav"
done
cp -p "$stage"/sound/*.ogg "$stage/assets/sound/"
sed 's/\.wav"/.ogg"/g' assets/data/sounds.json > "$stage/sounds.json.new"
cmp -s "$stage/sounds.json.new" "$stage/sounds.json" || mv "$stage/sounds.json.new" "$stage/sounds.json"
cp -p "$stage/sounds.json" "$stage/assets/data/sounds.json"
/usr/bin/python3 - "$stage/glyphs.txt" <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x180)}
for root, patterns in (("assets/data", ("*.json",)), ("src", ("*.cpp", "*.h")), ("web", ("*.js", "*.html"))):
    for pattern in patterns:
        for path in pathlib.Path(root).rglob(pattern):
            chars |= set(path.read_text(encoding="utf-8", errors="ignore"))
chars = sorted(c for c in chars if c.isprintable() or c == " ")
out = pathlib.Path(sys.argv[1])
text = "".join(chars)
if not out.exists() or out.read_text(encoding="utf-8") != text:
    out.write_text(text, encoding="utf-8")
PY
fonts=/usr/share/fonts/truetype/dejavu
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  if [ ! "$stage/fonts/$font" -nt "$stage/glyphs.txt" ]; then
    /usr/bin/python3 -m fontTools.subset "$fonts/$font" --text-file="$stage/glyphs.txt" \
      --output-file="$stage/fonts/$font" --layout-features='kern,liga' --no-hinting --desubroutinize
  fi
done

# Only a given QUILLORY_WERROR changes the configuration (a change rebuilds everything).
options=(-DQUILLORY_WEB_ASSETS="$PWD/$stage/assets" -DQUILLORY_WEB_FONTS="$PWD/$stage/fonts")
[ -n "${QUILLORY_WERROR:-}" ] && options+=(-DQUILLORY_WERROR="$QUILLORY_WERROR")
emcmake cmake --preset web -G Ninja "${options[@]}" >/dev/null
emmake cmake --build --preset web -j "$jobs"

out=build/web/app/quillory-web
site=build/web/site
mkdir -p "$site"
cp web/index.html web/app.js web/manifest.webmanifest web/icon-*.png "$site"/
cp assets/art/splash_logo.svg "$site"/icon.svg
cp "$out"/quillory.js "$out"/quillory.wasm "$out"/quillory.data "$site"/
version=$(scripts/stamp-web-worker.sh "$site")
# Served pre-compressed (scripts/serve-web.sh picks the encoding the browser accepts).
for f in "$site"/*.html "$site"/*.js "$site"/*.wasm "$site"/*.data "$site"/*.webmanifest "$site"/*.svg; do
  [ -f "$f" ] || continue
  [ "$f.gz" -nt "$f" ] || gzip -9 -n -k -f "$f"
  [ "$f.br" -nt "$f" ] || brotli -q 11 -k -f "$f"
done
echo "Web build ready in $site (version $version); serve it with scripts/serve-web.sh"
