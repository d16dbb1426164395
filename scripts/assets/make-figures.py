#!/usr/bin/env python3
"""Writes content/pictures/figures/: the pictures children count on the counting pages and
the finger of the writing hints, each one icon of Fluent Emoji Flat (MIT) as a standalone SVG,
and figures.json, the list of kinds the game reads (name, plural, picture, fallback colour).

Run by make-figures.sh, which fetches the package:  python3 make-figures.py --npm DIR
"""
import argparse
import json
import pathlib
import sys

# Kinds a young child counts gladly: fruit, sea creatures, animals, stars and balls. The colour
# is the plain disc drawn when a picture fails to load.
KINDS = [
    ("apple", "apples", "red-apple", (232, 69, 60)),
    ("strawberry", "strawberries", "strawberry", (230, 60, 80)),
    ("orange", "oranges", "tangerine", (255, 150, 40)),
    ("fish", "fish", "tropical-fish", (60, 160, 230)),
    ("puffer fish", "puffer fish", "blowfish", (240, 200, 70)),
    ("crab", "crabs", "crab", (240, 90, 60)),
    ("octopus", "octopuses", "octopus", (200, 110, 200)),
    ("turtle", "turtles", "turtle", (100, 180, 80)),
    ("star", "stars", "star", (255, 200, 40)),
    ("ball", "balls", "basketball", (245, 130, 50)),
    ("duck", "ducks", "duck", (250, 200, 60)),
    ("chick", "chicks", "baby-chick", (255, 210, 70)),
    ("bee", "bees", "honeybee", (250, 190, 40)),
    ("dolphin", "dolphins", "dolphin", (90, 170, 230)),
    ("ladybird", "ladybirds", "lady-beetle", (230, 60, 50)),
]
EXTRA = [("finger", "backhand-index-pointing-up"), ("finger-down", "backhand-index-pointing-down")]


def svg(icon, width, height):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{b}</svg>\n'
            .format(w=width, h=height, b=icon["body"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--npm", required=True, help="folder with fluent-emoji-flat/ unpacked")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parents[2]
    out = root / "content" / "pictures" / "figures"
    out.mkdir(parents=True, exist_ok=True)
    data = json.loads((pathlib.Path(args.npm) / "fluent-emoji-flat" / "icons.json").read_text())
    width, height = data.get("width", 32), data.get("height", 32)
    kinds = []
    for name, icon_name in [(k[0], k[2]) for k in KINDS] + EXTRA:
        icon = data["icons"][icon_name]
        body = icon["body"]
        if "clipPath" in body or "mask" in body:
            sys.exit("make-figures: icon %s uses clipPath or mask, which the game's SVG reader ignores" % icon_name)
        file_name = name.replace(" ", "-") + ".svg"
        (out / file_name).write_text(svg(icon, icon.get("width", width), icon.get("height", height)))
    for name, plural, _, colour in KINDS:
        kinds.append({"name": name, "plural": plural,
                      "picture": "pictures/figures/" + name.replace(" ", "-"), "color": list(colour)})
    (out / "figures.json").write_text(json.dumps({"kinds": kinds}, indent=1) + "\n")


if __name__ == "__main__":
    main()
