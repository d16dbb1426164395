#!/bin/sh
# Writes content/pictures/shop/ and content/pictures/aquarium/ (brushes screen, gift popup, aquarium):
# fetches @iconify-json/fluent-emoji-flat (MIT) with npm's ordinary client into a temporary
# folder (nothing is installed), then runs make-shop.py, which keeps only the icons used.
#
# Needs (Debian): npm python3
# Run from anywhere:  sh scripts/assets/make-shop.sh
# The build does not run this: the generated files are committed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fluent=@iconify-json/fluent-emoji-flat@1.2.6   # pinned: a rerun draws the same pictures
(cd "$work" && npm pack --silent "$fluent" >/dev/null)
mkdir -p "$work/fluent-emoji-flat"
tar -xzf "$work"/iconify-json-fluent-emoji-flat-*.tgz -C "$work/fluent-emoji-flat" --strip-components=1
python3 "$here/make-shop.py" --npm "$work"
