#!/usr/bin/env python3
"""Writes content/pictures/aquarium/tank.svg: the aquarium of the pets screen, drawn for it
(water lit from above, light beams, bubbles and a sandy floor; 1536 x 1200 reference units).
Seeded, so a rerun writes the same file.  Needs only Python 3:  python3 scripts/assets/make-tank.py
"""
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "pictures" / "aquarium" / "tank.svg"


def main():
    rng = random.Random(3)
    parts = ['<defs><linearGradient id="water" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1200">'
             '<stop offset="0" stop-color="#4fd3e0"/><stop offset="0.55" stop-color="#1f8fc0"/>'
             '<stop offset="1" stop-color="#0d4f86"/></linearGradient>'
             '<linearGradient id="sand" gradientUnits="userSpaceOnUse" x1="0" y1="1000" x2="0" y2="1200">'
             '<stop offset="0" stop-color="#f7dfa6"/><stop offset="1" stop-color="#d9b46a"/></linearGradient></defs>',
             '<rect x="0" y="0" width="1536" height="1200" fill="url(#water)"/>']
    for x, w in [(120, 140), (420, 90), (700, 170), (1050, 110), (1300, 150)]:
        parts.append('<polygon points="{},0 {},0 {},1050 {},1050" fill="#ffffff" fill-opacity="0.10"/>'
                     .format(x, x + w, x + w + 160, x + 60))
    parts.append('<rect x="0" y="0" width="1536" height="26" fill="#bff3f7" fill-opacity="0.6"/>')
    path = 'M0,1040 ' + ' '.join('Q{},{} {},{}'.format(i * 192 + 96, 1010 if i % 2 else 1060, (i + 1) * 192, 1040)
                                 for i in range(8)) + ' L1536,1200 L0,1200 Z'
    parts.append('<path d="{}" fill="url(#sand)"/>'.format(path))
    for _ in range(60):
        parts.append('<circle cx="{}" cy="{}" r="{}" fill="#c89c52" fill-opacity="0.45"/>'
                     .format(rng.randint(0, 1536), rng.randint(1070, 1195), rng.choice([3, 4, 5])))
    for _ in range(22):
        x, y, r = rng.randint(30, 1500), rng.randint(60, 950), rng.choice([6, 9, 12, 16])
        parts.append('<circle cx="{}" cy="{}" r="{}" fill="#ffffff" fill-opacity="0.18" stroke="#ffffff" '
                     'stroke-opacity="0.55" stroke-width="3"/>'.format(x, y, r))
    OUT.write_text('<svg xmlns="http://www.w3.org/2000/svg" width="1536" height="1200" viewBox="0 0 1536 1200">\n'
                   '<!-- The aquarium: water lit from above, light beams, bubbles and a sandy floor. -->\n'
                   + '\n'.join(parts) + '\n</svg>\n')


if __name__ == "__main__":
    main()
