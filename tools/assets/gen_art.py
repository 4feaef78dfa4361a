#!/usr/bin/env python3
"""Writes every SVG picture of the game into assets/art/.

Only shapes that SDL2_image's nanosvg draws faithfully are used: paths, circles, ellipses, rects,
polygons, linear/radial gradients and strokes (no filters, text, masks, clip paths or CSS classes).
Gradients are declared before the shapes that use them.

Usage: python3 tools/assets/gen_art.py [output_dir]
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art")

INK = "#3a2b4f"  # the shared dark outline colour of creatures and icons


# ---------------------------------------------------------------- helpers

def f(v):
    """Compact number formatting keeps the files small and diffs readable."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
            % (w, h, w, h, d, body))


def pct(v):
    # nanosvg reads bare numbers in bounding-box units as user-space pixels; percentages work everywhere.
    return f(v * 100) + "%"


def stops_of(stops):
    return "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (pct(o), c, f(a)) for o, c, a in stops)


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, pct(x1), pct(y1), pct(x2), pct(y2), stops_of(stops)))


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (gid, pct(cx), pct(cy), pct(r), pct(fx), pct(fy), stops_of(stops)))


def attrs(fill=None, stroke=None, sw=None, op=None, extra=""):
    a = ""
    a += ' fill="%s"' % (fill if fill else "none")
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw or 1))
    if op is not None:
        a += ' opacity="%s"' % f(op)
    return a + extra


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s"%s/>' % (
        f(x), f(y), f(w), f(h), f(r), f(r), attrs(**kw))


def poly(points, **kw):
    return '<polygon points="%s"%s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), attrs(**kw))


def rounded_poly(points, r):
    """Path of a polygon whose corners are rounded with quadratic curves of radius about r."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dy)
            t = min(dist / length, 0.5) if length else 0
            return (a[0] + dx * t, a[1] + dy * t)
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        d.append(("M" if i == 0 else "L") + "%s %s" % (f(a[0]), f(a[1])))
        d.append("Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = ro if i % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def reg_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def shade(hex_colour, k):
    """k > 0 lightens toward white, k < 0 darkens toward black."""
    h = hex_colour.lstrip("#")
    c = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if k >= 0:
        c = [int(v + (255 - v) * k) for v in c]
    else:
        c = [int(v * (1 + k)) for v in c]
    return "#%02x%02x%02x" % tuple(max(0, min(255, v)) for v in c)


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as fh:
        fh.write(text)
    written.append(name)


written = []

# ---------------------------------------------------------------- creatures

# Body outline of each creature kind in a 128 x 128 box, and where its face sits (x, y, scale).
BODIES = [
    ("round", lambda: '<circle cx="64" cy="66" r="50"', (64, 68, 1.0)),
    ("square", lambda: '<rect x="15" y="17" width="98" height="98" rx="26" ry="26"', (64, 68, 1.0)),
    ("triangle", lambda: '<path d="%s"' % rounded_poly([(64, 8), (122, 116), (6, 116)], 18), (64, 84, 0.85)),
    ("star", lambda: '<path d="%s"' % rounded_poly(star_points(64, 70, 62, 30), 7), (64, 74, 0.72)),
    ("drop", lambda: '<path d="M64 6 C70 22 112 58 112 80 C112 106 90 122 64 122 C38 122 16 106 16 80 '
                     'C16 58 58 22 64 6 Z"', (64, 84, 0.9)),
    ("hexagon", lambda: '<path d="%s"' % rounded_poly(reg_points(64, 66, 58, 6, -90), 14), (64, 68, 1.0)),
    ("heart", lambda: '<path d="M64 120 C40 100 8 80 8 48 C8 26 24 12 42 12 C52 12 60 18 64 26 '
                      'C68 18 76 12 86 12 C104 12 120 26 120 48 C120 80 88 100 64 120 Z"', (64, 62, 0.95)),
    ("diamond", lambda: '<path d="%s"' % rounded_poly([(64, 4), (124, 64), (64, 124), (4, 64)], 16), (64, 66, 0.9)),
]

THEMES = [
    {
        "id": "meadow", "name": "Meadow Pop",
        "colours": ["#ff5a5f", "#3fa7ff", "#5fd35f", "#ffc93c", "#2ed8c3", "#ff8c3c", "#ff6fb5", "#a66cff"],
        "style": "bold",
    },
    {
        "id": "ocean", "name": "Ocean Glow",
        "colours": ["#ff7a6b", "#33b5ff", "#3fdc9a", "#ffd84d", "#25c9d6", "#ff9f45", "#e45dd9", "#7a7dff"],
        "style": "glossy",
    },
    {
        "id": "dream", "name": "Pastel Dream",
        "colours": ["#ff7f98", "#73b9ff", "#84dc80", "#ffd35c", "#5fe0d2", "#ffa463", "#ff8fce", "#b391ff"],
        "style": "pastel",
    },
]


def face(cx, cy, s, style, kind):
    """Two big sparkling eyes, a smile and (for the softer styles) blushing cheeks."""
    out = []
    ex = 19 * s
    eye_rx, eye_ry = 11 * s, 13 * s
    if style == "glossy" and kind % 2 == 1:
        # Happy closed eyes on every other kind keep the glossy family lively.
        for sx in (-1, 1):
            x = cx + sx * ex
            out.append(path("M%s %s Q%s %s %s %s" % (f(x - 9 * s), f(cy + 2 * s), f(x), f(cy - 10 * s),
                                                       f(x + 9 * s), f(cy + 2 * s)), stroke=INK, sw=5 * s))
    else:
        for sx in (-1, 1):
            x = cx + sx * ex
            out.append(ellipse(x, cy, eye_rx, eye_ry, fill="#ffffff", stroke=INK if style == "bold" else None,
                               sw=2.5 * s))
            out.append(ellipse(x + 1.5 * s, cy + 2 * s, 7 * s, 8.5 * s, fill=INK))
            out.append(circle(x + 4 * s, cy - 2 * s, 3 * s, fill="#ffffff"))
            out.append(circle(x - 1 * s, cy + 6 * s, 1.5 * s, fill="#ffffff"))
    my = cy + 18 * s
    if kind in (0, 3, 6):
        out.append(path("M%s %s Q%s %s %s %s Z" % (f(cx - 8 * s), f(my - 2 * s), f(cx), f(my + 11 * s),
                                                     f(cx + 8 * s), f(my - 2 * s)), fill="#8a2d45", stroke=INK,
                        sw=2.5 * s))
    else:
        out.append(path("M%s %s Q%s %s %s %s" % (f(cx - 8 * s), f(my), f(cx), f(my + 8 * s), f(cx + 8 * s), f(my)),
                        stroke=INK, sw=4 * s))
    if style != "bold" or kind in (6,):
        for sx in (-1, 1):
            out.append(ellipse(cx + sx * 31 * s, cy + 14 * s, 7 * s, 4.5 * s, fill="#ff5c8a", op=0.45))
    return "".join(out)


def creature(theme_index, kind):
    theme = THEMES[theme_index]
    colour = theme["colours"][kind]
    style = theme["style"]
    name, body, (fx, fy, fs) = BODIES[kind]
    defs = ""
    out = []
    # soft ground shadow
    out.append(ellipse(64, 120, 40, 6, fill="#000000", op=0.18))
    if style == "bold":
        out.append(body() + attrs(fill=colour, stroke=INK, sw=5) + "/>")
        # highlight
        out.append(ellipse(46, 40, 14, 8, fill="#ffffff", op=0.45,
                           extra=' transform="rotate(-30 46 40)"'))
        out.append(body() + attrs(fill=None, stroke=shade(colour, -0.25), sw=2, op=0.0) + "/>")
    elif style == "glossy":
        defs += lin("g", [(0, shade(colour, 0.45), 1), (0.55, colour, 1), (1, shade(colour, -0.35), 1)])
        defs += lin("gl", [(0, "#ffffff", 0.75), (1, "#ffffff", 0)])
        out.append(body() + attrs(fill="url(#g)", stroke=shade(colour, -0.5), sw=4) + "/>")
        out.append(ellipse(64, 36, 30, 13, fill="url(#gl)"))
        for bx, by, br in ((98, 30, 5), (106, 44, 3)):
            out.append(circle(bx, by, br, fill="#ffffff", op=0.55))
    else:  # pastel
        defs += rad("g", [(0, shade(colour, 0.45), 1), (0.7, colour, 1), (1, shade(colour, -0.12), 1)],
                    cx=0.4, cy=0.35, r=0.75)
        out.append(body() + attrs(fill="#ffffff", stroke="#ffffff", sw=12) + "/>")
        out.append(body() + attrs(fill="url(#g)", stroke=shade(colour, -0.35), sw=3.5) + "/>")
        # little sprout on top: a friendly mark of the dream family
        top = {"round": 16, "square": 17, "triangle": 14, "star": 10, "drop": 8, "hexagon": 10,
               "heart": 22, "diamond": 8}[name]
        out.append(path("M64 %s Q64 %s 64 %s" % (f(top + 2), f(top - 6), f(top - 8)), stroke=shade(colour, -0.45),
                        sw=3))
        out.append(ellipse(70, top - 9, 6, 3.5, fill="#7bd47b", stroke=shade("#7bd47b", -0.4), sw=1.5,
                           extra=' transform="rotate(-25 70 %s)"' % f(top - 9)))
    out.append(face(fx, fy, fs, style, kind))
    return svg(128, 128, "".join(out), defs)


# ---------------------------------------------------------------- obstacles and stars

def obstacle(health):
    out = []
    defs = ""
    out.append(ellipse(64, 121, 46, 6, fill="#000000", op=0.2))
    if health <= 2:
        wood, dark = ("#d9a066", "#8a5a2b") if health == 1 else ("#c98a4b", "#6e4420")
        defs += lin("w", [(0, shade(wood, 0.15), 1), (1, shade(wood, -0.1), 1)])
        out.append(rect(10, 10, 108, 108, 14, fill="url(#w)", stroke=dark, sw=5))
        for y in (42, 64, 86):
            out.append(path("M16 %d L112 %d" % (y, y), stroke=dark, sw=2.5, op=0.55))
        out.append(rect(22, 22, 84, 84, 6, fill=None, stroke=dark, sw=7))
        if health == 2:
            out.append(path("M26 26 L102 102 M102 26 L26 102", stroke=dark, sw=8))
        for x, y in ((22, 22), (106, 22), (22, 106), (106, 106)):
            out.append(circle(x, y, 4, fill=shade(dark, 0.3)))
        cracks = ["M40 12 L48 34 L38 50 L52 66", "M118 70 L96 78 L100 96 L84 108",
                  "M12 88 L30 84 L36 100"] if health == 1 else ["M84 12 L78 30 L90 44"]
        for c in cracks:
            out.append(path(c, stroke="#3a2412", sw=4))
        if health == 1:
            out.append(poly([(118, 12), (118, 34), (100, 12)], fill="#5c3a1c"))
    else:
        stone, dark = ("#a7b0c0", "#5a6478") if health == 3 else ("#8e9bb5", "#3f4a63")
        defs += lin("s", [(0, shade(stone, 0.25), 1), (1, shade(stone, -0.2), 1)])
        out.append(rect(8, 8, 112, 112, 20, fill="url(#s)", stroke=dark, sw=5))
        out.append(rect(20, 18, 88, 16, 8, fill="#ffffff", op=0.25))
        out.append(path("M26 74 L50 70 L60 84 M80 96 L96 88", stroke=dark, sw=3, op=0.5))
        if health == 4:
            metal = "#c9d2e3"
            for y in (30, 90):
                out.append(rect(8, y - 8, 112, 16, 3, fill=metal, stroke=dark, sw=3))
                for x in (22, 64, 106):
                    out.append(circle(x, y, 4, fill=dark))
                    out.append(circle(x - 1, y - 1, 1.5, fill="#ffffff", op=0.8))
            out.append(rect(54, 8, 20, 112, 3, fill=metal, stroke=dark, sw=3))
        else:
            for x, y in ((24, 24), (104, 24), (24, 104), (104, 104)):
                out.append(circle(x, y, 5, fill=dark))
                out.append(circle(x - 1.5, y - 1.5, 2, fill="#ffffff", op=0.7))
            out.append(path("M100 46 L88 56 L94 66", stroke=dark, sw=3))
    return svg(128, 128, "".join(out), defs)


def star_shape(cx, cy, r, fill="url(#st)", stroke="#b86b00", sw=3):
    return path(rounded_poly(star_points(cx, cy, r, r * 0.5), r * 0.12), fill=fill, stroke=stroke, sw=sw)


STAR_DEFS = lin("st", [(0, "#fff6a8", 1), (0.5, "#ffd23f", 1), (1, "#ff9f1c", 1)])


def star_badge(theme_index, n):
    """A pill of n stars, small enough at its natural size to sit inside one 120-unit cell."""
    pill = ["#6b2fa8", "#0e5c8c", "#7a4fb0"][theme_index]
    w = 24 * n + 12
    x0 = (108 - w) / 2
    out = [rect(x0, 3, w, 30, 15, fill=pill, stroke="#ffffff", sw=3)]
    for i in range(n):
        out.append(star_shape(x0 + 18 + 24 * i, 18, 10.5, sw=1.8))
    return svg(108, 36, "".join(out), STAR_DEFS)


# ---------------------------------------------------------------- icons (white glyphs on buttons)

def rotate_arrow(cx, cy, r, colour="#ffffff", sw=10):
    """A clockwise circular arrow: a 270 degree arc with its head at the clockwise end."""
    s0, e0 = math.radians(-30), math.radians(210)
    xs, ys = cx + r * math.cos(s0), cy + r * math.sin(s0)
    x0, y0 = cx + r * math.cos(e0), cy + r * math.sin(e0)
    arc = path("M%s %s A%s %s 0 1 1 %s %s" % (f(xs), f(ys), f(r), f(r), f(x0), f(y0)), stroke=colour, sw=sw)
    # screen y points down, so growing angles run clockwise and the tangent is (-sin, cos)
    tx, ty = -math.sin(e0), math.cos(e0)
    nx, ny = math.cos(e0), math.sin(e0)
    hs = sw * 1.6
    head = poly([(x0 + tx * hs * 1.3, y0 + ty * hs * 1.3), (x0 + nx * hs, y0 + ny * hs),
                 (x0 - nx * hs, y0 - ny * hs)], fill=colour, stroke=colour, sw=sw * 0.3)
    return arc + head


def round_button(colour, glyph, size=128):
    c = size / 2
    defs = lin("b", [(0, shade(colour, 0.35), 1), (1, shade(colour, -0.15), 1)])
    out = [circle(c, c + 5, c - 6, fill=shade(colour, -0.45)),
           circle(c, c, c - 6, fill="url(#b)", stroke="#ffffff", sw=5),
           ellipse(c, c - size * 0.22, size * 0.26, size * 0.1, fill="#ffffff", op=0.3),
           glyph]
    return svg(size, size, "".join(out), defs)


def gear(cx, cy, r, colour="#ffffff"):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        rr = r if (i % 4) in (0, 1) else r * 0.74
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(rounded_poly(pts, 2), fill=colour) + circle(cx, cy, r * 0.34, fill="#000000", op=0.0) + \
        circle(cx, cy, r * 0.32, fill="#4a78d8")


def speaker(cx, cy, s, colour="#ffffff"):
    return path("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(cx - 30 * s), f(cy - 12 * s), f(cx - 14 * s), f(cy - 12 * s), f(cx + 4 * s), f(cy - 28 * s),
        f(cx + 4 * s), f(cy + 28 * s), f(cx - 14 * s), f(cy + 12 * s), f(cx - 30 * s), f(cy + 12 * s)),
        fill=colour, stroke=colour, sw=4 * s)


def phone(cx, cy, s, colour="#ffffff"):
    return rect(cx - 14 * s, cy - 26 * s, 28 * s, 52 * s, 6 * s, fill=None, stroke=colour, sw=6 * s) + \
        circle(cx, cy + 17 * s, 3 * s, fill=colour)


def slash(cx, cy, r):
    return path("M%s %s L%s %s" % (f(cx - r), f(cy - r), f(cx + r), f(cy + r)), stroke="#ff4d4d", sw=11) + \
        path("M%s %s L%s %s" % (f(cx - r), f(cy - r), f(cx + r), f(cy + r)), stroke="#ffffff", sw=4)


def house(cx, cy, colour="#ffffff"):
    return path(rounded_poly([(cx, cy - 32), (cx + 32, cy - 4), (cx + 24, cy - 4), (cx + 24, cy + 28),
                              (cx + 8, cy + 28), (cx + 8, cy + 10), (cx - 8, cy + 10), (cx - 8, cy + 28),
                              (cx - 24, cy + 28), (cx - 24, cy - 4), (cx - 32, cy - 4)], 3), fill=colour)


def coin_body(cx, cy, r):
    return (circle(cx, cy + 3, r, fill="#c77800") + circle(cx, cy, r, fill="url(#cn)", stroke="#b86b00", sw=3) +
            circle(cx, cy, r * 0.7, fill=None, stroke="#fff3b0", sw=3, op=0.8) +
            star_shape(cx, cy, r * 0.42, fill="#fff3b0", stroke="#e09200", sw=2))


COIN_DEFS = lin("cn", [(0, "#fff08a", 1), (0.5, "#ffc93c", 1), (1, "#f59e0b", 1)])


def hand(ox=0, oy=0):
    """A cartoon pointing hand, index finger up, in a 128 x 160 box."""
    d = ("M50 10 C58 10 62 16 62 24 L62 70 L66 64 C72 58 80 60 82 66 L84 70 C90 64 98 66 100 72 L102 76 "
         "C108 72 116 76 116 84 L116 118 C116 138 102 152 82 152 L66 152 C50 152 42 144 34 132 L14 100 "
         "C10 92 16 84 24 86 C30 88 34 92 38 98 L38 24 C38 16 42 10 50 10 Z")
    return (path(d, fill="#000000", op=0.2, extra=' transform="translate(%s %s)"' % (f(ox + 4), f(oy + 5))) +
            path(d, fill="#ffe0c2", stroke=INK, sw=5, extra=' transform="translate(%s %s)"' % (f(ox), f(oy))) +
            path("M62 70 L62 96 M84 72 L84 98 M102 80 L102 100", stroke=INK, sw=3, op=0.5,
                 extra=' transform="translate(%s %s)"' % (f(ox), f(oy))) +
            ellipse(50 + ox, 22 + oy, 6, 4, fill="#ffffff", op=0.6))


def crown(cx, cy, s):
    pts = [(cx - 44 * s, cy + 24 * s), (cx - 50 * s, cy - 22 * s), (cx - 22 * s, cy), (cx, cy - 34 * s),
           (cx + 22 * s, cy), (cx + 50 * s, cy - 22 * s), (cx + 44 * s, cy + 24 * s)]
    out = path(rounded_poly(pts, 4 * s), fill="url(#cr)", stroke="#a45a00", sw=4 * s)
    out += rect(cx - 44 * s, cy + 18 * s, 88 * s, 14 * s, 5 * s, fill="#ffb020", stroke="#a45a00", sw=4 * s)
    for x, y, c in ((cx - 50 * s, cy - 22 * s, "#ff5a8a"), (cx, cy - 34 * s, "#4cc3ff"),
                    (cx + 50 * s, cy - 22 * s, "#5fd35f")):
        out += circle(x, y, 6 * s, fill=c, stroke="#a45a00", sw=2.5 * s)
    out += circle(cx, cy + 25 * s, 4 * s, fill="#ff5a8a")
    return out


CROWN_DEFS = lin("cr", [(0, "#fff08a", 1), (1, "#ffb020", 1)])


def box_art(state):
    """The star box: closed (not enough stars), filling (ready, glowing) and open (reward bursting out)."""
    defs = (lin("bx", [(0, "#b07cff", 1), (1, "#6c3fd1", 1)]) +
            lin("lid", [(0, "#c9a2ff", 1), (1, "#8756e8", 1)]) + STAR_DEFS +
            rad("glow", [(0, "#fff6a8", 0.95), (0.5, "#ffd23f", 0.45), (1, "#ffd23f", 0)]))
    out = []
    if state != "closed":
        out.append(circle(80, 84, 78, fill="url(#glow)"))
    if state == "open":
        for a in range(0, 360, 30):
            r0, r1 = 40, 78
            ra = math.radians(a - 90)
            out.append(path("M%s %s L%s %s" % (f(80 + r0 * math.cos(ra)), f(60 + r0 * math.sin(ra)),
                                                f(80 + r1 * math.cos(ra)), f(60 + r1 * math.sin(ra))),
                            stroke="#fff3b0", sw=5, op=0.8))
    out.append(ellipse(80, 146, 56, 8, fill="#000000", op=0.22))
    out.append(rect(28, 74, 104, 70, 12, fill="url(#bx)", stroke=INK, sw=5))
    out.append(rect(70, 74, 20, 70, 2, fill="#ffd23f", stroke=INK, sw=3))
    if state == "open":
        out.append(path(rounded_poly([(26, 60), (134, 60), (150, 18), (42, 18)], 8), fill="url(#lid)", stroke=INK,
                        sw=5))
        for x, y, r in ((80, 44, 20), (54, 34, 12), (108, 30, 13), (66, 12, 9), (98, 8, 8)):
            out.append(star_shape(x, y, r, sw=2.5))
    else:
        lift = 10 if state == "filling" else 0
        tilt = ' transform="rotate(%s 28 %s)"' % ("-6" if lift else "0", f(74))
        out.append('<g%s>' % tilt + rect(20, 50 - lift, 120, 30, 10, fill="url(#lid)", stroke=INK, sw=5) +
                   rect(68, 50 - lift, 24, 30, 2, fill="#ffd23f", stroke=INK, sw=3) + "</g>")
        out.append(star_shape(80, 108, 16, sw=2.5))
        if state == "filling":
            for x, y, r in ((22, 34, 6), (140, 40, 7), (132, 110, 5), (18, 104, 5)):
                out.append(star_shape(x, y, r, fill="#fff6a8", stroke="#ffb020", sw=1.5))
    return svg(160, 160, "".join(out), defs)


def pill_button(colour):
    defs = lin("b", [(0, shade(colour, 0.3), 1), (0.5, colour, 1), (1, shade(colour, -0.12), 1)])
    out = [rect(6, 18, 388, 118, 52, fill=shade(colour, -0.45)),
           rect(6, 6, 388, 118, 52, fill="url(#b)", stroke=shade(colour, -0.35), sw=4),
           rect(30, 16, 340, 34, 17, fill="#ffffff", op=0.28)]
    return svg(400, 140, "".join(out), defs)


# ---------------------------------------------------------------- writing everything

def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".svg"):
            os.remove(os.path.join(OUT, old))

    for t, theme in enumerate(THEMES):
        for k in range(len(BODIES)):
            write("creature_%s_%d_%s.svg" % (theme["id"], k + 1, BODIES[k][0]), creature(t, k))
        for n in range(1, 5):
            write("star_badge_%s_%d.svg" % (theme["id"], n), star_badge(t, n))
    for h in range(1, 5):
        write("obstacle_%d.svg" % h, obstacle(h))

    write("star.svg", svg(96, 96, star_shape(48, 50, 44, sw=4) +
                          ellipse(36, 34, 9, 5, fill="#ffffff", op=0.6, extra=' transform="rotate(-30 36 34)"'),
                          STAR_DEFS))
    for state in ("closed", "filling", "open"):
        write("starbox_%s.svg" % state, box_art(state))
    write("starbox_bg_not_open.svg", svg(200, 200, circle(100, 100, 94, fill="#2b2458", stroke="#6b5bd6", sw=8),
                                         ""))
    write("starbox_bg_can_open.svg", svg(200, 200, circle(100, 100, 94, fill="url(#cg)", stroke="#ffd23f", sw=8),
                                         rad("cg", [(0, "#ffe680", 1), (0.6, "#ff9f1c", 1), (1, "#d9480f", 1)])))

    # rotation
    write("rotate_icon.svg", svg(96, 96, circle(48, 48, 44, fill="#33b5ff", stroke="#ffffff", sw=5) +
                                 rotate_arrow(48, 50, 22, sw=8)))
    write("rotate_button.svg", round_button("#ff9f1c", rotate_arrow(64, 66, 28, sw=10)))
    write("rotate_button_off.svg", round_button("#9aa3b5", rotate_arrow(64, 66, 28, sw=10)))
    write("rotate_button_mask.svg", svg(128, 128, circle(64, 64, 58, fill="#ffffff")))
    # the badge a turned piece wears; it spins about its centre, so nothing in it is off-centre
    write("rotated_badge.svg", svg(64, 64, circle(32, 32, 28, fill="url(#rb)", stroke="#ffffff", sw=4) +
                                   rotate_arrow(32, 32, 13, sw=5),
                                   rad("rb", [(0, shade("#ff9f1c", 0.35), 1), (1, shade("#ff9f1c", -0.15), 1)])))
    write("amount_badge.svg", svg(64, 64, circle(32, 34, 26, fill="#000000", op=0.25) +
                                  circle(32, 32, 26, fill="#ff4d6d", stroke="#ffffff", sw=5)))
    write("rotate_card.svg", svg(240, 300, rect(10, 14, 220, 276, 30, fill="#000000", op=0.2) +
                                 rect(10, 6, 220, 276, 30, fill="url(#rc)", stroke="#ffffff", sw=8) +
                                 circle(120, 130, 70, fill="#ffffff", op=0.2) +
                                 rotate_arrow(120, 132, 50, sw=18),
                                 lin("rc", [(0, "#6fd0ff", 1), (1, "#2a7bd8", 1)])))

    # board
    write("cell_normal.svg", svg(120, 120, rect(4, 4, 112, 112, 18, fill="#1f1846", op=0.55) +
                                 rect(8, 8, 104, 50, 14, fill="#ffffff", op=0.05)))
    write("cell_lit.svg", svg(120, 120, rect(4, 4, 112, 112, 18, fill="#8fe3ff", op=0.75, stroke="#ffffff",
                                             sw=4)))
    write("cell_highlight.svg", svg(120, 120, rect(3, 3, 114, 114, 20, fill="#ffffff", op=0.9, stroke="#fff3b0",
                                                   sw=5)))
    # sized like the board at its authored layout: 8 x 120 + 2 x 12 wide, 8 x 120 + 20 + 10 high
    write("board_frame.svg", svg(984, 990,
                                 rect(0, 10, 984, 980, 44, fill="#000000", op=0.25) +
                                 rect(3, 3, 978, 980, 44, fill="url(#bf)", stroke="#ffffff", sw=6) +
                                 rect(9, 15, 966, 968, 34, fill="#150f33", op=0.55),
                                 lin("bf", [(0, "#7b5cff", 1), (1, "#4a2fb0", 1)])))
    write("tray_slot.svg", svg(320, 320, rect(8, 8, 304, 304, 44, fill="#ffffff", op=0.12, stroke="#ffffff", sw=4)))
    write("tile_dark_overlay.svg", svg(128, 128, rect(6, 6, 116, 116, 26, fill="#0b0820", op=0.55)))

    # buttons and panels
    for name, colour in (("green", "#4cd964"), ("blue", "#3fa7ff"), ("orange", "#ff9f1c"), ("grey", "#9aa3b5")):
        write("button_%s.svg" % name, pill_button(colour))
    write("popup_panel.svg", svg(900, 1100,
                                 rect(10, 24, 880, 1066, 70, fill="#000000", op=0.25) +
                                 rect(10, 10, 880, 1066, 70, fill="url(#pp)", stroke="#ffffff", sw=8) +
                                 rect(40, 150, 820, 890, 44, fill="#ffffff", op=0.55),
                                 lin("pp", [(0, "#fff6e0", 1), (1, "#ffe1b8", 1)])))
    write("popup_header.svg", svg(760, 160,
                                  poly([(0, 40), (60, 40), (60, 140), (20, 150), (36, 92)], fill="#c2366b") +
                                  poly([(760, 40), (700, 40), (700, 140), (740, 150), (724, 92)], fill="#c2366b") +
                                  rect(40, 10, 680, 120, 40, fill="url(#hd)", stroke="#ffffff", sw=6),
                                  lin("hd", [(0, "#ff7aa8", 1), (1, "#e0457f", 1)])))
    write("menu_panel.svg", svg(520, 1400,
                                rect(-120, 10, 630, 1380, 60, fill="url(#mp)", stroke="#ffffff", sw=8),
                                lin("mp", [(0, "#5a43d6", 1), (1, "#3a2a9a", 1)])))
    write("toast_bg.svg", svg(800, 140, rect(4, 4, 792, 132, 66, fill="#1b1440", op=0.85, stroke="#ffffff",
                                             sw=4)))
    write("tutorial_textbox.svg", svg(700, 240, rect(6, 6, 688, 228, 40, fill="#ffffff", stroke="#7b5cff", sw=8)))
    write("tutorial_pointer.svg", svg(80, 50, path("M4 4 L76 4 L40 46 Z", fill="#ffffff", stroke="#7b5cff", sw=6) +
                                      rect(8, 0, 64, 6, 0, fill="#ffffff")))
    # at the canvas aspect: SDL2_image keeps the aspect ratio when it rasterises a picture
    write("overlay_dark.svg", svg(1080, 1920, rect(0, 0, 1080, 1920, 0, fill="#07051a", op=0.72)))
    write("lock_cover.svg", svg(128, 128, circle(64, 64, 58, fill="#2b2458", op=0.9, stroke="#ffffff", sw=4) +
                                path("M46 58 L46 44 C46 22 82 22 82 44 L82 58", stroke="#ffd23f", sw=9) +
                                rect(36, 56, 56, 44, 10, fill="#ffd23f", stroke="#a45a00", sw=4) +
                                circle(64, 74, 6, fill="#a45a00") + rect(61, 76, 6, 14, 3, fill="#a45a00")))

    write("close_button.svg", round_button("#ff4d6d", path("M44 44 L84 84 M84 44 L44 84", stroke="#ffffff",
                                                                sw=14), 128))
    write("pause_button.svg", round_button("#7b5cff", rect(42, 36, 16, 56, 6, fill="#ffffff") +
                                           rect(70, 36, 16, 56, 6, fill="#ffffff")))
    write("settings_icon.svg", round_button("#4a78d8", gear(64, 64, 36)))
    write("sound_on.svg", round_button("#4cd964", speaker(60, 64, 1.0) +
                                       path("M76 48 Q88 64 76 80 M86 38 Q104 64 86 90", stroke="#ffffff", sw=7)))
    write("sound_off.svg", round_button("#9aa3b5", speaker(60, 64, 1.0) + slash(64, 64, 32)))
    vib = "M34 46 L28 54 L34 62 L28 70 L34 78 M94 46 L100 54 L94 62 L100 70 L94 78"
    write("vibration_on.svg", round_button("#4cd964", phone(64, 64, 1.0) + path(vib, stroke="#ffffff", sw=6)))
    write("vibration_off.svg", round_button("#9aa3b5", phone(64, 64, 1.0) + path(vib, stroke="#ffffff", sw=6) +
                                            slash(64, 64, 32)))
    write("home_icon.svg", round_button("#3fa7ff", house(64, 66)))
    write("retry_icon.svg", round_button("#4cd964", rotate_arrow(64, 66, 26, sw=11)))
    write("continue_icon.svg", round_button("#4cd964", path(rounded_poly([(50, 36), (94, 64), (50, 92)], 6),
                                                             fill="#ffffff")))
    write("guide_icon.svg", round_button("#ff9f1c",
                                         path("M46 50 C46 30 82 30 82 50 C82 64 64 64 64 78", stroke="#ffffff",
                                              sw=12) + circle(64, 96, 7, fill="#ffffff")))
    write("leaderboard_icon.svg", round_button("#a66cff", rect(32, 62, 20, 32, 4, fill="#ffffff") +
                                               rect(54, 40, 20, 54, 4, fill="#ffffff") +
                                               rect(76, 54, 20, 40, 4, fill="#ffffff")))
    write("rate_icon.svg", round_button("#ffb020", star_shape(64, 66, 34, fill="#ffffff", stroke="#ffffff", sw=2)))
    write("policy_icon.svg", round_button("#5a6478", path(rounded_poly([(64, 30), (92, 40), (90, 72), (64, 98),
                                                                         (38, 72), (36, 40)], 6), fill="#ffffff") +
                                          path("M52 64 L62 74 L78 54", stroke="#5a6478", sw=7)))
    write("terms_icon.svg", round_button("#5a6478", rect(40, 30, 48, 68, 6, fill="#ffffff") +
                                         path("M50 48 L78 48 M50 62 L78 62 M50 76 L70 76", stroke="#5a6478", sw=5)))

    write("coin.svg", svg(96, 96, coin_body(48, 46, 40), COIN_DEFS))
    write("ad_video_icon.svg", svg(128, 96, rect(6, 10, 92, 76, 16, fill="#ff4d6d", stroke="#ffffff", sw=5) +
                                   path(rounded_poly([(40, 30), (72, 48), (40, 66)], 4), fill="#ffffff") +
                                   path(rounded_poly([(98, 36), (122, 22), (122, 74), (98, 60)], 4),
                                        fill="#ff4d6d", stroke="#ffffff", sw=5)))
    write("hand_pointer.svg", svg(128, 160, hand()))
    write("crown.svg", svg(128, 96, crown(64, 50, 1.0), CROWN_DEFS))
    write("trophy.svg", svg(160, 180,
                            path("M40 30 C6 30 10 80 52 84 M120 30 C154 30 150 80 108 84", stroke="#e09200", sw=10) +
                            path("M36 20 L124 20 L118 78 C114 104 96 116 80 116 C64 116 46 104 42 78 Z",
                                 fill="url(#tr)", stroke="#a45a00", sw=5) +
                            rect(70, 112, 20, 28, 2, fill="#ffb020", stroke="#a45a00", sw=4) +
                            rect(44, 138, 72, 26, 8, fill="#8756e8", stroke="#3a2b4f", sw=4) +
                            star_shape(80, 62, 20, fill="#fff6a8", stroke="#e09200", sw=2) +
                            ellipse(56, 40, 6, 14, fill="#ffffff", op=0.5),
                            lin("tr", [(0, "#fff08a", 1), (1, "#ffb020", 1)])))
    write("no_network_icon.svg", svg(128, 128, circle(64, 64, 58, fill="#2b2458") +
                                     path("M28 58 Q64 26 100 58 M40 72 Q64 50 88 72 M52 86 Q64 76 76 86",
                                          stroke="#ffffff", sw=8) + circle(64, 98, 6, fill="#ffffff") +
                                     slash(64, 64, 34)))
    write("no_ad_icon.svg", svg(128, 128, circle(64, 64, 58, fill="#2b2458") +
                                rect(30, 38, 68, 50, 10, fill=None, stroke="#ffffff", sw=7) +
                                path(rounded_poly([(56, 50), (76, 63), (56, 76)], 3), fill="#ffffff") +
                                path("M50 100 L78 100", stroke="#ffffff", sw=7)))

    # streak, progress bars, effects
    write("streak_ring_bg.svg", svg(200, 200, circle(100, 100, 84, fill="#1b1440", op=0.6, stroke="#3a2f7a",
                                                     sw=18)))
    write("streak_ring_fill.svg", svg(200, 200, circle(100, 100, 84, fill=None, stroke="url(#sr)", sw=18),
                                      lin("sr", [(0, "#ffe066", 1), (1, "#ff5a8a", 1)])))
    write("streak_bar_fill.svg", svg(300, 24, rect(2, 2, 296, 20, 10, fill="url(#sb)"),
                                     lin("sb", [(0, "#ffe066", 1), (1, "#ff5a8a", 1)], 0, 0, 1, 0)))
    write("progress_bar_bg.svg", svg(600, 60, rect(3, 3, 594, 54, 27, fill="#1b1440", op=0.7, stroke="#ffffff",
                                                   sw=4)))
    write("progress_bar_fill.svg", svg(600, 60, rect(8, 8, 584, 44, 22, fill="url(#pf)") +
                                       rect(20, 12, 560, 12, 6, fill="#ffffff", op=0.35),
                                       lin("pf", [(0, "#7dff9a", 1), (1, "#25c26b", 1)])))
    write("glow.svg", svg(256, 256, circle(128, 128, 128, fill="url(#gw)"),
                          rad("gw", [(0, "#ffffff", 0.9), (0.4, "#fff3b0", 0.5), (1, "#fff3b0", 0)])))
    write("particle_dot.svg", svg(32, 32, circle(16, 16, 16, fill="url(#pd)"),
                                  rad("pd", [(0, "#ffffff", 1), (0.5, "#ffffff", 0.8), (1, "#ffffff", 0)])))
    write("particle_sparkle.svg", svg(64, 64, path("M32 0 Q36 28 64 32 Q36 36 32 64 Q28 36 0 32 Q28 28 32 0 Z",
                                                   fill="#ffffff")))
    write("particle_star.svg", svg(48, 48, star_shape(24, 25, 22, fill="#ffffff", stroke="#ffffff", sw=1)))

    # splash and background
    logo = (circle(256, 256, 236, fill="url(#lg)", stroke="#ffffff", sw=14) +
            circle(256, 256, 196, fill="#ffffff", op=0.12))
    # a 2 x 2 piece of four little creatures: the game in one picture
    for (x, y, c) in ((176, 176, "#ff8fa3"), (336, 176, "#8cc8ff"), (176, 336, "#9de39a"), (336, 336, "#ffd978")):
        logo += rect(x - 70, y - 70, 140, 140, 36, fill=c, stroke=INK, sw=7)
        logo += ellipse(x - 22, y - 6, 14, 17, fill="#ffffff") + ellipse(x + 22, y - 6, 14, 17, fill="#ffffff")
        logo += circle(x - 20, y - 3, 9, fill=INK) + circle(x + 24, y - 3, 9, fill=INK)
        logo += circle(x - 16, y - 8, 3.5, fill="#ffffff") + circle(x + 28, y - 8, 3.5, fill="#ffffff")
        logo += path("M%d %d Q%d %d %d %d" % (x - 12, y + 24, x, y + 36, x + 12, y + 24), stroke=INK, sw=6)
    logo += star_shape(420, 92, 44, sw=5)
    write("splash_logo.svg", svg(512, 512, logo, lin("lg", [(0, "#8f6bff", 1), (1, "#4a2fb0", 1)]) + STAR_DEFS))
    bg = rect(0, 0, 1080, 1920, 0, fill="url(#bg)")
    for (x, y, r, o) in ((120, 260, 140, 0.08), (960, 520, 200, 0.06), (200, 1500, 220, 0.06),
                         (900, 1700, 160, 0.08), (560, 980, 300, 0.04), (980, 120, 90, 0.1)):
        bg += circle(x, y, r, fill="#ffffff", op=o)
    for (x, y, r) in ((80, 640, 10), (1000, 900, 8), (320, 120, 6), (760, 1320, 9), (140, 1100, 7),
                      (620, 1820, 8)):
        bg += star_shape(x, y, r, fill="#ffffff", stroke="#ffffff", sw=1)
    write("background.svg", svg(1080, 1920, bg, lin("bg", [(0, "#5b3fd9", 1), (0.55, "#8a4fd8", 1),
                                                           (1, "#ff7fa8", 1)])))

    print("wrote %d pictures to %s" % (len(written), OUT))


if __name__ == "__main__":
    main()
