#!/usr/bin/env python3
"""Writes content/ink/brushes/: the brush textures the child chooses from on the brushes screen,
and brushes.json, the list the game reads (material name, title, picture), in display order.

Each texture is drawn across the ink ribbon: y runs from one edge of the stroke to the other,
x along the stroke, and the ribbon repeats the texture once per ribbon width, so every pattern
tiles seamlessly in x. The colours are in the texture itself (the ink is drawn untinted).
Grain and sparkles come from a seeded random source, so a rerun writes the same files.

Needs only Python 3:  python3 scripts/assets/make-brushes.py
"""
import json
import pathlib
import random

SIZE = 64
OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "ink" / "brushes"


def svg(body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">\n'
            '{d}{b}</svg>\n').format(s=SIZE, d=("<defs>" + defs + "</defs>\n") if defs else "", b=body)


def rect(x, y, w, h, colour, opacity=1.0):
    extra = '' if opacity >= 1.0 else ' fill-opacity="{:.2f}"'.format(opacity)
    return '<rect x="{}" y="{}" width="{}" height="{}" fill="{}"{}/>\n'.format(x, y, w, h, colour, extra)


def soft_body(colour):
    """An opaque body with edges softened in two steps, as the first ink brush."""
    return (rect(0, 0, SIZE, 4, colour, 0.35) + rect(0, 4, SIZE, 6, colour, 0.75) + rect(0, 10, SIZE, 44, colour)
            + rect(0, 54, SIZE, 6, colour, 0.75) + rect(0, 60, SIZE, 4, colour, 0.35))


def plain(colour, fibre):
    # Two faint fibre lines, like a soft brush's hairs.
    return svg(soft_body(colour) + rect(0, 22, 40, 3, fibre, 0.6) + rect(20, 40, 44, 3, fibre, 0.6))


def rainbow():
    bands = ["#e8453c", "#ff8c2a", "#ffc81e", "#3cb54a", "#2f8fe0", "#8e4fd0"]
    height = SIZE / len(bands)
    body = "".join(rect(0, round(i * height, 2), SIZE, round(height + 0.5, 2), c) for i, c in enumerate(bands))
    return svg(body)


def chalk(rng):
    # A pastel blue stick dragged over paper: rough edges and bare grains in the body.
    body = rect(0, 6, SIZE, 52, "#5aa9e6", 0.9)
    for x in range(0, SIZE, 4):
        body += rect(x, rng.randint(1, 6), 4, 6, "#5aa9e6", 0.6)
        body += rect(x, 58 - rng.randint(0, 5), 4, 6, "#5aa9e6", 0.6)
    for _ in range(70):
        body += rect(rng.randint(0, SIZE - 3), rng.randint(8, 54), rng.randint(1, 3), rng.randint(1, 3), "#ffffff", 0.7)
    return svg(body)


def glitter(rng):
    # Deep violet with gold and white sparkles: four-pointed stars and dots.
    body = soft_body("#7b2fbf")
    for _ in range(26):
        x, y = rng.randint(2, SIZE - 3), rng.randint(8, 55)
        body += '<circle cx="{}" cy="{}" r="{}" fill="{}"/>\n'.format(x, y, rng.choice([1, 1.5, 2]),
                                                                    rng.choice(["#ffd94a", "#ffffff", "#ff9de6"]))
    for x, y in [(10, 20), (40, 44), (52, 16), (24, 36)]:
        points = "{},{} {},{} {},{} {},{} {},{} {},{} {},{} {},{}".format(
            x, y - 7, x + 2, y - 2, x + 7, y, x + 2, y + 2, x, y + 7, x - 2, y + 2, x - 7, y, x - 2, y - 2)
        body += '<polygon points="{}" fill="#fff4b0"/>\n'.format(points)
    return svg(body)


def neon():
    # A glowing tube: a wide faint halo, the bright colour and a pale hot core.
    body = (rect(0, 0, SIZE, 64, "#ff2fb4", 0.18) + rect(0, 6, SIZE, 52, "#ff2fb4", 0.35)
            + rect(0, 14, SIZE, 36, "#ff2fb4") + rect(0, 24, SIZE, 16, "#ffb8ea") + rect(0, 29, SIZE, 6, "#ffffff"))
    return svg(body)


def crayon(rng):
    # Red wax: streaks along the stroke, a waxy highlight and paper showing at the ragged edges.
    body = rect(0, 8, SIZE, 48, "#d9342b")
    for x in range(0, SIZE, 2):
        body += rect(x, rng.randint(3, 8), 2, 6, "#d9342b", 0.8)
        body += rect(x, 56 - rng.randint(0, 5), 2, 6, "#d9342b", 0.8)
    for _ in range(14):
        y = rng.randint(12, 50)
        x = rng.randint(0, SIZE - 20)
        body += rect(x, y, rng.randint(10, 20), 1, rng.choice(["#f0645a", "#a82018"]), 0.9)
    for _ in range(30):
        body += rect(rng.randint(0, SIZE - 2), rng.randint(10, 52), 2, 1, "#ffffff", 0.5)
    return svg(body)


def ocean():
    # Teal at the edges into deep blue in the middle, with a white shine line.
    defs = ('<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="64">'
            '<stop offset="0" stop-color="#2ec4c6"/><stop offset="0.5" stop-color="#1456a0"/>'
            '<stop offset="1" stop-color="#2ec4c6"/></linearGradient>')
    body = ('<rect x="0" y="2" width="64" height="60" fill="url(#g)"/>\n' + rect(0, 0, SIZE, 2, "#2ec4c6", 0.4)
            + rect(0, 62, SIZE, 2, "#2ec4c6", 0.4) + rect(0, 16, SIZE, 3, "#ffffff", 0.55))
    return svg(body, defs)


def main():
    rng = random.Random(7)
    # (material name, title shown under the button, drawing). The first is free.
    brushes = [
        ("Brush_Ink", "Ink", plain("#18388c", "#4a6cc0")),
        ("Brush_Coral", "Coral", plain("#ff6a3d", "#ffa27e")),
        ("Brush_Leaf", "Leaf", plain("#2f9e4f", "#6cc98a")),
        ("Brush_Berry", "Berry", plain("#9b3fc8", "#c58ae3")),
        ("Brush_Rainbow", "Rainbow", rainbow()),
        ("Brush_Chalk", "Chalk", chalk(rng)),
        ("Brush_Glitter", "Glitter", glitter(rng)),
        ("Brush_Neon", "Neon", neon()),
        ("Brush_Crayon", "Crayon", crayon(rng)),
        ("Brush_Ocean", "Ocean", ocean()),
    ]
    OUT.mkdir(parents=True, exist_ok=True)
    listing = []
    for name, title, drawing in brushes:
        file = name.lower().replace("brush_", "") + ".svg"
        (OUT / file).write_text(drawing)
        listing.append({"name": name, "title": title, "picture": "ink/brushes/" + file[:-4]})
    (OUT.parent / "brushes.json").write_text(json.dumps({"brushes": listing}, indent=2) + "\n")


if __name__ == "__main__":
    main()
