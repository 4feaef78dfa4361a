#!/usr/bin/env python3
"""Checks the committed assets without regenerating them: every referenced file exists, pictures use only
what nanosvg draws, clips are 16-bit mono 44.1 kHz WAV, band lists keep the rules the tray depends on, and the
popup and sound tables cover every kind. Exits with status 1 and a list of problems when anything is off.

Usage: python3 tools/assets/check_assets.py
"""
import json
import os
import re
import sys
import wave
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SOUND_KINDS = ["BACK_SFX", "NORMAL_CLICK", "STREAK", "COMBO", "MATCHED", "TILE", "STREAK2", "STREAK3", "STREAK4",
               "STREAK5", "NEW_BEST", "ROTATE", "STAR_COLLECT", "BOX_RECEIVE", "BOX_OPEN", "BOX_REWARD"]
POPUP_KINDS = {"GAME_OVER": 0, "PAUSE_MENU": 1, "GUIDE_MENU": 2, "TUTORIAL_COMPLETE": 4, "NEW_VERSION": 5,
               "NOTI_TOAST": 7, "RATING_GAME": 8, "CLAIM_ROTATE": 9, "NEW_BEST": 10, "AD_ERROR": 11,
               "OUT_OF_ROTATE": 12, "OUT_OF_SPACE": 13, "LOADING_AD": 14, "MENU": 17, "STAR_BOX": 18}
NOT_BACK_CLOSED = {"LOADING_AD", "OUT_OF_SPACE", "NOTI_TOAST", "NEW_VERSION"}
SVG_ELEMENTS = {"svg", "defs", "g", "path", "circle", "ellipse", "rect", "polygon", "polyline", "line",
                "linearGradient", "radialGradient", "stop"}
GRADIENT_COORDS = ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy")

problems = []


def problem(text):
    problems.append(text)


def load(name):
    with open(os.path.join(ASSETS, "data", name), encoding="utf-8") as fh:
        return json.load(fh)


def walk_paths(obj, where):
    """Every string that looks like an asset path must name an existing file."""
    if isinstance(obj, dict):
        for k, v in obj.items():
            walk_paths(v, "%s.%s" % (where, k))
    elif isinstance(obj, list):
        for i, v in enumerate(obj):
            walk_paths(v, "%s[%d]" % (where, i))
    elif isinstance(obj, str) and re.match(r"^(art|sound)/", obj):
        if not os.path.isfile(os.path.join(ASSETS, obj)):
            problem("%s: missing file %s" % (where, obj))


def check_svgs():
    art = os.path.join(ASSETS, "art")
    for name in sorted(os.listdir(art)):
        if not name.endswith(".svg"):
            continue
        try:
            root = ET.parse(os.path.join(art, name)).getroot()
        except ET.ParseError as e:
            problem("%s: not well-formed (%s)" % (name, e))
            continue
        if "viewBox" not in root.attrib:
            problem("%s: no viewBox" % name)
        ids = set()
        for el in root.iter():
            tag = el.tag.split("}")[-1]
            if tag not in SVG_ELEMENTS:
                problem("%s: element <%s> is not drawn by nanosvg" % (name, tag))
            if "class" in el.attrib or "style" in el.attrib:
                problem("%s: uses class/style attributes" % name)
            if "id" in el.attrib:
                ids.add(el.attrib["id"])
            if tag in ("linearGradient", "radialGradient") and el.attrib.get("gradientUnits") != "userSpaceOnUse":
                for a in GRADIENT_COORDS:
                    if a in el.attrib and not el.attrib[a].endswith("%"):
                        problem("%s: gradient %s=%s must be a percentage" % (name, a, el.attrib[a]))
            for a in ("fill", "stroke"):
                m = re.match(r"url\(#([^)]+)\)", el.attrib.get(a, ""))
                if m and m.group(1) not in ids:
                    problem("%s: %s refers to #%s before it is defined" % (name, a, m.group(1)))


def check_sounds():
    table = load("sounds.json")
    kinds = [row["nameType"] for row in table["audios"]]
    if kinds != SOUND_KINDS:
        problem("sounds.json: kinds must be %s in order" % SOUND_KINDS)
    for row in table["audios"]:
        if SOUND_KINDS.index(row["nameType"]) != row["value"]:
            problem("sounds.json: %s has the wrong value" % row["nameType"])
        if not 0 < row["volume"] <= 1:
            problem("sounds.json: %s volume out of range" % row["nameType"])
        path = os.path.join(ASSETS, row["file"])
        if not os.path.isfile(path):
            continue
        with wave.open(path) as w:
            if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, 44100):
                problem("%s: must be 16-bit mono 44.1 kHz" % row["file"])
            if not 0.02 <= w.getnframes() / 44100.0 <= 2.0:
                problem("%s: clip should be short" % row["file"])


def check_bands():
    for key, lst in load("difficulties.json").items():
        bands = lst["difficultiesData"]
        if not bands or bands[-1]["scoreBelow"] != -1:
            problem("difficulties.json %s: the last band must have scoreBelow -1" % key)
        below = [b["scoreBelow"] for b in bands[:-1]]
        if below != sorted(below) or any(v < 0 for v in below):
            problem("difficulties.json %s: scoreBelow must rise" % key)
        for i, b in enumerate(bands):
            names = list(b.keys())
            if names != ["scoreBelow", "shapeRate", "types", "duplicateItem", "obstacleHealth",
                         "setDefaultFromMatch"]:
                problem("difficulties.json %s[%d]: members out of order" % (key, i))
            if not 1 <= b["types"] <= 7 or b["types"] * b["duplicateItem"] < 4:
                problem("difficulties.json %s[%d]: types must be 1..7 with types x duplicateItem >= 4" % (key, i))
            if len(b["shapeRate"]) != 4 or min(b["shapeRate"]) <= 0:
                problem("difficulties.json %s[%d]: every piece size needs a positive weight" % (key, i))


def check_shapes():
    board = load("board.json")["tileData"]["rows"]
    if len(board) < 7 or any(len(r["cols"]) < 7 or not all(r["cols"]) for r in board):
        problem("board.json: the board must be a full rectangle of at least 7 x 7")
    groups = load("pieces.json")["tileShapes"]
    if len(groups) != 4:
        problem("pieces.json: one shape list per piece size 1..4")
    for k, g in enumerate(groups):
        if not g["tilesShapes"]:
            problem("pieces.json: no shape with %d tiles" % (k + 1))
        for s in g["tilesShapes"]:
            if sum(c for r in s["rows"] for c in r["cols"]) != k + 1:
                problem("pieces.json: a shape in entry %d has the wrong tile count" % k)
    diagonals = [[[True, False], [False, True]], [[False, True], [True, False]]]
    pairs = [[r["cols"] for r in s["rows"]] for s in groups[1]["tilesShapes"]] if len(groups) > 1 else []
    for d in diagonals:
        if d not in pairs:
            problem("pieces.json: the 2 x 2 diagonal pair %s is missing" % d)


def check_themes_and_popups():
    themes = load("themes.json")
    if len(themes["themes"]) < 3:
        problem("themes.json: three themes expected")
    for t in themes["themes"]:
        if len(t["tileConfigs"]) < 8 or len(t["starSprs"]) != 4:
            problem("themes.json %s: needs 8 creature looks and 4 star badges" % t["id"])
    if len(themes["obstacleTheme"]["obstacles"]) != 4:
        problem("themes.json: obstacles for health 1..4 expected")
    rows = load("popups.json")["configs"]
    if {r["type"]: r["value"] for r in rows} != POPUP_KINDS:
        problem("popups.json: every popup kind exactly once with its value")
    for r in rows:
        if r["isBackClose"] == (r["type"] in NOT_BACK_CLOSED):
            problem("popups.json %s: wrong back-key rule" % r["type"])


def main():
    for name in sorted(os.listdir(os.path.join(ASSETS, "data"))):
        if name.endswith(".json"):
            walk_paths(load(name), name)
    check_svgs()
    check_sounds()
    check_bands()
    check_shapes()
    check_themes_and_popups()
    if problems:
        print("\n".join(problems))
        return 1
    print("assets ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
