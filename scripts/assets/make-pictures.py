#!/usr/bin/env python3
"""Draws the game's pictures into content/pictures/ as SVG.

The mascot, the backgrounds, the stars, the progress bar and the button discs
are drawn here. The emoji faces come from the Fluent Emoji Flat set (MIT) and
the button glyphs from Lucide (ISC); make-pictures.sh fetches both npm
packages into a temporary folder and passes it as --npm.

Every picture keeps to what the game's SVG reader (nanosvg, inside SDL_image)
draws: paths, basic shapes, linear and radial gradients, opacity. No clipPath,
mask, filter, text or <use>; gradient positions in percent (the reader takes a
bare fraction such as y2="1" for one user unit).

Needs (Debian): python3 (standard library only); to look at the results,
librsvg2-bin (rsvg-convert).
Run:  sh scripts/assets/make-pictures.sh   (or python3 make-pictures.py --npm DIR)
"""

import argparse
import json
import math
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "pictures"

# The palette of the under-sea world.
NAVY = "#123047"        # outlines and dark glyphs
DEEP = "#0B3D6B"        # deep sea blue
SEA = "#1479A8"         # mid water
TEAL = "#2EC4C6"        # shallow water
CORAL = "#F26B3A"       # what to press, first choice
CORAL_DARK = "#B4431C"
YELLOW = "#FFC93C"      # what to press, second choice
YELLOW_DARK = "#C98A00"
SAND = "#F4E1B5"
SAND_DARK = "#DDBF7E"
WHITE = "#FFFFFF"
PAPER = "#FFFDF6"

# The octopus.
INK = "#8A63E8"         # body
INK_LIGHT = "#B79CF5"   # belly, sucker rims
INK_DARK = "#2E1A66"    # outline
CHEEK = "#FF8FB1"


def svg(width, height, body, defs=""):
    defs_block = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{defs_block}{body}</svg>\n')


def write(relative, text):
    path = OUT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def f(value):
    return f"{value:.1f}".rstrip("0").rstrip(".")


def points_path(points, closed=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return d + (" Z" if closed else "")


# --- the mascot ---------------------------------------------------------------

def tentacle(x0, y0, angle, length, bend, curl, width, suckers=True):
    """A tapered tentacle from (x0, y0): it leaves at `angle` (degrees, 0 is
    down, positive towards +x), turns by `bend` along its length and curls its
    tip by `curl`. Returns SVG elements: the outlined body and its suckers."""
    steps = 28
    centre = []
    x, y = x0, y0
    heading = math.radians(angle)
    step = length / steps
    for i in range(steps + 1):
        t = i / steps
        centre.append((x, y, heading, t))
        heading += math.radians(bend) / steps + math.radians(curl) * 3 * t * t / steps
        x += step * math.sin(heading)
        y += step * math.cos(heading)
    return tapered(centre, width, suckers, 1 if curl >= 0 else -1)


def bezier_tentacle(segments, width, suckers=True, side=1):
    """A tapered tentacle along cubic Bézier segments ((x, y) × 4 each, the
    next starting where the last ended); suckers on `side` (1 or -1)."""
    points = []
    for p0, p1, p2, p3 in segments:
        for i in range(16):
            u = i / 16
            a, b, c, d = (1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3
            points.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                           a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    points.append(segments[-1][3])
    centre = []
    for i, (x, y) in enumerate(points):
        nx_, ny_ = points[min(i + 1, len(points) - 1)]
        px_, py_ = points[max(i - 1, 0)]
        centre.append((x, y, math.atan2(nx_ - px_, ny_ - py_), i / (len(points) - 1)))
    return tapered(centre, width, suckers, side)


def tapered(centre, width, suckers, side):
    """The outlined body of a tentacle around its centre line of (x, y,
    heading, t) points, narrowing to a round tip, with a row of suckers."""
    left, right = [], []
    for x, y, h, t in centre:
        half = width / 2 * (1 - 0.72 * t)
        nx, ny = math.cos(h), -math.sin(h)
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    tip_x, tip_y, _, _ = centre[-1]
    tip_r = width / 2 * 0.28
    outline = left + list(reversed(right))
    parts = [f'<path d="{points_path(outline)}" fill="{INK}" stroke="{INK_DARK}" stroke-width="9" '
             f'stroke-linejoin="round"/>',
             f'<circle cx="{f(tip_x)}" cy="{f(tip_y)}" r="{f(tip_r + 4.5)}" fill="{INK_DARK}"/>',
             f'<circle cx="{f(tip_x)}" cy="{f(tip_y)}" r="{f(tip_r)}" fill="{INK}"/>']
    if suckers:
        n = len(centre)
        for k in (int(n * 0.32), int(n * 0.5), int(n * 0.68), int(n * 0.82)):
            x, y, h, t = centre[k]
            half = width / 2 * (1 - 0.72 * t)
            nx, ny = math.cos(h) * side, -math.sin(h) * side
            r = max(3.5, half * 0.38)
            cx, cy = x - nx * half * 0.45, y - ny * half * 0.45
            parts.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{INK_LIGHT}" '
                         f'stroke="{INK_DARK}" stroke-width="2.5"/>')
    return "\n".join(parts)


def star_points(cx, cy, outer, inner, count=5, rotation=-90):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, size, colour=YELLOW):
    pts = star_points(cx, cy, size, size * 0.38, count=4, rotation=-90)
    return (f'<path d="{points_path(pts)}" fill="{colour}" stroke="{YELLOW_DARK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')


def eye(cx, cy, look_x=0.0, look_y=0.0, rx=32, ry=38):
    px, py = cx + look_x * rx * 0.35, cy + look_y * ry * 0.35
    return "\n".join([
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{WHITE}" stroke="{INK_DARK}" stroke-width="7"/>',
        f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="{rx * 0.6:.1f}" ry="{ry * 0.62:.1f}" fill="{NAVY}"/>',
        f'<circle cx="{f(px + rx * 0.2)}" cy="{f(py - ry * 0.25)}" r="{rx * 0.24:.1f}" fill="{WHITE}"/>',
        f'<circle cx="{f(px - rx * 0.2)}" cy="{f(py + ry * 0.22)}" r="{rx * 0.1:.1f}" fill="{WHITE}"/>',
    ])


def closed_eye(cx, cy):
    """A happy squint: an upside-down U."""
    return (f'<path d="M{cx - 28} {cy + 10} Q{cx} {cy - 32} {cx + 28} {cy + 10}" fill="none" '
            f'stroke="{INK_DARK}" stroke-width="11" stroke-linecap="round"/>')


# The head: a soft dome over the tentacles.
HEAD_DOME = ("M256 36 C352 36 404 106 404 188 C404 254 366 296 312 306 "
             "L200 306 C146 296 108 254 108 188 C108 106 160 36 256 36 Z")
EYE_Y = 172
EYE_X = (206, 306)


def head(extra=""):
    return "\n".join([
        f'<path d="{HEAD_DOME}" fill="url(#body)" stroke="{INK_DARK}" stroke-width="10" stroke-linejoin="round"/>',
        f'<ellipse cx="196" cy="92" rx="42" ry="22" fill="{WHITE}" opacity="0.35" transform="rotate(-28 196 92)"/>',
        f'<circle cx="160" cy="126" r="8" fill="{WHITE}" opacity="0.45"/>',
        extra,
    ])


def cheeks():
    return (f'<ellipse cx="160" cy="232" rx="24" ry="14" fill="{CHEEK}" opacity="0.8"/>\n'
            f'<ellipse cx="352" cy="232" rx="24" ry="14" fill="{CHEEK}" opacity="0.8"/>')


MASCOT_DEFS = (f'<radialGradient id="body" cx="40%" cy="30%" r="80%">'
               f'<stop offset="0" stop-color="{INK_LIGHT}"/><stop offset="0.55" stop-color="{INK}"/>'
               f'<stop offset="1" stop-color="#6E47CF"/></radialGradient>')

# The left half of the tentacles under the head, outermost first:
# (x, y, angle, length, bend, curl, width); the right half mirrors them.
LEFT_TENTACLES = [
    (176, 272, -62, 190, -15, -190, 58),
    (204, 290, -30, 205, -8, -175, 58),
    (238, 298, -8, 200, 6, -165, 56),
]


def mirrored(shape):
    x, y, angle, length, bend, curl, width = shape
    return (512 - x, y, -angle, length, -bend, -curl, width)


def lower_tentacles(skip=()):
    """The six tentacles by position, 0 (far left) to 5 (far right); `skip`
    leaves some out (raised or busy elsewhere)."""
    shapes = LEFT_TENTACLES + [mirrored(s) for s in reversed(LEFT_TENTACLES)]
    # The inner ones are drawn last so that they overlap the outer ones.
    order = [0, 5, 1, 4, 2, 3]
    return "\n".join(tentacle(*shapes[i]) for i in order if i not in skip)


def smile(width=50, depth=44, y=246):
    return (f'<path d="M{256 - width} {y} Q256 {y + depth} {256 + width} {y}" fill="none" stroke="{INK_DARK}" '
            f'stroke-width="11" stroke-linecap="round"/>')


def mascot_happy():
    face = "\n".join([eye(EYE_X[0], EYE_Y), eye(EYE_X[1], EYE_Y), cheeks(), smile()])
    body = "\n".join([lower_tentacles(), head(face)])
    return svg(512, 512, body, MASCOT_DEFS)


def mascot_cheering():
    # The two outer tentacles thrown up beside the head, eyes squeezed shut, mouth wide open.
    arms = "\n".join([bezier_tentacle(RAISED_ARM, 56, side=-1),
                      bezier_tentacle([tuple((512 - x, y) for x, y in seg) for seg in RAISED_ARM], 56)])
    mouth = (f'<path d="M204 232 Q256 238 308 232 Q304 296 256 298 Q208 296 204 232 Z" fill="#7A1F3D" '
             f'stroke="{INK_DARK}" stroke-width="9" stroke-linejoin="round"/>\n'
             f'<path d="M226 280 Q256 262 286 280 Q274 294 256 295 Q238 294 226 280 Z" fill="#FF6F91"/>')
    face = "\n".join([closed_eye(EYE_X[0], EYE_Y), closed_eye(EYE_X[1], EYE_Y), cheeks(), mouth])
    sparkles = "\n".join([sparkle(40, 300, 28), sparkle(474, 296, 24), sparkle(44, 60, 26),
                          sparkle(468, 64, 22), sparkle(256, 16, 14)])
    body = "\n".join([sparkles, arms, lower_tentacles(skip=(0, 5)), head(face)])
    return svg(512, 512, body, MASCOT_DEFS)


def mascot_thinking():
    # One tentacle curled up to the chin, eyes looking up at a question mark.
    chin = bezier_tentacle(THINKING_ARM, 46, side=-1)
    face = "\n".join([
        eye(EYE_X[0], EYE_Y, 0.55, -0.75), eye(EYE_X[1], EYE_Y, 0.55, -0.75),
        cheeks(),
        f'<path d="M226 254 Q246 244 264 254 Q282 264 296 252" fill="none" stroke="{INK_DARK}" '
        f'stroke-width="10" stroke-linecap="round"/>',
    ])
    bubble = "\n".join([
        f'<circle cx="404" cy="112" r="10" fill="{WHITE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<circle cx="428" cy="80" r="15" fill="{WHITE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<ellipse cx="458" cy="42" rx="46" ry="38" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>',
        f'<path d="M442 30 Q443 13 459 13 Q476 13 476 29 Q476 40 462 45 L460 55" fill="none" '
        f'stroke="{CORAL}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>',
        f'<circle cx="460" cy="68" r="5.5" fill="{CORAL}"/>',
    ])
    body = "\n".join([lower_tentacles(skip=(4, 5)), head(face), chin, bubble])
    return svg(512, 512, body, MASCOT_DEFS)


# The left tentacle of the cheering pose, up beside the head (the right one mirrors it).
RAISED_ARM = [((146, 250), (96, 250), (66, 200), (70, 140)), ((70, 140), (74, 90), (120, 80), (124, 112))]
# The tentacle of the thinking pose: out under the head's right side, then up and in to the chin.
THINKING_ARM = [((340, 304), (390, 350), (456, 330), (446, 276)), ((446, 276), (440, 240), (390, 248), (322, 270))]


# --- stars, progress bar, cards and buttons -----------------------------------

def star_picture(full):
    pts = star_points(128, 138, 108, 56)
    d = points_path(pts)
    if full:
        defs = (f'<linearGradient id="gold" x1="0%" y1="0%" x2="0%" y2="100%">'
                f'<stop offset="0" stop-color="#FFE27A"/><stop offset="1" stop-color="#FFB81F"/></linearGradient>')
        body = "\n".join([
            f'<path d="{d}" fill="url(#gold)" stroke="{YELLOW_DARK}" stroke-width="14" stroke-linejoin="round"/>',
            f'<ellipse cx="104" cy="122" rx="18" ry="9" fill="{WHITE}" opacity="0.65" transform="rotate(-35 104 122)"/>',
            f'<circle cx="124" cy="96" r="6" fill="{WHITE}" opacity="0.65"/>',
        ])
        return svg(256, 256, body, defs)
    body = f'<path d="{d}" fill="#D5E3EE" stroke="#7F9BB3" stroke-width="14" stroke-linejoin="round"/>'
    return svg(256, 256, body)


def progress_frame():
    body = "\n".join([
        f'<rect x="8" y="14" width="1184" height="120" rx="60" fill="{NAVY}" opacity="0.35"/>',
        f'<rect x="8" y="8" width="1184" height="120" rx="60" fill="{DEEP}" opacity="0.55" '
        f'stroke="{WHITE}" stroke-width="12"/>',
    ])
    return svg(1200, 140, body)


def progress_fill():
    """The fill of the progress bar, drawn in the frame's own 1200 × 140 box
    inside its outline, so that the two pictures line up when they are given
    the same rectangle (the fill is then cut by a horizontal fill amount)."""
    defs = (f'<linearGradient id="fill" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="#FFE27A"/><stop offset="1" stop-color="#FFA928"/></linearGradient>')
    body = "\n".join([
        f'<rect x="24" y="24" width="1152" height="88" rx="44" fill="url(#fill)"/>',
        f'<rect x="52" y="34" width="1096" height="20" rx="10" fill="{WHITE}" opacity="0.45"/>',
    ])
    return svg(1200, 140, body, defs)


def card():
    body = "\n".join([
        f'<rect x="12" y="24" width="976" height="764" rx="64" fill="{NAVY}" opacity="0.28"/>',
        f'<rect x="12" y="12" width="976" height="764" rx="64" fill="{WHITE}" stroke="#CFE3EE" stroke-width="8"/>',
    ])
    return svg(1000, 800, body)


def wide_button(fill, dark):
    body = "\n".join([
        f'<rect x="10" y="26" width="580" height="180" rx="90" fill="{dark}"/>',
        f'<rect x="10" y="10" width="580" height="180" rx="90" fill="{fill}" stroke="{dark}" stroke-width="10"/>',
        f'<rect x="60" y="30" width="480" height="40" rx="20" fill="{WHITE}" opacity="0.3"/>',
    ])
    return svg(600, 220, body)


# Which Lucide glyph each button shows, and its disc: coral with a white glyph
# for going on (play, next, ...), yellow with a navy glyph for the rest.
# Glyphs in FILLED are solid shapes, easier to see than outlines.
FILLED = {"play", "skip", "sound", "music"}
BUTTONS = {
    "play": ("play", "coral"),
    "next": ("arrow-right", "coral"),
    "restart": ("rotate-ccw", "coral"),
    "skip": ("skip-forward", "coral"),
    "back": ("arrow-left", "yellow"),
    "home": ("house", "yellow"),
    "close": ("x", "yellow"),
    "sound": ("volume-2", "yellow"),
    "music": ("music", "yellow"),
    "video": ("clapperboard", "yellow"),
}


def lucide_elements(npm, glyph):
    """The drawing elements of a Lucide icon (24 × 24 grid), without its frame."""
    text = (npm / "lucide-static" / "icons" / f"{glyph}.svg").read_text()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return "\n".join(line.strip() for line in inner.strip().splitlines())


def solid(elements, ink):
    """Fills the closed shapes of a glyph (closed paths, circles); open
    strokes stay lines."""
    lines = []
    for line in elements.splitlines():
        closed = line.startswith("<circle") or re.search(r'd="[^"]*[zZ]\s*"', line)
        lines.append(line.replace(" ", f' fill="{ink}" ', 1) if closed else line)
    return "\n".join(lines)


def round_button(elements, style, filled):
    disc, dark, ink = (CORAL, CORAL_DARK, WHITE) if style == "coral" else (YELLOW, YELLOW_DARK, NAVY)
    # The glyph's 24-unit grid drawn 6.5 times larger, centred on the disc.
    scale = 6.5
    offset = 128 - 12 * scale
    body = "\n".join([
        f'<circle cx="128" cy="138" r="116" fill="{dark}"/>',
        f'<circle cx="128" cy="128" r="116" fill="{disc}" stroke="{dark}" stroke-width="10"/>',
        f'<ellipse cx="128" cy="62" rx="70" ry="26" fill="{WHITE}" opacity="0.28"/>',
        f'<g transform="translate({f(offset)} {f(offset)}) scale({scale})" fill="none" stroke="{ink}" '
        f'stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round">',
        solid(elements, ink) if filled else elements,
        "</g>",
    ])
    return svg(256, 256, body)


# --- backgrounds --------------------------------------------------------------

def sea_background():
    w, h = 1536, 2048
    defs = "\n".join([
        f'<linearGradient id="water" x1="0%" y1="0%" x2="0%" y2="100%">'
        f'<stop offset="0" stop-color="{TEAL}"/><stop offset="0.45" stop-color="{SEA}"/>'
        f'<stop offset="1" stop-color="{DEEP}"/></linearGradient>',
        '<linearGradient id="ray" x1="0%" y1="0%" x2="0%" y2="100%">'
        '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.34"/>'
        '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>',
        f'<linearGradient id="sand" x1="0%" y1="0%" x2="0%" y2="100%">'
        f'<stop offset="0" stop-color="{SAND}"/><stop offset="1" stop-color="{SAND_DARK}"/></linearGradient>',
    ])
    parts = [f'<rect width="{w}" height="{h}" fill="url(#water)"/>']
    # Light rays fanning down from the surface.
    for top_x, top_w, bottom_x, bottom_w, length in [
            (180, 90, 60, 260, 1300), (520, 120, 560, 340, 1500), (860, 70, 1000, 240, 1200),
            (1150, 110, 1330, 300, 1400), (1420, 60, 1520, 200, 1000)]:
        pts = [(top_x, 0), (top_x + top_w, 0), (bottom_x + bottom_w, length), (bottom_x, length)]
        parts.append(f'<path d="{points_path(pts)}" fill="url(#ray)"/>')
    # The bright surface line.
    parts.append(f'<rect width="{w}" height="36" fill="#FFFFFF" opacity="0.18"/>')
    # Bubbles rising.
    for cx, cy, r in [(150, 1500, 26), (190, 1420, 14), (130, 1350, 18), (1300, 1300, 30), (1350, 1200, 16),
                      (1280, 1130, 11), (760, 900, 12), (420, 620, 20), (1100, 520, 14), (300, 260, 10),
                      (1440, 700, 18), (620, 1650, 16)]:
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF" fill-opacity="0.12" '
                     f'stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="4"/>')
        parts.append(f'<circle cx="{f(cx - r * 0.35)}" cy="{f(cy - r * 0.35)}" r="{f(r * 0.25)}" '
                     f'fill="#FFFFFF" opacity="0.6"/>')
    # Seaweed swaying at the back, and two soft corals.
    for x, height, waves, width, colour in [(90, 520, 2.2, 64, "#1E9E7A"), (170, 380, 1.6, 52, "#2FBF8F"),
                                           (250, 300, 1.3, 44, "#1E9E7A"), (1300, 560, 2.4, 66, "#1E9E7A"),
                                           (1390, 420, 1.8, 54, "#2FBF8F"), (1470, 320, 1.4, 46, "#1E9E7A")]:
        parts.append(seaweed(x, h - 140, height, waves, width, colour))
    parts.append(coral(380, h - 175, 1.0, "#F58FB8", "#B4507C"))
    parts.append(coral(1170, h - 190, 0.8, "#B58CF0", "#6A48B8"))
    # The sand floor in two dunes.
    parts.append(f'<path d="M0 {h - 170} C300 {h - 240} 600 {h - 120} 900 {h - 160} C1150 {h - 195} 1350 {h - 230} '
                 f'{w} {h - 180} L{w} {h} L0 {h} Z" fill="url(#sand)" stroke="{SAND_DARK}" stroke-width="8"/>')
    parts.append(f'<path d="M0 {h - 80} C400 {h - 130} 800 {h - 50} {w} {h - 100} L{w} {h} L0 {h} Z" '
                 f'fill="{SAND_DARK}" opacity="0.45"/>')
    # Shells and pebbles in the sand.
    for cx, cy, r, colour in [(420, h - 110, 22, "#FFB4A2"), (1010, h - 90, 16, "#FFFFFF"),
                              (1210, h - 130, 12, "#E9D5A8")]:
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="{SAND_DARK}" stroke-width="5"/>')
    return svg(w, h, "\n".join(parts), defs)


def seaweed(x, y0, height, waves, width, colour):
    """A blade of seaweed rising from (x, y0), swaying `waves` times along its
    height, narrowing to a rounded tip, with a lighter vein."""
    steps = 40
    centre = [(x + 26 * math.sin(waves * math.pi * i / steps) * (0.3 + i / steps), y0 - height * i / steps)
              for i in range(steps + 1)]
    left, right = [], []
    for i, (cx, cy) in enumerate(centre):
        t = i / steps
        half = width / 2 * (1 - 0.8 * t)
        nx_, ny_ = centre[min(i + 1, steps)]
        px_, py_ = centre[max(i - 1, 0)]
        dx, dy = nx_ - px_, ny_ - py_
        length = math.hypot(dx, dy) or 1
        left.append((cx - dy / length * half, cy + dx / length * half))
        right.append((cx + dy / length * half, cy - dx / length * half))
    blade = (f'<path d="{points_path(left + list(reversed(right)))}" fill="{colour}" stroke="#0F5C4A" '
             f'stroke-width="8" stroke-linejoin="round"/>')
    vein = (f'<path d="{points_path(centre[:-4], closed=False)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.25" '
            f'stroke-width="6" stroke-linecap="round"/>')
    return blade + "\n" + vein


def coral(x, y0, scale, colour, outline):
    """A soft branching coral standing on the sand at (x, y0)."""
    branches = [((0, 0), (0, -150)), ((0, -70), (-60, -150)), ((0, -90), (55, -170)),
                ((-60, -150), (-80, -210)), ((-60, -150), (-25, -215)), ((55, -170), (85, -225))]
    parts = []
    for colour_, width in ((outline, 46), (colour, 30)):
        for (ax, ay), (bx, by) in branches:
            parts.append(f'<path d="M{f(x + ax * scale)} {f(y0 + ay * scale)} L{f(x + bx * scale)} {f(y0 + by * scale)}" '
                         f'stroke="{colour_}" stroke-width="{f(width * scale)}" stroke-linecap="round"/>')
    return "\n".join(parts)


def notebook_page(squared):
    """A page of a school exercise book: squared (or lined) paper with a
    margin line, on a soft shadow."""
    w, h = 1200, 1600
    x0, y0, x1, y1 = 24, 24, w - 24, h - 40
    step = 60 if squared else 90
    parts = [f'<rect x="{x0 + 4}" y="{y0 + 18}" width="{x1 - x0}" height="{y1 - y0}" rx="40" fill="{NAVY}" opacity="0.3"/>',
             f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="40" fill="{PAPER}"/>']
    inset = 40  # keeps the lines inside the rounded corners
    lines = []
    y = y0 + 140
    while y < y1 - inset:
        lines.append(f"M{x0 + inset} {y} L{x1 - inset} {y}")
        y += step
    if squared:
        x = x0 + inset + 20
        while x < x1 - inset:
            lines.append(f"M{x} {y0 + inset} L{x} {y1 - inset}")
            x += step
        y = y0 + inset + 40
        while y < y0 + 140:
            lines.append(f"M{x0 + inset} {y} L{x1 - inset} {y}")
            y += step
    parts.append(f'<path d="{" ".join(lines)}" stroke="#A9CBE6" stroke-width="3" fill="none"/>')
    parts.append(f'<path d="M{x0 + 170} {y0} L{x0 + 170} {y1}" stroke="#F08A7E" stroke-width="6"/>')
    parts.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="40" fill="none" '
                 f'stroke="#D8CFB8" stroke-width="6"/>')
    return svg(w, h, "\n".join(parts))


# --- emoji from Fluent Emoji Flat ----------------------------------------------

EMOJI = {
    "happy": "grinning-face-with-big-eyes",
    "very-happy": "beaming-face-with-smiling-eyes",
    "smile": "smiling-face-with-smiling-eyes",
    "star-eyes": "star-struck",
    "love": "smiling-face-with-hearts",
    "party": "partying-face",
    "surprised": "astonished-face",
    "thinking": "thinking-face",
    "hug": "hugging-face",
    "thumbs-up": "thumbs-up",
    "clapping": "clapping-hands",
    "glowing-star": "glowing-star",
}

UNSUPPORTED = re.compile(r"<(clipPath|mask|filter|use|text|image)\b")


def fluent_emoji(npm, icon):
    data = json.loads((npm / "fluent-emoji-flat" / "icons.json").read_text())
    entry = data["icons"][icon]
    body = entry["body"]
    if UNSUPPORTED.search(body):
        raise SystemExit(f"{icon} uses an element the game cannot draw")
    width = entry.get("width", data.get("width", 16))
    height = entry.get("height", data.get("height", 16))
    # Drawn on a 32-unit grid; written at 256 units so that its default size is useful.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--npm", type=Path, required=True,
                        help="folder with the unpacked packages fluent-emoji-flat/ and lucide-static/")
    args = parser.parse_args()

    write("mascot/octopus-happy.svg", mascot_happy())
    write("mascot/octopus-cheering.svg", mascot_cheering())
    write("mascot/octopus-thinking.svg", mascot_thinking())
    write("ui/star-full.svg", star_picture(True))
    write("ui/star-empty.svg", star_picture(False))
    write("ui/progress-frame.svg", progress_frame())
    write("ui/progress-fill.svg", progress_fill())
    write("ui/card.svg", card())
    write("ui/button-coral.svg", wide_button(CORAL, CORAL_DARK))
    write("ui/button-yellow.svg", wide_button(YELLOW, YELLOW_DARK))
    for name, (glyph, style) in BUTTONS.items():
        write(f"ui/icon-{name}.svg", round_button(lucide_elements(args.npm, glyph), style, name in FILLED))
    write("backgrounds/sea.svg", sea_background())
    write("backgrounds/notebook-squared.svg", notebook_page(True))
    write("backgrounds/notebook-lined.svg", notebook_page(False))
    for name, icon in EMOJI.items():
        write(f"emoji/{name}.svg", fluent_emoji(args.npm, icon))


if __name__ == "__main__":
    main()
