#!/bin/sh
# Makes the sound effects in content/sounds/ (Ogg Vorbis) from sox synthesis,
# and the fanfare from ABC notation through MIDI and a General MIDI SoundFont.
#
# Needs (Debian): sox libsox-fmt-all abcmidi fluidsynth fluid-soundfont-gm
# Run from anywhere:  sh scripts/assets/make-sounds.sh
# The build does not run this: the generated files are committed.
set -eu

# Repeatable: sox seeds its noise and dither the same way on every run, so a
# rerun writes the same files.
sox() { command sox -R "$@"; }

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../content/sounds"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
rate=44100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A bell-like note: a fundamental with two softer partials, struck and dying away.
# bell FILE FREQUENCY SECONDS
bell() {
    sox -n -r $rate -c 1 "$1" synth "$3" sine "$2" sine "$(echo "$2 * 2.0" | bc -l)" sine "$(echo "$2 * 3.01" | bc -l)" \
        remix 1v0.7,2v0.2,3v0.08 fade q 0.004 "$3" "$(echo "$3 * 0.9" | bc -l)"
}

# Writes FILE.wav as Ogg Vorbis with peaks at -1 dB (or the given level).
finish() {
    sox "$work/$1.wav" -r $rate -c 1 -C 4 "$out/$1.ogg" norm "${2:--1}"
}

# pop: a bubble, a quick upward chirp.
sox -n -r $rate -c 1 "$work/pop.wav" synth 0.11 sine 260-1100 fade q 0.004 0.11 0.07
finish pop -6

# button-tap: a short soft wooden tick.
sox -n -r $rate -c 1 "$work/button-tap.wav" synth 0.06 sine 1400-700 fade q 0.002 0.06 0.05 lowpass 3000
finish button-tap -6

# ding: the right answer, two bright bell notes a sixth apart (E6, C7).
bell "$work/d1.wav" 1318.5 0.9
bell "$work/d2.wav" 2093.0 1.2
sox "$work/d1.wav" "$work/d1p.wav" pad 0 0.3
sox "$work/d2.wav" "$work/d2p.wav" pad 0.12 0
sox -m "$work/d1p.wav" "$work/d2p.wav" "$work/ding.wav" gain -6 reverb 30 50 60
finish ding -1

# wrong: a gentle "hmm-mm", two soft low notes going down a step; never harsh.
sox -n -r $rate -c 1 "$work/w1.wav" synth 0.22 sine 392 sine 784 remix 1v0.8,2v0.15 fade h 0.03 0.22 0.08
sox -n -r $rate -c 1 "$work/w2.wav" synth 0.38 sine 330 sine 660 remix 1v0.8,2v0.15 fade h 0.03 0.38 0.22
sox "$work/w1.wav" "$work/w2.wav" "$work/wrong.wav" lowpass 1800 gain -6 reverb 20
finish wrong -9

# whoosh: a breath of noise that swells and fades, band-passed.
sox -n -r $rate -c 1 "$work/whoosh.wav" synth 0.55 pinknoise fade h 0.22 0.55 0.3 sinc 400-3500 gain -3
finish whoosh -4

# star: a sparkle, a fast rising arpeggio of plucked high notes (C6 E6 G6 C7 E7).
i=0
for f in 1046.5 1318.5 1568.0 2093.0 2637.0; do
    sox -n -r $rate -c 1 "$work/s$i.wav" synth 0.5 pluck "$f" fade q 0.002 0.5 0.45 pad "$(echo "$i * 0.055" | bc -l)" 0
    i=$((i + 1))
done
sox -m "$work"/s[0-4].wav "$work/star.wav" gain -8 reverb 40 50 70
finish star -1

# progress-01 … progress-10: the progress fill, one bell note per step up the
# major pentatonic scale from C5, so ten steps climb two octaves.
n=1
for f in 523.25 587.33 659.26 783.99 880.00 1046.50 1174.66 1318.51 1567.98 1760.00; do
    name=$(printf 'progress-%02d' $n)
    bell "$work/$name.wav" "$f" 0.45
    sox "$work/$name.wav" "$work/$name-r.wav" gain -6 reverb 25 50 50
    mv "$work/$name-r.wav" "$work/$name.wav"
    finish "$name" -3
    n=$((n + 1))
done

# fanfare: the lesson is complete, a bright trumpet call over strings and timpani.
abc2midi "$here/music/fanfare.abc" -o "$work/fanfare.mid" >/dev/null
fluidsynth -ni -g 0.8 -r $rate -F "$work/fanfare-raw.wav" "$soundfont" "$work/fanfare.mid" >/dev/null
sox "$work/fanfare-raw.wav" "$work/fanfare-trim.wav" remix 1,2 silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse
sox "$work/fanfare-trim.wav" "$work/fanfare.wav" fade q 0 0 0.3
finish fanfare -1
