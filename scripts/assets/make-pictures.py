#!/usr/bin/env python3
"""Draws the game's pictures into content/pictures/ as SVG.

The mascot, the backgrounds, the stars, the progress bar and the button discs
are drawn here. The emoji faces come from the Fluent Emoji Flat set (MIT) and
the button glyphs from Lucide (ISC); make-pictures.sh fetches both npm
packages into a temporary folder and passes it as --npm.

Every picture keeps to what the game's SVG reader (nanosvg, inside SDL_image)
draws: paths, basic shapes, linear and radial gradients, opacity. No clipPath,
mask, filter, text or <use>.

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
        turn = math.radians(bend) / steps + math.radians(curl) * 3 * t * t / steps
        heading += turn
        x += step * math.sin(heading)
        y += step * math.cos(heading)
    left, right = [], []
    for x, y, h, t in centre:
        half = width / 2 * (1 - 0.72 * t)
        nx, ny = math.cos(h), -math.sin(h)
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    tip_x, tip_y, _, _ = centre[-1]
    tip_r = width / 2 * 0.28
    outline = left + [(tip_x + (right[-1][0] - left[-1][0]) * 0, tip_y)] + list(reversed(right))
    parts = [f'<path d="{points_path(outline)}" fill="{INK}" stroke="{INK_DARK}" stroke-width="9" '
             f'stroke-linejoin="round"/>',
             f'<circle cx="{f(tip_x)}" cy="{f(tip_y)}" r="{f(tip_r + 4.5)}" fill="{INK_DARK}"/>',
             f'<circle cx="{f(tip_x)}" cy="{f(tip_y)}" r="{f(tip_r)}" fill="{INK}"/>']
    if suckers:
        side = 1 if curl >= 0 else -1
        for k in (9, 14, 19, 23):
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


def eye(cx, cy, look_x=0.0, look_y=0.0, rx=34, ry=40):
    px, py = cx + look_x * rx * 0.35, cy + look_y * ry * 0.35
    return "\n".join([
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{WHITE}" stroke="{INK_DARK}" stroke-width="7"/>',
        f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="{rx * 0.6:.1f}" ry="{ry * 0.62:.1f}" fill="{NAVY}"/>',
        f'<circle cx="{f(px + rx * 0.2)}" cy="{f(py - ry * 0.25)}" r="{rx * 0.24:.1f}" fill="{WHITE}"/>',
        f'<circle cx="{f(px - rx * 0.2)}" cy="{f(py + ry * 0.22)}" r="{rx * 0.1:.1f}" fill="{WHITE}"/>',
    ])


def closed_eye(cx, cy):
    """A happy squint: an upside-down U."""
    return (f'<path d="M{cx - 30} {cy + 12} Q{cx} {cy - 34} {cx + 30} {cy + 12}" fill="none" '
            f'stroke="{INK_DARK}" stroke-width="11" stroke-linecap="round"/>')


def head(extra=""):
    # A soft dome, wider at the top, with a lighter forehead shine.
    dome = ("M256 50 C360 50 420 130 420 225 C420 300 380 345 320 360 "
            "L192 360 C132 345 92 300 92 225 C92 130 152 50 256 50 Z")
    return "\n".join([
        f'<path d="{dome}" fill="url(#body)" stroke="{INK_DARK}" stroke-width="10" stroke-linejoin="round"/>',
        f'<ellipse cx="200" cy="118" rx="46" ry="26" fill="{WHITE}" opacity="0.35" transform="rotate(-25 200 118)"/>',
        f'<circle cx="160" cy="88" r="9" fill="{WHITE}" opacity="0.5"/>',
        extra,
    ])


def cheeks():
    return (f'<ellipse cx="150" cy="282" rx="28" ry="17" fill="{CHEEK}" opacity="0.75"/>\n'
            f'<ellipse cx="362" cy="282" rx="28" ry="17" fill="{CHEEK}" opacity="0.75"/>')


MASCOT_DEFS = (f'<radialGradient id="body" cx="0.4" cy="0.3" r="0.8">'
               f'<stop offset="0" stop-color="{INK_LIGHT}"/><stop offset="0.55" stop-color="{INK}"/>'
               f'<stop offset="1" stop-color="#6E47CF"/></radialGradient>')


def lower_tentacles(skip=()):
    # Six tentacles fanned under the head, curling outwards.
    specs = [
        (150, 330, 38, 150, 40, 160),
        (200, 345, 14, 160, 25, 150),
        (240, 352, 2, 150, -10, -140),
        (272, 352, -2, 150, 10, 140),
        (312, 345, -14, 160, -25, -150),
        (362, 330, -38, 150, -40, -160),
    ]
    parts = []
    for i, (x, y, a, length, bend, curl) in enumerate(specs):
        if i in skip:
            continue
        parts.append(tentacle(x, y, a, length, bend, curl, 58))
    return "\n".join(parts)


def mascot_happy():
    face = "\n".join([
        eye(196, 215), eye(316, 215),
        cheeks(),
        f'<path d="M206 288 Q256 336 306 288" fill="none" stroke="{INK_DARK}" stroke-width="11" stroke-linecap="round"/>',
    ])
    body = "\n".join([lower_tentacles(), head(face)])
    return svg(512, 512, body, MASCOT_DEFS)


def mascot_cheering():
    # Two tentacles thrown up beside the head, eyes squeezed shut, mouth wide.
    arms = "\n".join([
        tentacle(118, 300, 200, 190, -40, -110, 60),
        tentacle(394, 300, 160, 190, 40, 110, 60),
    ])
    mouth = (f'<path d="M196 278 Q256 282 316 278 Q312 350 256 352 Q200 350 196 278 Z" fill="#7A1F3D" '
             f'stroke="{INK_DARK}" stroke-width="9" stroke-linejoin="round"/>\n'
             f'<path d="M222 328 Q256 306 290 328 Q276 346 256 347 Q236 346 222 328 Z" fill="#FF6F91"/>')
    face = "\n".join([closed_eye(196, 212), closed_eye(316, 212), cheeks(), mouth])
    sparkles = "\n".join([sparkle(60, 70, 34), sparkle(455, 60, 28), sparkle(470, 200, 20),
                          sparkle(40, 215, 22), sparkle(256, 22, 18)])
    body = "\n".join([sparkles, arms, lower_tentacles(skip=(0, 5)), head(face)])
    return svg(512, 512, body, MASCOT_DEFS)


def mascot_thinking():
    # One tentacle curled up to the chin, eyes looking up at a question mark.
    chin = tentacle(372, 330, 140, 150, 70, 120, 52, suckers=False)
    face = "\n".join([
        eye(196, 210, 0.5, -0.7), eye(316, 210, 0.5, -0.7),
        cheeks(),
        f'<path d="M222 300 Q244 290 262 300 Q280 310 296 298" fill="none" stroke="{INK_DARK}" '
        f'stroke-width="10" stroke-linecap="round"/>',
    ])
    bubble = "\n".join([
        f'<circle cx="418" cy="120" r="10" fill="{WHITE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<circle cx="440" cy="86" r="16" fill="{WHITE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<ellipse cx="462" cy="42" rx="44" ry="38" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>',
        f'<path d="M447 30 Q448 14 463 14 Q479 14 479 29 Q479 40 466 45 L464 55" fill="none" '
        f'stroke="{CORAL}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>',
        f'<circle cx="464" cy="68" r="5.5" fill="{CORAL}"/>',
    ])
    body = "\n".join([lower_tentacles(skip=(5,)), head(face), chin, bubble])
    return svg(512, 512, body, MASCOT_DEFS)


# --- stars, progress bar, cards and buttons -----------------------------------

def star_picture(full):
    pts = star_points(128, 136, 112, 52)
    d = points_path(pts)
    if full:
        defs = (f'<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="#FFE27A"/><stop offset="1" stop-color="#FFB81F"/></linearGradient>')
        body = "\n".join([
            f'<path d="{d}" fill="url(#gold)" stroke="{YELLOW_DARK}" stroke-width="16" stroke-linejoin="round"/>',
            f'<path d="M96 92 L116 62" stroke="{WHITE}" stroke-width="12" stroke-linecap="round" opacity="0.7"/>',
            f'<circle cx="88" cy="108" r="6" fill="{WHITE}" opacity="0.7"/>',
        ])
        return svg(256, 256, body, defs)
    body = f'<path d="{d}" fill="#D5E3EE" stroke="#7F9BB3" stroke-width="16" stroke-linejoin="round"/>'
    return svg(256, 256, body)


def progress_frame():
    body = "\n".join([
        f'<rect x="8" y="14" width="1184" height="120" rx="60" fill="{NAVY}" opacity="0.35"/>',
        f'<rect x="8" y="8" width="1184" height="120" rx="60" fill="{DEEP}" opacity="0.55" '
        f'stroke="{WHITE}" stroke-width="12"/>',
    ])
    return svg(1200, 140, body)


def progress_fill():
    defs = (f'<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#FFE27A"/><stop offset="1" stop-color="#FFA928"/></linearGradient>')
    body = "\n".join([
        f'<rect x="0" y="0" width="1160" height="96" rx="48" fill="url(#fill)"/>',
        f'<rect x="30" y="14" width="1100" height="22" rx="11" fill="{WHITE}" opacity="0.45"/>',
    ])
    return svg(1160, 96, body, defs)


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


def round_button(elements, style):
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
        elements,
        "</g>",
    ])
    return svg(256, 256, body)


# --- backgrounds --------------------------------------------------------------

def sea_background():
    w, h = 1536, 2048
    defs = "\n".join([
        f'<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{TEAL}"/><stop offset="0.45" stop-color="{SEA}"/>'
        f'<stop offset="1" stop-color="{DEEP}"/></linearGradient>',
        '<linearGradient id="ray" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.34"/>'
        '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>',
        f'<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1">'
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
    # Seaweed swaying at the back.
    for x, height, lean, colour in [(110, 380, 40, "#1E9E7A"), (210, 300, -30, "#27B58B"),
                                    (1330, 420, -40, "#1E9E7A"), (1440, 320, 30, "#27B58B")]:
        y0 = h - 120
        d = (f"M{x - 22} {y0} C{x - 40 + lean} {y0 - height * 0.35} {x + 30 - lean} {y0 - height * 0.65} "
             f"{x + lean} {y0 - height} C{x + 40 - lean} {y0 - height * 0.65} {x + 10 + lean} "
             f"{y0 - height * 0.35} {x + 22} {y0} Z")
        parts.append(f'<path d="{d}" fill="{colour}" stroke="#0F5C4A" stroke-width="8" stroke-linejoin="round"/>')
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
        write(f"ui/icon-{name}.svg", round_button(lucide_elements(args.npm, glyph), style))
    write("backgrounds/sea.svg", sea_background())
    write("backgrounds/notebook-squared.svg", notebook_page(True))
    write("backgrounds/notebook-lined.svg", notebook_page(False))
    for name, icon in EMOJI.items():
        write(f"emoji/{name}.svg", fluent_emoji(args.npm, icon))


if __name__ == "__main__":
    main()
