#!/bin/sh
# Draws content/pictures/ (SVG): fetches the two icon packages the pictures
# take shapes from with npm's ordinary client into a temporary folder (nothing
# is installed), then runs make-pictures.py.
#   @iconify-json/fluent-emoji-flat (MIT) — the emoji faces
#   lucide-static (ISC)                   — the glyphs on the round buttons
#
# Needs (Debian): npm python3; to look at the results: librsvg2-bin
# Run from anywhere:  sh scripts/assets/make-pictures.sh
# The build does not run this: the generated files are committed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pinned versions, so that a rerun draws the same pictures.
fluent=@iconify-json/fluent-emoji-flat@1.2.6
lucide=lucide-static@1.94.0

(cd "$work" && npm pack --silent "$fluent" "$lucide" >/dev/null)
mkdir -p "$work/fluent-emoji-flat" "$work/lucide-static"
tar -xzf "$work"/iconify-json-fluent-emoji-flat-*.tgz -C "$work/fluent-emoji-flat" --strip-components=1
tar -xzf "$work"/lucide-static-*.tgz -C "$work/lucide-static" --strip-components=1
python3 "$here/make-pictures.py" --npm "$work"
