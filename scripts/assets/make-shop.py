#!/usr/bin/env python3
"""Writes the pictures of the star shop: content/pictures/shop/ (the brush, gift, lock, check and
star icons of the brushes screen and the gift popup) and content/pictures/aquarium/ (the
decorations and pets of the pets screen), each one icon of Fluent Emoji Flat (MIT) as a
standalone SVG. Icons with clipPath or mask are not used: the game's SVG reader ignores them.

Run by make-shop.sh, which fetches the package:  python3 make-shop.py --npm DIR
"""
import argparse
import json
import pathlib
import sys

SHOP = ["locked", "paintbrush", "artist-palette", "check-mark-button", "wrapped-gift", "star", "glowing-star",
        "sparkles", "party-popper", "balloon", "red-heart", "rainbow"]
AQUARIUM = [
    # plants
    "herb", "seedling", "sheaf-of-rice", "palm-tree", "tulip", "mushroom",
    # rocks and shells
    "rock", "spiral-shell", "coral", "gem-stone", "moai", "wood",
    # furniture and castles
    "castle", "japanese-castle", "hut", "amphora", "chair", "diving-mask",
    # sea creatures (the pets swim)
    "tropical-fish", "fish", "blowfish", "octopus", "turtle", "dolphin", "shark", "crab",
]


def svg(icon, width, height):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{b}</svg>\n'
            .format(w=width, h=height, b=icon["body"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--npm", required=True, help="folder holding fluent-emoji-flat/icons.json")
    args = parser.parse_args()
    data = json.loads((pathlib.Path(args.npm) / "fluent-emoji-flat" / "icons.json").read_text())
    content = pathlib.Path(__file__).resolve().parents[2] / "content" / "pictures"
    for folder, names in (("shop", SHOP), ("aquarium", AQUARIUM)):
        out = content / folder
        out.mkdir(parents=True, exist_ok=True)
        for name in names:
            icon = data["icons"].get(name)
            if icon is None or "clip" in icon["body"] or "mask" in icon["body"]:
                sys.exit("make-shop: icon {} is missing or uses clipPath/mask".format(name))
            width = icon.get("width", data.get("width", 16))
            height = icon.get("height", data.get("height", 16))
            (out / (name + ".svg")).write_text(svg(icon, width, height))


if __name__ == "__main__":
    main()
