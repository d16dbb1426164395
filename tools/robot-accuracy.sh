#!/bin/sh
# How well the game's answer fields read real handwriting: the robot child (--autoplay) writes
# the answers of a few lessons with UNIPEN digits, and the rates of its log lines are counted.
#
#   tools/robot-accuracy.sh BIN/inkfish DATA.unipen [WORKDIR]
#   CONTENT=FOLD/content tools/robot-accuracy.sh BIN/inkfish FOLD/held.unipen [WORKDIR]
#
# Environment: LESSONS (default: one lesson of each category), SEEDS (default "1 2 3"),
# FRAMES (default 6000), MISTAKES (--autoplay-mistakes, default 0), JOBS (runs at a time,
# default 3), CONTENT (a content folder to play with in place of the one beside BIN: BIN is
# copied into WORKDIR/bin beside a link to it, as the game finds its content next to the
# executable). Each run's log is kept in WORKDIR (default a new folder under /tmp) as
# <lesson>-<seed>.log.
#
# Printed per lesson and in total:
#   right-number attempts (the robot wrote the expected number): correct / wrong / unread
#   deliberately wrong numbers (with MISTAKES): how many were not judged correct
#   exams finished
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 BIN/inkfish DATA.unipen [WORKDIR]" >&2
    exit 2
fi
BIN=$1
DATA=$2
WORK=${3:-$(mktemp -d /tmp/robot-accuracy.XXXXXX)}
LESSONS=${LESSONS:-"numbers-0-10 add-within-10 sub-within-20 times-table-3 divide-by-2"}
SEEDS=${SEEDS:-"1 2 3"}
FRAMES=${FRAMES:-6000}
MISTAKES=${MISTAKES:-0}
JOBS=${JOBS:-3}

if [ ! -x "$BIN" ]; then
    echo "ERROR: $BIN is not an executable" >&2
    exit 2
fi
if [ ! -r "$DATA" ]; then
    echo "ERROR: cannot read $DATA" >&2
    exit 2
fi
mkdir -p "$WORK"
if [ -n "${CONTENT:-}" ]; then
    if [ ! -d "$CONTENT/lessons" ]; then
        echo "ERROR: $CONTENT is not a content folder (no lessons/ in it)" >&2
        exit 2
    fi
    mkdir -p "$WORK/bin"
    rm -f "$WORK/bin/content"
    ln -s "$(cd "$CONTENT" && pwd)" "$WORK/bin/content"
    cp "$BIN" "$WORK/bin/inkfish"
    BIN=$WORK/bin/inkfish
fi

# One run per lesson and seed, JOBS at a time.
running=0
for lesson in $LESSONS; do
    for seed in $SEEDS; do
        (
            rm -rf "$WORK/data-$lesson-$seed"
            "$BIN" --headless --scene game --autoplay "$DATA" --autoplay-lesson "$lesson" \
                --autoplay-mistakes "$MISTAKES" --frames "$FRAMES" --seed "$seed" \
                --data-dir "$WORK/data-$lesson-$seed" >"$WORK/$lesson-$seed.log" 2>&1 \
                || echo "WARNING: run $lesson seed $seed exited with $?" >&2
        ) &
        running=$((running + 1))
        if [ "$running" -ge "$JOBS" ]; then
            wait
            running=0
        fi
    done
done
wait

# Counts the answer lines of the logs on stdin; prints one line named $1.
count() {
    awk -v name="$1" '
        function field(key,   i, kv) {
            for (i = 1; i <= NF; ++i) {
                split($i, kv, "=")
                if (kv[1] == key) return kv[2]
            }
            return ""
        }
        /^autoplay answer / {
            verdict = field("verdict")
            if (field("expected") == field("wrote")) {
                ++right; ++rightBy[verdict]
            } else {
                ++deliberate; if (verdict != "correct") ++rejected
            }
        }
        /^autoplay exam done / { ++done }
        END {
            printf "%-16s right-number %4d: correct %4d (%5.1f %%) wrong %3d unread %3d", name, right, \
                rightBy["correct"], right ? 100 * rightBy["correct"] / right : 0, rightBy["wrong"], rightBy["unread"]
            if (deliberate)
                printf " | deliberate %3d: not correct %3d (%5.1f %%)", deliberate, rejected, 100 * rejected / deliberate
            printf " | exams done %d\n", done
        }'
}

echo "frames=$FRAMES mistakes=$MISTAKES seeds=\"$SEEDS\" content=${CONTENT:-beside $BIN} logs in $WORK"
for lesson in $LESSONS; do
    for seed in $SEEDS; do cat "$WORK/$lesson-$seed.log"; done | count "$lesson"
done
for lesson in $LESSONS; do
    for seed in $SEEDS; do cat "$WORK/$lesson-$seed.log"; done
done | count total
