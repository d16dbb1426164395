// Cost of one cast: the drawn glyph matched against a set of templates with
// every matching method, as a drawing field does it inside one frame: random
// curves, and drawings shaped like the game's digit templates against those.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "recognition/assets/DrawInputSettings.h"
#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/GlyphNumberExtension.h"

namespace
{

using namespace Scrivio::InkMatch;

/// Points a generated curve is drawn with before the glyph resamples it.
constexpr int kCurvePoints = 64;
/// The field's default spacing of samples, in normalised glyph units.
constexpr float kSampleDistance = 0.05f;

struct MethodCase
{
    const char* name;
    Matching_Method method;
    Series_Generator generator;
};

const MethodCase kMethods[] = {
    {"sqr-distance", Matching_Method::SqrDistanceMatchingMethod, Series_Generator::None},
    {"sqr-memory", Matching_Method::SqrMemoryMatchingMethod, Series_Generator::None},
    {"dtw", Matching_Method::SqrDistanceDTWMatchingMethod, Series_Generator::None},
    {"dtw-memory", Matching_Method::SqrDTWMatchingMemoryCostMethod, Series_Generator::None},
    {"legendre", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSeries},
    {"legendre-sobolev", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSobolevSeries},
    {"sqr-margin", Matching_Method::SqrDistanceMarginMatchingMethod, Series_Generator::None},
};

/// A smooth stroke: a cubic Bézier curve through four random control points.
StrokePtr RandomCurve(std::mt19937& rng)
{
    std::uniform_real_distribution<float> coord(-0.5f, 0.5f);
    Vec2 c[4];
    for (Vec2& p : c)
        p = {coord(rng), coord(rng)};
    std::vector<Vec2> points;
    for (int i = 0; i < kCurvePoints; ++i)
    {
        float t = static_cast<float>(i) / (kCurvePoints - 1), u = 1.0f - t;
        points.push_back(c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t));
    }
    return std::make_shared<Stroke>(std::move(points));
}

/// A glyph of `strokes` random curves, normalised and resampled like a cast glyph.
GlyphPtr RandomGlyph(std::mt19937& rng, int strokes)
{
    StrokeArray array;
    for (int s = 0; s < strokes; ++s)
        array.push_back(RandomCurve(rng));
    return Glyph::CreateGlyph(array, kSampleDistance);
}

/// `templates` number glyphs of `strokes` random curves each.
GlyphArray RandomSet(std::mt19937& rng, int templates, int strokes)
{
    GlyphArray slots;
    for (int i = 0; i < templates; ++i)
    {
        GlyphPtr g = RandomGlyph(rng, strokes);
        slots.push_back(std::make_shared<GlyphNumberExtension>(g->strokes, "t" + std::to_string(i), i % 10));
    }
    return slots;
}

/// Times casting `drawn` against `slots` with the method; returns the best slot of the last
/// cast (negative when nothing matched, which marks the run as failed).
int TimeCasts(benchmark::State& state, const GlyphArray& slots, const GlyphPtr& drawn, MethodCase method)
{
    GlyphDrawCore field;
    field.targetGlyphSet = std::make_shared<GlyphSet>(slots, "bench");
    field.sampleDistance = kSampleDistance;
    field.matchingMethod = method.method;
    field.generator = method.generator;
    field.Start();
    int bestIndex = -2;
    field.OnGlyphCast.AddListener([&](int index, GlyphMatchPtr) { bestIndex = index; });

    for (auto _ : state)
    {
        benchmark::DoNotOptimize(field.Cast(drawn));
        benchmark::DoNotOptimize(bestIndex);
        benchmark::DoNotOptimize(field.currentMatch);
    }
    if (bestIndex < 0)
        state.SkipWithError("the cast matched no template");
    return bestIndex;
}

void BM_Cast(benchmark::State& state, MethodCase method)
{
    const int templates = static_cast<int>(state.range(0));
    const int strokes = static_cast<int>(state.range(1));
    std::mt19937 rng(20261223u + static_cast<unsigned>(templates * 10 + strokes));

    const GlyphArray slots = RandomSet(rng, templates, strokes);
    GlyphPtr drawn = RandomGlyph(rng, strokes);

    double points = 0.0;
    for (const GlyphPtr& g : slots)
        for (const StrokePtr& s : *g)
            points += s->Length();

    TimeCasts(state, slots, drawn, method);
    state.counters["templates"] = templates;
    state.counters["strokes"] = strokes;
    state.counters["points/stroke"] = points / (templates * strokes);
}

/// A glyph like `model`: every control point of its curves moved by up to `jitter`. Stands
/// for a drawing that resembles one template, as real writing does.
GlyphPtr NearGlyph(std::mt19937& rng, const Glyph& model, float jitter)
{
    std::uniform_real_distribution<float> offset(-jitter, jitter);
    StrokeArray array;
    for (const StrokePtr& s : model)
    {
        std::vector<Vec2> points = s->points;
        for (Vec2& p : points)
            p += Vec2{offset(rng), offset(rng)};
        array.push_back(std::make_shared<Stroke>(std::move(points)));
    }
    return Glyph::CreateGlyph(array, kSampleDistance);
}

/// As BM_Cast, but the drawing is a slightly moved copy of one template (the middle one), so
/// one template is clearly closest, as in a real cast.
void BM_CastNear(benchmark::State& state, MethodCase method)
{
    const int templates = static_cast<int>(state.range(0));
    const int strokes = static_cast<int>(state.range(1));
    std::mt19937 rng(20261224u + static_cast<unsigned>(templates * 10 + strokes));

    const GlyphArray slots = RandomSet(rng, templates, strokes);
    GlyphPtr drawn = NearGlyph(rng, *slots[static_cast<std::size_t>(templates / 2)], 0.02f);

    const int bestIndex = TimeCasts(state, slots, drawn, method);
    state.counters["templates"] = templates;
    state.counters["strokes"] = strokes;
    state.counters["best"] = bestIndex;
}

/// Drawings made from the game's digit templates (every kDrawingStride-th one): each stroke
/// slanted, stretched and shaken a little, as a child's hand varies a shape, then normalised
/// and resampled like a cast glyph.
constexpr int kDrawingStride = 5;
constexpr float kMostSlant = 0.25f;   // x offset per unit of height
constexpr float kMostStretch = 0.15f; // relative change of the height
constexpr float kShake = 0.012f;      // largest offset of one point, glyph units

std::vector<GlyphPtr> DigitDrawings(const GlyphSet& set, float sampleDistance)
{
    std::mt19937 rng(20261225u);
    std::uniform_real_distribution<float> slant(-kMostSlant, kMostSlant);
    std::uniform_real_distribution<float> stretch(1.0f - kMostStretch, 1.0f + kMostStretch);
    std::uniform_real_distribution<float> shake(-kShake, kShake);
    std::vector<GlyphPtr> drawings;
    for (int k = 0; k < set.Length(); k += kDrawingStride)
    {
        if (!set[k])
            continue;
        const float s = slant(rng), h = stretch(rng);
        StrokeArray array;
        for (const StrokePtr& stroke : *set[k])
        {
            std::vector<Vec2> points;
            for (Vec2 p : *stroke)
                points.push_back(Vec2{p.x + s * p.y + shake(rng), p.y * h + shake(rng)});
            array.push_back(std::make_shared<Stroke>(std::move(points)));
        }
        drawings.push_back(Glyph::CreateGlyph(array, sampleDistance));
    }
    return drawings;
}

/// A field with the game's digit settings and templates (content/recognition/digit-field.json),
/// the method replaced by `method`; nullptr, with the run marked failed, when they cannot be read.
std::unique_ptr<GlyphDrawCore> DigitField(benchmark::State& state, MethodCase method)
{
    const auto settings = LoadDrawInputSettings(INKFISH_CONTENT_DIR "/recognition/digit-field.json");
    if (!settings)
    {
        state.SkipWithError(settings.Error().c_str());
        return nullptr;
    }
    const auto set = settings.Value().LoadGlyphSetAsset();
    if (!set || !set.Value())
    {
        state.SkipWithError("the digit field's glyph set could not be loaded");
        return nullptr;
    }
    auto field = std::make_unique<GlyphDrawCore>();
    settings.Value().ApplyTo(*field);
    field->targetGlyphSet = set.Value();
    field->matchingMethod = method.method;
    field->generator = method.generator;
    field->Start();
    return field;
}

/// A cast of a digit field with the game's settings and templates; the drawings take turns.
void BM_CastDigitField(benchmark::State& state, MethodCase method)
{
    const std::unique_ptr<GlyphDrawCore> field = DigitField(state, method);
    if (!field)
        return;
    const std::vector<GlyphPtr> drawings = DigitDrawings(*field->targetGlyphSet, field->sampleDistance);
    int matched = 0;
    field->OnGlyphCast.AddListener([&](int index, GlyphMatchPtr) { matched += index >= 0; });

    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(field->Cast(drawings[next]));
        benchmark::DoNotOptimize(field->currentMatch);
        next = next + 1 == drawings.size() ? 0 : next + 1;
    }
    if (matched == 0)
        state.SkipWithError("the casts matched no template");
    state.counters["templates"] = field->targetGlyphSet->Length();
    state.counters["drawings"] = static_cast<double>(drawings.size());
}

/// A scribble in a digit field: one stroke through `points` random points of the glyph square
/// (1,900 of them make a stroke of about 1,000 glyph units, the longest drawing the tools
/// accept; 20 make one just short enough to be matched).
void BM_CastScribble(benchmark::State& state, MethodCase method)
{
    const std::unique_ptr<GlyphDrawCore> field = DigitField(state, method);
    if (!field)
        return;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-0.5f, 0.5f);
    std::vector<Vec2> points;
    for (int64_t i = 0; i < state.range(0); ++i)
        points.push_back({coord(rng), coord(rng)});
    const GlyphPtr scribble = Glyph::CreateGlyph({std::make_shared<Stroke>(points)}, field->sampleDistance);
    int matched = 0;
    field->OnGlyphCast.AddListener([&](int index, GlyphMatchPtr) { matched = index >= 0; });
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(field->Cast(scribble));
        benchmark::DoNotOptimize(field->currentMatch);
    }
    state.counters["points"] = scribble->Length() ? (*scribble)[0]->Length() : 0;
    state.counters["matched"] = matched;
}

int RegisterAll()
{
    for (const MethodCase& method : kMethods)
        for (int templates : {10, 50, 200})
            for (int strokes : {1, 2})
                benchmark::RegisterBenchmark(("Cast/" + std::string(method.name)).c_str(), BM_Cast, method)
                    ->Args({templates, strokes})
                    ->ArgNames({"templates", "strokes"})
                    ->Unit(benchmark::kMicrosecond);
    for (const MethodCase& method : kMethods)
        for (int strokes : {1, 2})
            benchmark::RegisterBenchmark(("CastNear/" + std::string(method.name)).c_str(), BM_CastNear, method)
                ->Args({200, strokes})
                ->ArgNames({"templates", "strokes"})
                ->Unit(benchmark::kMicrosecond);
    for (const MethodCase& method : kMethods)
        benchmark::RegisterBenchmark(("CastDigitField/" + std::string(method.name)).c_str(), BM_CastDigitField, method)
            ->Unit(benchmark::kMicrosecond);
    for (const MethodCase& method : kMethods)
        benchmark::RegisterBenchmark(("CastScribble/" + std::string(method.name)).c_str(), BM_CastScribble, method)
            ->Arg(20)
            ->Arg(1900)
            ->ArgName("points")
            ->Unit(benchmark::kMicrosecond);
    return 0;
}

const int kRegistered = RegisterAll();

} // namespace

BENCHMARK_MAIN();
