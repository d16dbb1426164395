#!/bin/sh
# Makes the looping background music in content/music/ (Ogg Vorbis) from the
# tunes in scripts/assets/music/: ABC notation → MIDI (abc2midi) → audio
# (fluidsynth with the FluidR3 General MIDI SoundFont) → sox.
#
# A loop must join without a click or a gap: each tune plays its part three
# times (P:AAA) and the middle playing is kept, so the reverb and the held
# notes of the end of one playing already sound under the start of the next.
# The synthesiser's chorus drifts, so the sound just before the kept playing
# differs a little from its own end: the last half second is cross-faded into
# that sound, and the end of the loop runs straight into its start.
#
# Needs (Debian): abcmidi fluidsynth fluid-soundfont-gm sox libsox-fmt-all bc
# Run from anywhere:  sh scripts/assets/make-music.sh
# The build does not run this: the generated files are committed.
set -eu

# Repeatable: sox seeds its noise and dither the same way on every run, so a
# rerun writes the same files.
sox() { command sox -R "$@"; }

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../content/music"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
rate=44100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Music plays under voices and effects: peaks well below full scale.
peak_db=-9

# render NAME BARS BEATS_PER_BAR TEMPO (quarter notes per minute)
render() {
    abc2midi "$here/music/$1.abc" -o "$work/$1.mid" >/dev/null
    fluidsynth -ni -g 0.6 -r $rate -F "$work/$1.wav" "$soundfont" "$work/$1.mid" >/dev/null
    # One playing lasts exactly this long, in samples.
    samples=$(echo "$2 * $3 * 60 * $rate / $4" | bc)
    blend=$((rate / 2))
    keep=$((samples - blend))
    sox "$work/$1.wav" "$work/$1-body.wav" trim "${samples}s" "${keep}s"
    sox "$work/$1.wav" "$work/$1-end.wav" trim "$((samples + keep))s" "${blend}s" fade t 0 "${blend}s" "${blend}s"
    sox "$work/$1.wav" "$work/$1-lead.wav" trim "$((samples - blend))s" "${blend}s" fade t "${blend}s"
    sox -m -v 1 "$work/$1-end.wav" -v 1 "$work/$1-lead.wav" "$work/$1-seam.wav"
    sox "$work/$1-body.wav" "$work/$1-seam.wav" -C 3 "$out/$1.ogg" norm $peak_db
}

render sea-lullaby 16 3 84
render bubbles 16 4 92
