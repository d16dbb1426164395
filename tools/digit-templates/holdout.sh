#!/bin/bash
# Judges the digit fields on writers the templates were not picked with: the writers of
# DATA.unipen are split into five folds by writer number (writer % 5); for each fold the tuner
# picks a set on the other 24 writers (the options of the shipped set), digit-templates writes
# it into a copy of the content, and inkmatch eval --game-defaults reads the fold's own writers.
# Prints the pooled figures of the five folds (every drawing read once as an unseen writer's)
# and each fold's correct/wrong.
#
#   tools/digit-templates/holdout.sh BUILD_DIR DATA.unipen WORK_DIR [inkmatch eval options...]
#
# The picked sets are kept in WORK_DIR/<fold>/ and reused by later runs (delete WORK_DIR to pick
# again); eval options (--threshold, --margin, --adapt, --mirror) apply to every fold. Setting
# DIGITS=2345679 reads only those digits; METHOD=SqrDistanceMatchingMethod (a name of the
# settings' matchingMethod) reads with another method; TUNE="..." replaces the tuner's options
# (TUNE="... --drawn-candidates" lets it pick drawings of the fold's other writers too);
# DRAWN="--edit --every N" adds drawings of the fold's other writers as templates
# (digit-templates --pick-drawn with those options).
# Needs bash, awk and python3.
set -euo pipefail
build=$1 data=$2 work=$3
shift 3
mkdir -p "$work"
digits=${DIGITS:-0123456789}
for k in 0 1 2 3 4; do
  f="$work/$k"
  mkdir -p "$f"
  if [ ! -s "$f/selection.inc" ]; then
    # shellcheck disable=SC2086
    "$build/bin/digit-template-tuner" "$data" ${TUNE:---start authored --threshold 0.14 --penalty 4 --max 400 \
      --min-gain 2 --min-writers 2 --groups 2 --prune-harmful --no-removals} --holdout "$k/5" \
      --write "$f/selection.inc" --write-drawn "$f/drawn.txt" > "$f/tuner.log" 2>&1
  fi
  if [ ! -x "$f/inkmatch" ]; then
    rm -rf "$f/content" && cp -rL "$build/bin/content" "$f/content"
    # The game's drawn templates come from every writer: a fold gets only its own writers'.
    rm -f "$f/content/glyphs/digits-drawn.json"
    drawn=()
    # shellcheck disable=SC2206
    if [ -n "${DRAWN:-}" ]; then drawn=(--data "$data" --pick-drawn $DRAWN --without-writers "$k/5" --write-drawn "$f/drawn.txt")
    elif grep -q '^{' "$f/drawn.txt" 2>/dev/null; then drawn=(--drawn "$f/drawn.txt" --data "$data"); fi
    "$build/bin/digit-templates" --content "$f/content" --selection "$f/selection.inc" "${drawn[@]}" > /dev/null
    cp "$build/bin/inkmatch" "$f/inkmatch"
  fi
  # The game's settings, with the method replaced when METHOD is given.
  sed -E "s/\"matchingMethod\": *\"[A-Za-z]+\"/\"matchingMethod\": \"${METHOD:-GAME}\"/" \
    "$build/bin/content/recognition/digit-field.json" > "$f/field.json"
  if [ -n "${METHOD:-}" ]; then cp "$f/field.json" "$f/content/recognition/digit-field.json"
  else cp "$build/bin/content/recognition/digit-field.json" "$f/content/recognition/digit-field.json"; fi
  rm -f "$f/field.json"
  # The fold's writers (the .COMMENT after each .SEGMENT names the writer), of the chosen digits.
  awk -v k="$k" -v digits="$digits" '
    /^\.SEGMENT/ { if (n) flush(); n = 1; buf = $0 "\n"; w = -1; match($0, /"[^"]*"/);
                   label = substr($0, RSTART + 1, RLENGTH - 2); next }
    { if (!n) { head = head $0 "\n"; next } if (w < 0 && $1 == ".COMMENT") w = $3; buf = buf $0 "\n" }
    function flush() { if (w % 5 == k && index(digits, label)) out = out buf }
    END { if (n) flush(); printf "%s%s", head, out }' "$data" > "$f/held.unipen"
done
# Each fold's content has the game's settings file, so the folds are read with the game's
# method, margin and threshold unless METHOD or the options override them.
python3 - "$work" "$@" <<'PY'
import json, signal, subprocess, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
from concurrent.futures import ThreadPoolExecutor
work, options = sys.argv[1], sys.argv[2:]
def run(k):
    out = subprocess.run([f"{work}/{k}/inkmatch", "eval", "--game-defaults", *options, f"{work}/{k}/held.unipen",
                          "--json"], capture_output=True, text=True, check=True).stdout
    return json.loads(out)
folds = list(ThreadPoolExecutor(5).map(run, range(5)))
def pooled(get):
    n = sum(get(r)["samples"] for r in folds)
    return n, {key: sum(get(r)[key] * get(r)["samples"] for r in folds) / n
               for key in ("correct", "wrong", "rejected", "top1")}
n, all_ = pooled(lambda r: r)
print(f"{n} drawings: correct {100 * all_['correct']:.2f} %, wrong {100 * all_['wrong']:.2f} %, "
      f"rejected {100 * all_['rejected']:.2f} %, top1 {100 * all_['top1']:.2f} %; median cast "
      f"{sorted(r['median_us'] for r in folds)[2]:.0f} us (middle fold), p99 {max(r['p99_us'] for r in folds):.0f} us")
if "second_half" in folds[0]:
    n2, half = pooled(lambda r: r["second_half"])
    print(f"second halves, {n2} drawings: correct {100 * half['correct']:.2f} %, wrong {100 * half['wrong']:.2f} %")
print("folds (correct/wrong): " + " ".join(f"{100 * r['correct']:.1f}/{100 * r['wrong']:.2f}" for r in folds))
digits = {}
confusions = {}
for r in folds:
    for d, v in r["per_digit"].items():
        a = digits.setdefault(d, {"samples": 0, "correct": 0.0, "wrong": 0.0, "rejected": 0.0})
        a["samples"] += v["samples"]
        for key in ("correct", "wrong", "rejected"):
            a[key] += v[key] * v["samples"]
    for d, row in r["confusions"].items():
        for c, count in row.items():
            if c not in (d, "rejected", "no_match"):
                confusions[(d, c)] = confusions.get((d, c), 0) + count
print("| digit | samples | correct | wrong | rejected |\n|---|---|---|---|---|")
for d in sorted(digits):
    a = digits[d]
    print(f"| {d} | {a['samples']} | " + " | ".join(f"{100 * a[key] / a['samples']:.2f} %" for key in ("correct", "wrong", "rejected")) + " |")
worst = sorted(confusions.items(), key=lambda item: -item[1])[:8]
print("worst confusions: " + ", ".join(f"{d} → {c} ({count})" for (d, c), count in worst))
PY
