#!/bin/sh
# Speaks every line of content/voice/lines.txt into content/voice/<name>.ogg
# (Ogg Vorbis): the festival voice cmu_us_slt_arctic_hts, brightened a little
# with a higher pitch, silence trimmed, peaks normalised. Falls back to
# espeak-ng when festival or its voice is missing.
#
# Needs (Debian): festival festvox-us-slt-hts sox libsox-fmt-all
#                 (fallback: espeak-ng)
# Run from anywhere:  sh scripts/assets/make-voice.sh
# The build does not run this: the generated files are committed.
set -eu

# Repeatable: sox seeds its noise and dither the same way on every run, so a
# rerun writes the same files.
sox() { command sox -R "$@"; }

here=$(cd "$(dirname "$0")" && pwd)
voice="$here/../../content/voice"
list="$voice/lines.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two and a half semitones higher sounds brighter and friendlier to children
# without turning the voice into a cartoon.
pitch_cents=250

speak() { # speak TEXT OUT.wav
    if command -v text2wave >/dev/null 2>&1 &&
        printf '%s\n' "$1" | text2wave -eval "(voice_cmu_us_slt_arctic_hts)" -o "$2" 2>/dev/null; then
        return 0
    fi
    espeak-ng -v en-us+f3 -s 140 -w "$2" "$1"
}

tab=$(printf '\t')
grep -v '^#' "$list" | grep -v '^[[:space:]]*$' | while IFS="$tab" read -r name text; do
    speak "$text" "$work/$name.wav"
    # Trim the silence at both ends, keep 0.05 s of air, brighten, normalise.
    sox "$work/$name.wav" -r 44100 -c 1 -C 4 "$voice/$name.ogg" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        pitch $pitch_cents treble 3 3000 pad 0.05 0.1 norm -1
done
