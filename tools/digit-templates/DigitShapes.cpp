// The authored digit shapes. Every shape is drawn in a box of height 1 (y from -0.5 at the
// baseline to 0.5 at the top, y up) and is then varied by the writing styles; the template
// is normalised afterwards, so only proportions matter.
#include "tools/digit-templates/DigitCatalogue.h"

namespace DigitTemplates
{
namespace
{

constexpr float kTop = 0.5f;
constexpr float kBottom = -0.5f;

// Writing styles. Most children and adults lean their digits a little to the right; narrow
// and wide hands stretch the same shape. Each shape comes in the styles writers use for it:
// a style that would turn it into another digit (a narrow 2 is a 1 with a flag and a base, a
// 1 leaning back a 7 without a bar) is left out, and so is one nobody writes that shape in.
const WritingStyle kUpright{0.0f, 1.0f};
const WritingStyle kLean{0.25f, 1.0f};
const WritingStyle kNarrow{0.12f, 0.7f};
const WritingStyle kWide{0.12f, 1.35f};
// The commonest shape of most digits also comes with a slight and with a steep lean: every
// template is one more comparison per cast, so the in-between leans go only where most
// drawings are.
const WritingStyle kSlight{0.12f, 1.0f};
const WritingStyle kSteep{0.4f, 1.0f};
// Lines (the 1) only change by their lean.
const WritingStyle kLineLean{0.2f, 1.0f};
const WritingStyle kBack{-0.12f, 1.0f};
const WritingStyle kLineSteep{0.35f, 1.0f};

const std::vector<WritingStyle> kAllStyles = {kUpright, kLean, kNarrow, kWide};
const std::vector<WritingStyle> kSlimStyles = {kUpright, kLean, kNarrow};

void AddZeros(DigitCatalogue& c)
{
    // Round 0: an ellipse begun near the top and drawn counter-clockwise, closed with a
    // little overlap or left just short of closing.
    struct RoundZero { const char* name; float startDeg; float sweepDeg; std::vector<WritingStyle> styles; };
    for (const RoundZero& z : {RoundZero{"zero_round", 110.0f, 380.0f, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide}},
                               RoundZero{"zero_round_open", 80.0f, 340.0f, {kUpright}},
                               RoundZero{"zero_round_overlap", 120.0f, 420.0f, {kUpright, kLean, kWide}},
                               RoundZero{"zero_left", 175.0f, 380.0f, {kUpright, kLean, kWide}}})
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0}, {0.4f, 0.5f}, z.startDeg)).ArcTo({0, 0}, {0.4f, 0.5f}, z.startDeg, z.startDeg + z.sweepDeg);
        c.Add(0, z.name, p, z.styles);
    }
    // Pointed 0: a teardrop begun at its pointed top.
    {
        PenPath p;
        p.Start({0, kTop}).CurveTo({-0.45f, 0.3f}, {-0.5f, kBottom}, {0, kBottom}).CurveTo({0.5f, kBottom}, {0.45f, 0.3f}, {0, kTop});
        c.Add(0, "zero_pointed", p, kAllStyles);
    }
    // The slashed zero: the ellipse, then a stroke across it from upper right to lower left.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0}, {0.4f, 0.5f}, 110.0f)).ArcTo({0, 0}, {0.4f, 0.5f}, 110.0f, 470.0f);
        p.Start({0.3f, 0.3f}).LineTo({-0.35f, -0.4f});
        c.Add(0, "zero_slashed_2s", p, {kUpright, kLean});

        // Begun right of the top, overlapping far down the left side; a shorter slash inside.
        PenPath o;
        o.Start(PenPath::OnEllipse({0, 0}, {0.4f, 0.5f}, 80.0f)).ArcTo({0, 0}, {0.4f, 0.5f}, 80.0f, 535.0f);
        o.Start({0.2f, 0.2f}).LineTo({-0.25f, -0.3f});
        c.Add(0, "zero_slashed_overlap_2s", o, {kUpright, kWide});
    }
}

void AddOnes(DigitCatalogue& c)
{
    {
        PenPath p;
        p.Start({0, kTop}).LineTo({0, kBottom});
        c.Add(1, "one_line", p, {kUpright});
    }
    // The flag: an up-stroke into the top, short and steep, reaching far out to the left, or
    // begun almost at the baseline.
    struct Flag { const char* name; float dx; float dy; std::vector<WritingStyle> styles; };
    for (const Flag& f : {Flag{"one_flag", 0.2f, 0.2f, {kUpright}},
                          Flag{"one_flag_long", 0.25f, 0.4f, {kUpright, kLineLean, kLineSteep, kBack}},
                          Flag{"one_flag_wide", 0.4f, 0.3f, {kUpright, kLineLean}},
                          Flag{"one_upstroke", 0.3f, 0.85f, {kUpright, kLineLean, kLineSteep}}})
    {
        PenPath p;
        p.Start({-f.dx, kTop - f.dy}).LineTo({0, kTop}).LineTo({0, kBottom});
        c.Add(1, f.name, p, f.styles);

        if (f.dy > 0.5f || f.dx > 0.3f)
            continue; // with a base these read as a 2 or a 4
        PenPath b;
        b.Start({-f.dx, kTop - f.dy}).LineTo({0, kTop}).LineTo({0, kBottom});
        b.Start({-0.25f, kBottom}).LineTo({0.25f, kBottom});
        c.Add(1, std::string(f.name) + "_base_2s", b, {kLineLean});
    }
    // Flag, stem and base in one movement, the base drawn out to the left and back. Upright
    // or leaning back it is a 2 with a flat top, so it only comes leaning forward; and only
    // with a long flag (a short flag over a base took more 2s than it recognised 1s).
    {
        PenPath l;
        l.Start({-0.3f, kTop - 0.45f}).LineTo({0, kTop}).LineTo({0, kBottom}).LineTo({-0.25f, kBottom}).LineTo({0.25f, kBottom});
        c.Add(1, "one_flag_long_base", l, {kLineLean, kLineSteep});

        // A base as wide as the flag is long, drawn out to the left and back past the stem.
        PenPath w;
        w.Start({-0.3f, kTop - 0.45f}).LineTo({0, kTop}).LineTo({0, kBottom}).LineTo({-0.4f, kBottom}).LineTo({0.35f, kBottom});
        c.Add(1, "one_flag_wide_base", w, {kLineLean});
    }
    // A long flag, the stem and a foot drawn out to the right only.
    {
        PenPath p;
        p.Start({-0.3f, kTop - 0.45f}).LineTo({0, kTop}).LineTo({0, kBottom}).LineTo({0.3f, kBottom});
        c.Add(1, "one_flag_foot", p, {kUpright, kLineLean});


    }
    // The flag as its own stroke, then the stem.
    {
        PenPath p;
        p.Start({-0.2f, kTop - 0.2f}).LineTo({0, kTop});
        p.Start({0, kTop}).LineTo({0, kBottom});
        c.Add(1, "one_flag_2s", p, {kUpright});
    }
}

void AddTwos(DigitCatalogue& c)
{
    constexpr float kTwoBaseEnd = 0.5f; // the base runs out past the hook
    // A hook over the top, a diagonal neck to the baseline, a flat base.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.22f}, {0.32f, 0.28f}, 160.0f))
            .ArcTo({0, 0.22f}, {0.32f, 0.28f}, 160.0f, -30.0f)
            .LineTo({-0.35f, kBottom})
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two", p, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide});
    }
    // A curved neck (a swan's neck) into the base.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.3f, 0.25f}, 150.0f))
            .ArcTo({0, 0.25f}, {0.3f, 0.25f}, 150.0f, 0.0f)
            .CurveTo({0.3f, -0.05f}, {-0.2f, -0.3f}, {-0.35f, kBottom})
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_curved", p, {kUpright, kLean, kWide});
    }
    // A short hook: the neck leaves the hook at its right side and runs straight down-left.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.3f, 0.25f}, 160.0f))
            .ArcTo({0, 0.25f}, {0.3f, 0.25f}, 160.0f, 10.0f)
            .LineTo({-0.35f, kBottom})
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_short_hook", p, {kUpright, kLean, kWide});

        PenPath l;
        l.Start(PenPath::OnEllipse({0, 0.25f}, {0.3f, 0.25f}, 160.0f))
            .ArcTo({0, 0.25f}, {0.3f, 0.25f}, 160.0f, 10.0f)
            .LineTo({-0.3f, -0.4f})
            .ArcTo({-0.22f, -0.42f}, {0.1f, 0.08f}, 170.0f, 320.0f)
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_short_hook_loop", l, {kUpright, kLean, kWide});
    }
    // The base rising to the right at its end.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.3f, 0.25f}, 160.0f))
            .ArcTo({0, 0.25f}, {0.3f, 0.25f}, 160.0f, 10.0f)
            .LineTo({-0.3f, -0.4f})
            .ArcTo({-0.22f, -0.42f}, {0.1f, 0.08f}, 170.0f, 320.0f)
            .LineTo({0.25f, kBottom + 0.02f})
            .LineTo({kTwoBaseEnd, kBottom + 0.15f});
        c.Add(2, "two_rising_base", p, {kUpright, kLean, kWide});
    }
    // A small hook over a wide base, with a loop at the foot or a rising base.
    {
        const Vec2 hook{-0.08f, 0.3f};
        const Vec2 hookRadii{0.22f, 0.2f};
        PenPath l;
        l.Start(PenPath::OnEllipse(hook, hookRadii, 160.0f))
            .ArcTo(hook, hookRadii, 160.0f, 10.0f)
            .LineTo({-0.3f, -0.4f})
            .ArcTo({-0.22f, -0.42f}, {0.1f, 0.08f}, 170.0f, 320.0f)
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_small_hook_loop", l, {kUpright, kLean, kSteep, kWide});

        PenPath r;
        r.Start(PenPath::OnEllipse(hook, hookRadii, 160.0f))
            .ArcTo(hook, hookRadii, 160.0f, 10.0f)
            .LineTo({-0.35f, kBottom})
            .LineTo({0.25f, kBottom + 0.02f})
            .LineTo({kTwoBaseEnd, kBottom + 0.15f});
        c.Add(2, "two_small_hook_rising", r, {kWide});
    }
    // A big loop at the foot of the neck: down, round to the left, up and over, and out
    // along the base.
    {
        const Vec2 centre{-0.3f, -0.32f};
        const Vec2 radii{0.15f, 0.14f};
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.3f, 0.25f}, 160.0f))
            .ArcTo({0, 0.25f}, {0.3f, 0.25f}, 160.0f, 10.0f)
            .LineTo(PenPath::OnEllipse(centre, radii, 0.0f))
            .ArcTo(centre, radii, 0.0f, -420.0f)
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_big_loop", p, {kUpright, kSlight, kLean, kWide});
    }
    // A little loop where the neck meets the base.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.22f}, {0.32f, 0.28f}, 160.0f))
            .ArcTo({0, 0.22f}, {0.32f, 0.28f}, 160.0f, -30.0f)
            .LineTo({-0.3f, -0.4f})
            .ArcTo({-0.22f, -0.42f}, {0.1f, 0.08f}, 170.0f, 320.0f)
            .LineTo({kTwoBaseEnd, kBottom});
        c.Add(2, "two_loop", p, {kUpright, kLean, kWide});
    }
}

void AddThrees(DigitCatalogue& c)
{
    // Two bows to the right, meeting at a point or rounded in the middle.
    struct Three { const char* name; float middleX; float topSweepEnd; std::vector<WritingStyle> styles; };
    for (const Three& t : {Three{"three", -0.05f, -90.0f, kSlimStyles}, Three{"three_cusp", -0.12f, -110.0f, {kUpright, kNarrow}}})
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.28f, 0.25f}, 150.0f))
            .ArcTo({0, 0.25f}, {0.28f, 0.25f}, 150.0f, t.topSweepEnd)
            .LineTo({t.middleX, 0.0f})
            .ArcTo({0, -0.24f}, {0.32f, 0.26f}, 90.0f, -150.0f);
        c.Add(3, t.name, p, t.styles);
    }
    // A shallow lower bow: the top bow, then a long sweep down to the lower left.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse({0, 0.25f}, {0.28f, 0.25f}, 150.0f))
            .ArcTo({0, 0.25f}, {0.28f, 0.25f}, 150.0f, -90.0f)
            .CurveTo({0.3f, -0.05f}, {0.25f, -0.45f}, {-0.3f, kBottom});
        c.Add(3, "three_shallow", p, {kUpright, kSlight, kNarrow});
    }
    // A flat top: a bar, a diagonal to the middle, then the lower bow.
    {
        PenPath p;
        p.Start({-0.3f, kTop}).LineTo({0.3f, kTop}).LineTo({-0.05f, 0.02f}).ArcTo({0, -0.24f}, {0.32f, 0.26f}, 90.0f, -150.0f);
        c.Add(3, "three_flat", p, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide});
    }
}

void AddFours(DigitCatalogue& c)
{
    constexpr float kBar = -0.12f;   // height of the crossbar
    constexpr float kStemX = 0.12f;  // the stem sits right of centre
    // Open 4: an L (down and across), then the stem.
    {
        PenPath p;
        p.Start({-0.15f, kTop}).LineTo({-0.35f, kBar}).LineTo({0.35f, kBar});
        p.Start({kStemX, 0.25f}).LineTo({kStemX, kBottom});
        c.Add(4, "four_open_2s", p, kAllStyles);

        // A hand that lifts at every corner: the down-stroke, the crossbar, the stem.
        PenPath three;
        three.Start({-0.15f, kTop}).LineTo({-0.35f, kBar});
        three.Start({-0.35f, kBar}).LineTo({0.35f, kBar});
        three.Start({kStemX, 0.25f}).LineTo({kStemX, kBottom});
        c.Add(4, "four_3s", three, {kUpright, kLean});
    }
    // Open 4 whose stem is as tall as the down-stroke.
    {
        PenPath p;
        p.Start({-0.15f, kTop}).LineTo({-0.35f, kBar}).LineTo({0.35f, kBar});
        p.Start({kStemX + 0.05f, kTop}).LineTo({kStemX + 0.05f, kBottom});
        c.Add(4, "four_tall_2s", p, kAllStyles);
    }
    // The stem leaning more than the down-stroke, the crossbar rising to the right.
    {
        PenPath p;
        p.Start({-0.15f, kTop}).LineTo({-0.35f, kBar}).LineTo({0.35f, kBar + 0.1f});
        p.Start({kStemX + 0.08f, 0.3f}).LineTo({kStemX - 0.05f, kBottom});
        c.Add(4, "four_leaning_stem_2s", p, kAllStyles);
    }
    // The crossbar rising steeply, the stem slanting down to the left.
    {
        PenPath p;
        p.Start({-0.15f, kTop}).LineTo({-0.35f, kBar}).LineTo({0.35f, kBar + 0.25f});
        p.Start({kStemX + 0.08f, 0.3f}).LineTo({kStemX - 0.12f, kBottom});
        c.Add(4, "four_steep_bar_2s", p, {kUpright, kNarrow});
    }
    // Closed 4: the diagonal starts at the top of the stem.
    {
        PenPath p;
        p.Start({kStemX, kTop}).LineTo({-0.35f, kBar}).LineTo({0.35f, kBar});
        p.Start({kStemX, kTop}).LineTo({kStemX, kBottom});
        c.Add(4, "four_closed_2s", p, kAllStyles);
    }
    // A low crossbar (a short stem below it), open and closed.
    {
        constexpr float kLowBar = -0.3f;
        PenPath open;
        open.Start({-0.1f, kTop}).LineTo({-0.35f, kLowBar}).LineTo({0.35f, kLowBar});
        open.Start({kStemX, 0.2f}).LineTo({kStemX, kBottom});
        c.Add(4, "four_low_bar_2s", open, kAllStyles);

        PenPath closed;
        closed.Start({kStemX, kTop}).LineTo({-0.35f, kLowBar}).LineTo({0.35f, kLowBar});
        closed.Start({kStemX, kTop}).LineTo({kStemX, kBottom});
        c.Add(4, "four_closed_low_bar_2s", closed, {kUpright, kLean});
    }
    // Open 4 with an upright left side and a rounded corner.
    {
        PenPath p;
        p.Start({-0.25f, kTop}).LineTo({-0.28f, 0.0f}).CurveTo({-0.28f, -0.1f}, {-0.25f, kBar}, {-0.15f, kBar}).LineTo({0.35f, kBar});
        p.Start({kStemX, 0.15f}).LineTo({kStemX, kBottom});
        c.Add(4, "four_upright_2s", p, kSlimStyles);
    }
    // One stroke written fast: down the left side, a U-turn where the crossbar would be, a
    // short rise on the right and back down the stem.
    struct FastFour { const char* name; float rise; std::vector<WritingStyle> styles; };
    for (const FastFour& f : {FastFour{"four_turn", 0.08f, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide}}, FastFour{"four_turn_high", 0.25f, {kUpright, kLean, kWide}}})
    {
        PenPath p;
        p.Start({-0.22f, kTop})
            .LineTo({-0.25f, 0.0f})
            .CurveTo({-0.25f, -0.22f}, {kStemX, -0.22f}, {kStemX, kBar + 0.02f})
            .LineTo({kStemX, kBar + f.rise})
            .LineTo({kStemX, kBottom});
        c.Add(4, f.name, p, f.styles);
    }
    // The same with the turn low down, a short stem below it.
    {
        constexpr float kLowBar = -0.3f;
        PenPath p;
        p.Start({-0.2f, kTop})
            .LineTo({-0.25f, -0.1f})
            .CurveTo({-0.25f, kLowBar - 0.12f}, {kStemX, kLowBar - 0.12f}, {kStemX, kLowBar + 0.02f})
            .LineTo({kStemX, kLowBar + 0.25f})
            .LineTo({kStemX, kBottom});
        c.Add(4, "four_turn_low", p, {kUpright, kNarrow, kWide});
    }
    // One stroke, closed: the top of the stem, down-left, across to the stem, down.
    {
        PenPath p;
        p.Start({kStemX, kTop}).LineTo({-0.35f, kBar}).LineTo({kStemX + 0.2f, kBar}).LineTo({kStemX, kBar}).LineTo({kStemX, kBottom});
        c.Add(4, "four_closed", p, {kUpright, kWide});
    }
    // One stroke written fast with sharp corners: the slanting down-stroke, along the crossbar
    // past the stem, up the stem (a little or far) and back down it. (No authored styles: the
    // tuner picks them.)
    struct SharpFour { const char* name; float rise; };
    for (const SharpFour& f : {SharpFour{"four_sharp_turn", 0.15f}, SharpFour{"four_sharp_turn_high", 0.35f}})
    {
        PenPath p;
        p.Start({0.0f, kTop})
            .LineTo({-0.38f, kBar})
            .LineTo({kStemX + 0.08f, kBar})
            .LineTo({kStemX + 0.04f, kBar + f.rise})
            .LineTo({kStemX, kBottom});
        c.Add(4, f.name, p, {});
    }
}

void AddFives(DigitCatalogue& c)
{
    // A short stem down from the top left, then the belly: from the stem's foot over the top,
    // round the right and back to the lower left. The bar along the top is its own stroke
    // (written before or after the body), or the start of a one-stroke 5.
    struct Five
    {
        const char* name;
        float stemFoot;
        Vec2 centre;
        Vec2 radii;
        float startDeg;
        std::vector<WritingStyle> styles;
        bool oneStroke; // also written in one movement (a big or round belly then reads as a 9)
    };
    for (const Five& f : {Five{"five", -0.05f, {0.0f, -0.2f}, {0.28f, 0.3f}, 135.0f, kAllStyles, true},
                          Five{"five_big_belly", 0.07f, {0.0f, -0.125f}, {0.28f, 0.375f}, 135.0f, kAllStyles, false},
                          Five{"five_round", 0.1f, {0.03f, -0.17f}, {0.36f, 0.33f}, 160.0f, {kUpright, kNarrow}, false},
                          Five{"five_low_belly", -0.15f, {0.0f, -0.27f}, {0.28f, 0.23f}, 135.0f, kAllStyles, false}})
    {
        const Vec2 stemTop{-0.22f, kTop};
        const Vec2 foot = PenPath::OnEllipse(f.centre, f.radii, f.startDeg);
        PenPath two;
        two.Start(stemTop).LineTo({foot.x, f.stemFoot}).ArcTo(f.centre, f.radii, f.startDeg, -150.0f);
        two.Start(stemTop).LineTo({0.45f, kTop});
        c.Add(5, std::string(f.name) + "_2s", two, f.styles);
        if (f.oneStroke)
        {
            // Lifted at the corner too: stem, belly and bar as three strokes.
            PenPath three;
            three.Start(stemTop).LineTo({foot.x, f.stemFoot});
            three.Start({foot.x, f.stemFoot}).ArcTo(f.centre, f.radii, f.startDeg, -150.0f);
            three.Start(stemTop).LineTo({0.45f, kTop});
            c.Add(5, std::string(f.name) + "_3s", three, {kUpright, kLean});
        }
        if (!f.oneStroke)
            continue;

        PenPath one;
        one.Start({0.32f, kTop}).LineTo(stemTop).LineTo({foot.x, f.stemFoot}).ArcTo(f.centre, f.radii, f.startDeg, -150.0f);
        c.Add(5, f.name, one, kSlimStyles);

        // The belly's tail running on out to the left, past the stem.
        PenPath tail;
        tail.Start({0.32f, kTop}).LineTo(stemTop).LineTo({foot.x, f.stemFoot}).ArcTo(f.centre, f.radii, f.startDeg, -150.0f).LineTo({-0.45f, -0.38f});
        c.Add(5, std::string(f.name) + "_tail", tail, {kUpright, kLean});
    }
    // The bar added afterwards, rising to the right from a little below the top of the stem.
    {
        const Vec2 centre{0.0f, -0.2f};
        const Vec2 radii{0.28f, 0.3f};
        const Vec2 stemTop{-0.22f, kTop - 0.08f};
        const Vec2 foot = PenPath::OnEllipse(centre, radii, 135.0f);
        PenPath p;
        p.Start(stemTop).LineTo({foot.x, -0.05f}).ArcTo(centre, radii, 135.0f, -150.0f);
        p.Start({stemTop.x, stemTop.y - 0.1f}).LineTo({0.45f, kTop});
        c.Add(5, "five_rising_bar_2s", p, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide});

        // A long bar reaching far past the belly.
        PenPath l;
        l.Start(stemTop).LineTo({foot.x, -0.05f}).ArcTo(centre, radii, 135.0f, -150.0f);
        l.Start({stemTop.x, stemTop.y - 0.05f}).LineTo({0.7f, kTop});
        c.Add(5, "five_long_bar_2s", l, {kUpright, kSlight, kLean});

        // The belly's tail running on out to the left, past the stem.
        PenPath t;
        t.Start(stemTop).LineTo({foot.x, -0.05f}).ArcTo(centre, radii, 135.0f, -150.0f).LineTo({-0.45f, -0.38f});
        t.Start({stemTop.x, stemTop.y - 0.1f}).LineTo({0.45f, kTop});
        c.Add(5, "five_tail_2s", t, kSlimStyles);

        // The bar begun left of the stem, crossing its top.
        PenPath x;
        x.Start(stemTop).LineTo({foot.x, -0.05f}).ArcTo(centre, radii, 135.0f, -150.0f);
        x.Start({stemTop.x - 0.2f, stemTop.y - 0.02f}).LineTo({0.45f, kTop});
        c.Add(5, "five_crossing_bar_2s", x, kSlimStyles);
    }
}

void AddSixes(DigitCatalogue& c)
{
    // A curve down the left side into a loop at the bottom, closed across the stem or left open.
    struct Six { const char* name; float loop; float endDeg; std::vector<WritingStyle> styles; };
    for (const Six& s : {Six{"six", 0.28f, 540.0f, {kUpright, kNarrow}}, Six{"six_small_loop", 0.2f, 540.0f, {kUpright, kSlight, kLean, kSteep, kNarrow}},
                         Six{"six_open", 0.28f, 480.0f, kSlimStyles}})
    {
        const Vec2 centre{0.02f, kBottom + s.loop};
        const Vec2 radii{0.28f, s.loop};
        PenPath p;
        p.Start({0.22f, kTop}).CurveTo({-0.1f, 0.45f}, {-0.28f, 0.1f}, PenPath::OnEllipse(centre, radii, 180.0f));
        p.ArcTo(centre, radii, 180.0f, s.endDeg);
        c.Add(6, s.name, p, s.styles);
    }
}

void AddSevens(DigitCatalogue& c)
{
    const Vec2 barLeft{-0.32f, kTop};
    const Vec2 barRight{0.32f, kTop};
    const Vec2 foot{-0.05f, kBottom};
    {
        PenPath p;
        p.Start(barLeft).LineTo(barRight).LineTo(foot);
        c.Add(7, "seven", p, {kUpright});
    }
    // The bar begun with a small tick down at its left end.
    {
        PenPath p;
        p.Start({-0.32f, kTop - 0.12f}).LineTo(barLeft).LineTo(barRight).LineTo(foot);
        c.Add(7, "seven_tick", p, {kUpright, kWide});
    }
    // The crossbar as a second stroke through the middle of the stem.
    {
        PenPath p;
        p.Start(barLeft).LineTo(barRight).LineTo(foot);
        p.Start({-0.12f, -0.08f}).LineTo({0.3f, -0.05f});
        c.Add(7, "seven_crossbar_2s", p, kAllStyles);
    }
    // A steep stem, with the crossbar as a stroke.
    {
        PenPath p;
        p.Start(barLeft).LineTo(barRight).LineTo({0.12f, kBottom});
        p.Start({-0.1f, -0.1f}).LineTo({0.35f, -0.1f});
        c.Add(7, "seven_steep_crossbar_2s", p, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide});
    }
    // A long tick down at the left end of the bar, and a long crossbar as a stroke.
    {
        PenPath p;
        p.Start({-0.32f, kTop - 0.28f}).LineTo(barLeft).LineTo({0.2f, kTop}).LineTo({0.0f, kBottom});
        p.Start({-0.2f, 0.0f}).LineTo({0.45f, 0.0f});
        c.Add(7, "seven_tick_crossbar_2s", p, kSlimStyles);
    }
    // The bar and the stem as two strokes, without a crossbar.
    {
        PenPath p;
        p.Start(barLeft).LineTo(barRight);
        p.Start(barRight).LineTo(foot);
        c.Add(7, "seven_2s", p, {kUpright});

        PenPath three;
        three.Start(barLeft).LineTo(barRight);
        three.Start(barRight).LineTo(foot);
        three.Start({-0.12f, -0.08f}).LineTo({0.3f, -0.05f});
        c.Add(7, "seven_crossbar_3s", three, {kUpright, kLean});
    }
}

void AddEights(DigitCatalogue& c)
{
    const Vec2 topCentre{0.0f, 0.26f};
    const Vec2 topRadii{0.22f, 0.24f};
    const Vec2 lowCentre{0.0f, -0.23f};
    const Vec2 lowRadii{0.2f, 0.27f};
    // One stroke: from the upper right over the top loop, across the waist to the right,
    // round the bottom, and back across the waist to the start.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse(topCentre, topRadii, 30.0f))
            .ArcTo(topCentre, topRadii, 30.0f, 220.0f)
            .CurveTo({0.05f, 0.02f}, {0.27f, -0.05f}, PenPath::OnEllipse(lowCentre, lowRadii, 20.0f))
            .ArcTo(lowCentre, lowRadii, 20.0f, -200.0f)
            .CurveTo({-0.2f, 0.0f}, {0.15f, 0.08f}, PenPath::OnEllipse(topCentre, topRadii, -40.0f))
            .ArcTo(topCentre, topRadii, -40.0f, 40.0f);
        c.Add(8, "eight", p, kSlimStyles);
    }
    // Begun at the top and drawn the other way round (an S, then back up).
    {
        PenPath p;
        p.Start(PenPath::OnEllipse(topCentre, topRadii, 90.0f))
            .ArcTo(topCentre, topRadii, 90.0f, 210.0f)
            .CurveTo({-0.1f, 0.0f}, {0.27f, -0.05f}, PenPath::OnEllipse(lowCentre, lowRadii, 20.0f))
            .ArcTo(lowCentre, lowRadii, 20.0f, -200.0f)
            .CurveTo({-0.2f, 0.0f}, {0.2f, 0.05f}, PenPath::OnEllipse(topCentre, topRadii, -30.0f))
            .ArcTo(topCentre, topRadii, -30.0f, 95.0f);
        c.Add(8, "eight_top", p, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide});
    }
    // The same with the top loop set off to the right of the bottom one (not a lean: the
    // loops stay upright).
    {
        const Vec2 top{0.1f, 0.26f};
        const Vec2 low{-0.05f, -0.23f};
        PenPath p;
        p.Start(PenPath::OnEllipse(top, topRadii, 90.0f))
            .ArcTo(top, topRadii, 90.0f, 210.0f)
            .CurveTo({0.0f, 0.0f}, {0.22f, -0.05f}, PenPath::OnEllipse(low, lowRadii, 20.0f))
            .ArcTo(low, lowRadii, 20.0f, -200.0f)
            .CurveTo({-0.25f, 0.0f}, {0.3f, 0.05f}, PenPath::OnEllipse(top, topRadii, -30.0f))
            .ArcTo(top, topRadii, -30.0f, 95.0f);
        c.Add(8, "eight_top_offset", p, {kUpright, kSlight, kNarrow});
    }
    // Begun at the lower left: round the bottom loop, up across the waist, round the top
    // loop and back down across the waist.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse(lowCentre, lowRadii, -150.0f))
            .ArcTo(lowCentre, lowRadii, -150.0f, -200.0f)
            .CurveTo({-0.2f, 0.0f}, {0.15f, 0.08f}, PenPath::OnEllipse(topCentre, topRadii, -40.0f))
            .ArcTo(topCentre, topRadii, -40.0f, 220.0f)
            .CurveTo({0.05f, 0.02f}, {0.27f, -0.05f}, PenPath::OnEllipse(lowCentre, lowRadii, 20.0f))
            .ArcTo(lowCentre, lowRadii, 20.0f, -140.0f);
        c.Add(8, "eight_bottom", p, {kUpright});
    }
    // Begun at the waist: round the top loop, then through the waist round the bottom loop
    // the other way; up to the right first, or up to the left (the mirror image).
    for (float side : {1.0f, -1.0f})
    {
        PenPath p;
        p.Start(PenPath::OnEllipse(topCentre, topRadii, -90.0f))
            .ArcTo(topCentre, topRadii, -90.0f, -90.0f + side * 360.0f)
            .ArcTo(lowCentre, lowRadii, 90.0f, 90.0f - side * 360.0f);
        c.Add(8, side > 0 ? "eight_waist" : "eight_waist_left", p, kSlimStyles);
    }
    // Begun at the waist, up to the left, with a small top loop over a larger bottom one.
    {
        const Vec2 smallTop{0.0f, 0.3f};
        const Vec2 smallTopRadii{0.2f, 0.2f};
        const Vec2 bigLow{0.0f, -0.2f};
        const Vec2 bigLowRadii{0.24f, 0.3f};
        PenPath p;
        p.Start(PenPath::OnEllipse(smallTop, smallTopRadii, -90.0f))
            .ArcTo(smallTop, smallTopRadii, -90.0f, -450.0f)
            .ArcTo(bigLow, bigLowRadii, 90.0f, 450.0f);
        c.Add(8, "eight_waist_left_small_top", p, kSlimStyles);
    }
    // Two stacked loops, each begun at its top.
    {
        PenPath p;
        p.Start(PenPath::OnEllipse(topCentre, topRadii, 90.0f)).ArcTo(topCentre, topRadii, 90.0f, 450.0f);
        p.Start(PenPath::OnEllipse(lowCentre, lowRadii, 90.0f)).ArcTo(lowCentre, lowRadii, 90.0f, 450.0f);
        c.Add(8, "eight_loops_2s", p, {kUpright});
    }
}

void AddNines(DigitCatalogue& c)
{
    // The loop drawn counter-clockwise from its right side, then the stem: straight down,
    // slanting down to the left, or curling left at the foot. Small loops over long stems
    // and loops reaching half-way down are both common.
    enum class Stem { Straight, Slant, Curl };
    struct Nine { const char* name; float loopHeight; Stem stem; float foot; std::vector<WritingStyle> styles; };
    for (const Nine& n : {Nine{"nine", 0.26f, Stem::Straight, 0.0f, {kUpright}},
                          Nine{"nine_small", 0.2f, Stem::Straight, 0.0f, {kNarrow}},
                          Nine{"nine_far_slant", 0.17f, Stem::Slant, 0.6f, {kLean, kNarrow}},
                          Nine{"nine_small_curl", 0.2f, Stem::Curl, 0.22f, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide}},
                          Nine{"nine_hook", 0.22f, Stem::Curl, 0.4f, kSlimStyles}})
    {
        const Vec2 centre{0.0f, kTop - n.loopHeight};
        const Vec2 radii{0.26f, n.loopHeight};
        const Vec2 stemTop = PenPath::OnEllipse(centre, radii, 0.0f);
        PenPath p;
        p.Start(PenPath::OnEllipse(centre, radii, 20.0f)).ArcTo(centre, radii, 20.0f, 360.0f);
        switch (n.stem)
        {
        case Stem::Straight:
            p.LineTo({stemTop.x, kBottom});
            break;
        case Stem::Slant:
            p.CurveTo({stemTop.x, centre.y - 0.3f}, {stemTop.x - 0.5f * n.foot, -0.3f}, {stemTop.x - n.foot, kBottom});
            break;
        case Stem::Curl:
            // The foot curls back left; a long hook ends higher up.
            p.LineTo({stemTop.x, -0.2f}).CurveTo({stemTop.x, -0.45f}, {0.05f, kBottom}, {stemTop.x - n.foot - 0.22f, -0.42f + (n.foot - 0.22f)});
            break;
        }
        c.Add(9, n.name, p, n.styles);
    }
    // Begun at the top: round the whole loop counter-clockwise, back down its right side and
    // on down the stem.
    struct TopNine { const char* name; float loopHeight; float foot; std::vector<WritingStyle> styles; };
    for (const TopNine& n : {TopNine{"nine_top_slant", 0.22f, 0.3f, {kUpright, kNarrow}}, TopNine{"nine_top_small", 0.17f, 0.3f, {kUpright}}})
    {
        const Vec2 centre{0.0f, kTop - n.loopHeight};
        const Vec2 radii{0.26f, n.loopHeight};
        const Vec2 stemTop = PenPath::OnEllipse(centre, radii, 0.0f);
        PenPath p;
        p.Start(PenPath::OnEllipse(centre, radii, 90.0f)).ArcTo(centre, radii, 90.0f, 450.0f).ArcTo(centre, radii, 450.0f, 360.0f);
        p.CurveTo({stemTop.x, centre.y - 0.3f}, {stemTop.x - 0.5f * n.foot, -0.3f}, {stemTop.x - n.foot, kBottom});
        c.Add(9, n.name, p, n.styles);
    }
    // The loop drawn clockwise from where the stem leaves it: along the bottom, up the left
    // side, over the top and down the stem.
    struct ClockwiseNine { const char* name; float loopHeight; float foot; std::vector<WritingStyle> styles; };
    for (const ClockwiseNine& n : {ClockwiseNine{"nine_clockwise", 0.24f, 0.0f, {kNarrow}},
                                   ClockwiseNine{"nine_clockwise_slant", 0.2f, 0.35f, {kUpright, kSlight, kLean, kSteep, kNarrow, kWide}}})
    {
        const Vec2 centre{0.0f, kTop - n.loopHeight};
        const Vec2 radii{0.26f, n.loopHeight};
        const Vec2 stemTop = PenPath::OnEllipse(centre, radii, 0.0f);
        PenPath p;
        p.Start(PenPath::OnEllipse(centre, radii, -20.0f)).ArcTo(centre, radii, -20.0f, -360.0f);
        p.CurveTo({stemTop.x, centre.y - 0.3f}, {stemTop.x - 0.5f * n.foot, -0.3f}, {stemTop.x - n.foot, kBottom});
        c.Add(9, n.name, p, n.styles);
    }
    // The stem ending in a J: down, round at the foot and out along the baseline to the left,
    // in one stroke (the loop begun at its right side or at its top) or with the stem as a
    // second stroke. (No authored styles: the tuner picks them.)
    {
        const Vec2 centre{0.0f, 0.27f};
        const Vec2 radii{0.26f, 0.23f};
        const Vec2 stemTop = PenPath::OnEllipse(centre, radii, 0.0f);
        auto jStem = [&](PenPath& p) {
            p.LineTo({stemTop.x, -0.25f}).CurveTo({stemTop.x, -0.45f}, {stemTop.x - 0.1f, kBottom}, {stemTop.x - 0.25f, kBottom}).LineTo({-0.4f, kBottom + 0.03f});
        };
        PenPath one;
        one.Start(PenPath::OnEllipse(centre, radii, 20.0f)).ArcTo(centre, radii, 20.0f, 360.0f);
        jStem(one);
        c.Add(9, "nine_j", one, {});

        PenPath top;
        top.Start(PenPath::OnEllipse(centre, radii, 90.0f)).ArcTo(centre, radii, 90.0f, 360.0f);
        jStem(top);
        c.Add(9, "nine_top_j", top, {});

        PenPath two;
        two.Start(PenPath::OnEllipse(centre, radii, 30.0f)).ArcTo(centre, radii, 30.0f, 380.0f);
        two.Start(stemTop);
        jStem(two);
        c.Add(9, "nine_j_2s", two, {});
    }
    // No open one-stroke 9: a loop left open where the stem starts is the fast one-stroke 4
    // (down, a turn, up and down the stem), and as a template it read 4s as 9s.
    // Two strokes: the loop, then the stem from its right side. (Narrow, or with a stem
    // sweeping left, it reads as a two-stroke 4.)
    {
        const Vec2 centre{0.0f, 0.26f};
        const Vec2 radii{0.26f, 0.24f};
        const Vec2 stemTop = PenPath::OnEllipse(centre, radii, 0.0f);
        PenPath p;
        p.Start(PenPath::OnEllipse(centre, radii, 30.0f)).ArcTo(centre, radii, 30.0f, 380.0f);
        p.Start(stemTop).LineTo({stemTop.x, kBottom});
        c.Add(9, "nine_2s", p, {kUpright});

        // The loop begun and closed at its top, the stem sweeping down to the lower left.
        PenPath s;
        s.Start(PenPath::OnEllipse(centre, radii, 90.0f)).ArcTo(centre, radii, 90.0f, 450.0f);
        s.Start(stemTop).CurveTo({stemTop.x, -0.1f}, {stemTop.x - 0.2f, -0.4f}, {-0.15f, kBottom});
        c.Add(9, "nine_sweep_2s", s, {kUpright});

    }
    // Begun at the left of the loop: round the loop, back to its lower left, along its
    // bottom to the right and down the stem. (Narrow, it is a 1 with a looped flag.)
    {
        const Vec2 centre{0.0f, 0.28f};
        const Vec2 radii{0.26f, 0.22f};
        PenPath p;
        p.Start(PenPath::OnEllipse(centre, radii, 200.0f))
            .ArcTo(centre, radii, 200.0f, 560.0f)
            .LineTo(PenPath::OnEllipse(centre, radii, -30.0f))
            .CurveTo({0.24f, -0.1f}, {0.15f, -0.3f}, {0.0f, kBottom});
        c.Add(9, "nine_left", p, {kUpright, kLean, kSteep});

        // Begun at the upper left, once round and on round the bottom into the stem.
        PenPath u;
        u.Start(PenPath::OnEllipse(centre, radii, 140.0f))
            .ArcTo(centre, radii, 140.0f, 690.0f)
            .CurveTo({0.24f, -0.1f}, {0.15f, -0.3f}, {0.0f, kBottom});
        c.Add(9, "nine_upper_left", u, {kUpright, kLean});
    }
}

} // namespace

DigitCatalogue BuildDigitCatalogue(const StyleChooser& chooser)
{
    DigitCatalogue c(chooser);
    AddZeros(c);
    AddOnes(c);
    AddTwos(c);
    AddThrees(c);
    AddFours(c);
    AddFives(c);
    AddSixes(c);
    AddSevens(c);
    AddEights(c);
    AddNines(c);
    return c;
}

} // namespace DigitTemplates
