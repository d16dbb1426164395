// The ink drawers and the sample listener: what each stroke graphic shows, the morph frames and
// its mapping onto the drawing, the fades, the brush copies, and unsubscribing.

#include "recognition/components/GlyphDrawer.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/SampleListener.h"

#include "platform/engine/Scene.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphMatch.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Scrivio::InkMatch;

namespace
{

StrokePtr MakeStroke(std::vector<Vec2> points) { return std::make_shared<Stroke>(std::move(points)); }

/// A match of one two-point source stroke onto one two-point target stroke.
GlyphMatchPtr MakeMatch(std::vector<Vec2> source, std::vector<Vec2> target, float cost, float threshold)
{
    auto src = std::make_shared<Glyph>(StrokeArray{MakeStroke(std::move(source))}, "drawn");
    auto tgt = std::make_shared<Glyph>(StrokeArray{MakeStroke(std::move(target))}, "template");
    std::vector<GlyphMatch::StrokeMatch> pairs;
    // The equal index lists pair point 0 with point 0 and point 1 with point 1, so both strokes
    // must have at least two points.
    pairs.emplace_back(cost, 1.0f, src->strokes[0], tgt->strokes[0], std::vector<int>{0, 1}, std::vector<int>{0, 1});
    return std::make_shared<GlyphMatch>(src, tgt, std::move(pairs), cost, threshold);
}

// A horizontal line matched to a vertical one. The default cost 0.01 lies below the threshold
// 0.09, so the drawer treats it as a success.
GlyphMatchPtr SimpleMatch(float cost = 0.01f, float threshold = 0.09f)
{
    return MakeMatch({{-0.5f, 0.0f}, {0.5f, 0.0f}}, {{0.0f, -0.5f}, {0.0f, 0.5f}}, cost, threshold);
}

// A graphic without strokes counts as not showing the glyph; the null check has to come before the
// comparison that dereferences it.
bool Shows(const StrokeGraphic& graphic, const Glyph& glyph)
{
    return graphic.Strokes() && *graphic.Strokes() == glyph.strokes;
}

/// A field with its input and four stroke graphics as children.
struct FieldObjects
{
    GlyphDrawInput* input = nullptr;
    StrokeGraphic* target = nullptr;
    StrokeGraphic* casted = nullptr;
    StrokeGraphic* current = nullptr;
    StrokeGraphic* stroke = nullptr;
    GameObject* object = nullptr;

    // Fills the pointers, which are null until then, so it has to run before a drawer is wired to
    // them.
    void Build(Scene& scene)
    {
        object = scene.CreateGameObject("Field");
        input = object->AddComponent<GlyphDrawInput>();
        target = object->CreateChild("Target")->AddComponent<CapStretchStrokeGraphic>();
        casted = object->CreateChild("Casted")->AddComponent<CapStretchStrokeGraphic>();
        current = object->CreateChild("Current")->AddComponent<CapStretchStrokeGraphic>();
        stroke = object->CreateChild("Stroke")->AddComponent<CapStretchStrokeGraphic>();
    }
};

// Wires a SampleGlyphDrawer to the input and three graphics inside Load, before the first frame,
// because the drawer subscribes in Start. Tests then raise the input's events by hand instead of
// drawing, and step time to watch the result.
class SampleGlyphDrawerTest : public HeadlessSceneTest
{
protected:
    FieldObjects field;
    SampleGlyphDrawer* drawer = nullptr;
    // The brush that the panelBrush callback hands out. The callback returns this member's
    // address, so a test changes the active brush by assigning here.
    Material brush{"Blue brush", Texture{5, 64, 64}};

    void SetUp() override
    {
        Load([this](Scene& s) {
            field.Build(s);
            drawer = field.object->AddComponent<SampleGlyphDrawer>();
            drawer->glyphInput = field.input;
            drawer->targetGlyphGraphic = field.target;
            drawer->currentGlyphGraphic = field.current;
            drawer->currentStrokeGraphic = field.stroke;
            // With a linear curve the morph's progress equals its input, so the first frame lies
            // exactly on the ink.
            drawer->morph = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            drawer->panelBrush = [this]() -> const Material* { return &brush; };
        });
        StepFrames(1); // Start: the drawer subscribes
    }

    /// Steps frames until `done` or `limit` frames; returns how often `graphic` was given new
    /// strokes (rebuilding it after each), not counting the frame where `done` turned true.
    int CountShownFrames(StrokeGraphic& graphic, const std::function<bool()>& done, int limit = 400)
    {
        int shown = 0;
        for (int frame = 0; frame < limit; ++frame)
        {
            // The dirty flag marks newly assigned strokes and stays set until Rebuild, so
            // rebuilding here lets the next assignment be told apart. The done callback is looked
            // at on dirty frames alone, so a template assigned without dirtying the graphic would
            // go unnoticed.
            if (graphic.verticesDirty())
            {
                if (done())
                    return shown;
                ++shown;
                graphic.Rebuild();
            }
            StepFrames(1);
        }
        ADD_FAILURE() << "the morph did not end";
        return shown;
    }
};

} // namespace

TEST_F(SampleGlyphDrawerTest, MorphShowsTwentyFramesThenTheTemplateThenFadesWhite)
{
    const StrokeArray ink{MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})};
    field.input->OnStrokeDraw().Invoke(&ink);
    ASSERT_FALSE(field.current->IsClear());
    // Clears any dirty flag left from setup, so the count starts with the morph's first frame.
    field.target->Rebuild();

    const GlyphMatchPtr match = SimpleMatch();
    field.input->OnGlyphCast().Invoke(0, match);
    EXPECT_TRUE(field.current->IsClear()) << "the pending ink gives way to the morph";
    EXPECT_EQ(CountShownFrames(*field.target, [&] { return Shows(*field.target, *match->target); }), 20);

    // Then the template fades toward transparent white and disappears.
    StepSeconds(0.25f);
    EXPECT_TRUE(field.target->isCrossFading());
    EXPECT_LT(field.target->GetTint().a, 0.9f);
    EXPECT_FLOAT_EQ(field.target->GetTint().g, 1.0f);
    // By 0.85 s after the template appeared the fade is over; the tint must be white again, as the
    // graphic is reused for the next cast.
    StepSeconds(0.6f);
    EXPECT_TRUE(field.target->IsClear());
    EXPECT_EQ(field.target->GetTint(), Color::white());
}

TEST_F(SampleGlyphDrawerTest, MorphStartsOnTheInkAndEndsOnTheTemplate)
{
    // A drawing 0.4 wide and 0.2 high centred at (0.1, 0) ...
    const StrokeArray ink{MakeStroke({{-0.1f, -0.1f}, {0.3f, 0.1f}})};
    field.input->OnStrokeDraw().Invoke(&ink);
    EXPECT_NEAR(drawer->drawingBounds.width, 0.4f, 1e-6f);
    EXPECT_NEAR(drawer->drawingBounds.height, 0.2f, 1e-6f);
    // ... whose normalised form is matched: the first frame scales it by 0.4 and moves it by (0.1, 0).
    const GlyphMatchPtr match = MakeMatch({{-0.5f, -0.25f}, {0.5f, 0.25f}}, {{-0.5f, 0.5f}, {0.5f, -0.5f}}, 0.0f, 0.09f);
    field.input->OnGlyphCast().Invoke(0, match);
    ASSERT_NE(field.target->Strokes(), nullptr);
    // Source point (-0.5, -0.25) gives x = -0.5 * 0.4 + 0.1 = -0.1 and y = -0.25 * 0.4 + 0 = -0.1.
    // Both axes use the larger side, 0.4; scaling y by the height 0.2 would give -0.05 and distort
    // the shape.
    const Stroke& first = *(*field.target->Strokes())[0];
    ASSERT_EQ(first.Length(), 2);
    EXPECT_NEAR(first[0].x, -0.1f, 1e-5f);
    EXPECT_NEAR(first[0].y, -0.1f, 1e-5f);
    EXPECT_NEAR(first[1].x, 0.3f, 1e-5f);
    EXPECT_NEAR(first[1].y, 0.1f, 1e-5f);

    StepSeconds(1.05f);
    EXPECT_TRUE(Shows(*field.target, *match->target));
}

TEST_F(SampleGlyphDrawerTest, VerdictsOfTheDrawer)
{
    struct Case
    {
        const char* name;
        GlyphMatchPtr match;
        bool morphs;
    };
    // The drawer's verdict is cost < threshold: 0.05 against 0.09 morphs, 0.09 against 0.09 does
    // not. A null match goes with index -1.
    const Case cases[] = {
        {"below the threshold", SimpleMatch(0.05f, 0.09f), true},
        // Equal counts as failed here, although the number recogniser accepts it.
        {"equal to the threshold", SimpleMatch(0.09f, 0.09f), false},
        {"above the threshold", SimpleMatch(0.2f, 0.09f), false},
        {"no match", nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const StrokeArray ink{MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})};
        field.target->SetStrokes(&ink); // left over from an earlier cast
        field.input->OnStrokeDraw().Invoke(&ink);
        field.input->OnGlyphCast().Invoke(c.match ? 0 : -1, c.match);
        StepSeconds(0.25f);
        if (c.morphs)
        {
            EXPECT_TRUE(field.current->IsClear());
            EXPECT_FALSE(field.target->IsClear());
            EXPECT_FALSE(field.current->isCrossFading());
        }
        else
        {
            // A failed cast removes the earlier template, which would otherwise stay beside the
            // fading ink as if it had matched.
            EXPECT_TRUE(field.target->IsClear());
            ASSERT_FALSE(field.current->IsClear()) << "the ink stays while it fades";
            const Color tint = field.current->GetTint();
            EXPECT_FLOAT_EQ(tint.r, 1.0f);
            EXPECT_LT(tint.g, 0.9f) << "toward red";
            EXPECT_LT(tint.a, 0.9f);
            StepSeconds(0.55f);
            EXPECT_TRUE(field.current->IsClear());
            // The tint is put back once the ink is gone; otherwise the next drawing would begin
            // reddish and transparent.
            EXPECT_EQ(field.current->GetTint(), Color::white());
        }
        StepSeconds(3.0f); // let every routine end before the next row
    }
}

TEST_F(SampleGlyphDrawerTest, StrokeDisplaysFollowTheInput)
{
    const std::vector<Vec2> points = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.12f, 0.03f}};
    field.input->OnPointDraw().Invoke(&points);
    ASSERT_NE(field.stroke->Strokes(), nullptr);
    ASSERT_EQ(field.stroke->Strokes()->size(), 1u);
    EXPECT_EQ((*field.stroke->Strokes())[0]->points, points);

    // Each stroke supplies two of the four edges: the first the left -0.2 and the top 0.3, the
    // second the right 0.4 and the bottom -0.2. Bounds taken from the last stroke alone would
    // fail.
    const StrokeArray strokes{MakeStroke({{-0.2f, -0.1f}, {0.0f, 0.3f}}), MakeStroke({{0.1f, 0.0f}, {0.4f, -0.2f}})};
    field.input->OnStrokeDraw().Invoke(&strokes);
    EXPECT_TRUE(field.stroke->IsClear());
    ASSERT_NE(field.current->Strokes(), nullptr);
    EXPECT_EQ(*field.current->Strokes(), strokes);
    // The bounds hold every stroke.
    EXPECT_NEAR(drawer->drawingBounds.x, -0.2f, 1e-6f);
    EXPECT_NEAR(drawer->drawingBounds.y, -0.2f, 1e-6f);
    EXPECT_NEAR(drawer->drawingBounds.xMax(), 0.4f, 1e-6f);
    EXPECT_NEAR(drawer->drawingBounds.yMax(), 0.3f, 1e-6f);

    // Clearing (as the field's owner does) drops both and keeps the bounds.
    field.input->OnPointDraw().Invoke(&points);
    // Null means clear on both events, so a handler has to test for it before reading the list.
    field.input->OnPointDraw().Invoke(nullptr);
    field.input->OnStrokeDraw().Invoke(nullptr);
    EXPECT_TRUE(field.stroke->IsClear());
    EXPECT_TRUE(field.current->IsClear());
    EXPECT_NEAR(drawer->drawingBounds.xMax(), 0.4f, 1e-6f);
}

TEST_F(SampleGlyphDrawerTest, EachActivationCopiesTheActiveBrushAgain)
{
    EXPECT_EQ(field.target->material, brush);
    EXPECT_EQ(field.current->material, brush);
    EXPECT_EQ(field.stroke->material, brush);

    // Kept by value, so the comparison after the swap is against the old brush and not against
    // whatever drawMaterial points to by then.
    const Material first = *drawer->drawMaterial;
    brush = Material{"Gold brush", Texture{9, 64, 64}};
    EXPECT_EQ(field.current->material, first) << "a new brush shows only at the next activation";
    // Turning the object off and on is the activation; it refreshes the materials for both drawing
    // and morph.
    field.object->SetActive(false);
    field.object->SetActive(true);
    EXPECT_EQ(*drawer->drawMaterial, brush);
    EXPECT_EQ(*drawer->morphMaterial, brush);
    EXPECT_EQ(field.target->material, brush);
    EXPECT_EQ(field.stroke->material, brush);

    // Without a brush screen the default brush is drawn with.
    drawer->panelBrush = nullptr;
    drawer->defaultBrush = Material{"Default ink", Texture{}};
    field.object->SetActive(false);
    field.object->SetActive(true);
    EXPECT_EQ(field.current->material.name, "Default ink");
}

TEST_F(SampleGlyphDrawerTest, DestroyedDrawerIsNoLongerCalled)
{
    EXPECT_EQ(field.input->OnGlyphCast().ListenerCount(), 1u);
    // All three subscriptions must go with the component. The final Invoke would otherwise call
    // into a destroyed drawer; it has no assertion because getting through it is the check.
    Object::DestroyImmediate(drawer);
    EXPECT_EQ(field.input->OnGlyphCast().ListenerCount(), 0u);
    EXPECT_EQ(field.input->OnStrokeDraw().ListenerCount(), 0u);
    EXPECT_EQ(field.input->OnPointDraw().ListenerCount(), 0u);
    field.input->OnGlyphCast().Invoke(0, SimpleMatch());
}

// The same wiring for GlyphDrawer, with the cast graphic added. No curve or brush callback is set,
// so the drawer runs with its own defaults.
class GlyphDrawerTest : public HeadlessSceneTest
{
protected:
    FieldObjects field;
    GlyphDrawer* drawer = nullptr;

    void SetUp() override
    {
        Load([this](Scene& s) {
            field.Build(s);
            drawer = field.object->AddComponent<GlyphDrawer>();
            drawer->glyphInput = field.input;
            drawer->targetGlyphGraphic = field.target;
            drawer->castedGlyphGraphic = field.casted;
            drawer->currentGlyphGraphic = field.current;
            drawer->currentStrokeGraphic = field.stroke;
        });
        StepFrames(1);
    }
};

TEST_F(GlyphDrawerTest, MorphShowsTwentyFiveFramesThenTheTemplateAndTheCastGlyph)
{
    const GlyphMatchPtr match = SimpleMatch(5.0f, 0.09f); // validity is not looked at
    const StrokeArray ink{MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})};
    field.input->OnStrokeDraw().Invoke(&ink);
    field.input->OnGlyphCast().Invoke(0, match);
    EXPECT_TRUE(field.current->IsClear());

    int shown = 0;
    // The loop ends when the template appears, so shown counts the in-between frames and leaves
    // the template out. If it never appears, the limit of 400 frames stops the loop and the
    // assertion on the template fails.
    for (int frame = 0; frame < 400 && !Shows(*field.target, *match->target); ++frame)
    {
        if (field.target->verticesDirty())
        {
            ++shown;
            field.target->Rebuild();
        }
        StepFrames(1);
    }
    EXPECT_EQ(shown, 25);
    ASSERT_TRUE(Shows(*field.target, *match->target));
    EXPECT_TRUE(Shows(*field.casted, *match->source)) << "no new ink: the cast glyph shows";
}

TEST_F(GlyphDrawerTest, NewInkKeepsTheCastGlyphHiddenAndNoMatchClears)
{
    const GlyphMatchPtr match = SimpleMatch();
    field.input->OnGlyphCast().Invoke(0, match);
    const std::vector<Vec2> points = {{0.0f, 0.0f}, {0.1f, 0.1f}};
    field.input->OnPointDraw().Invoke(&points); // the child writes again during the morph
    StepSeconds(1.5f); // 25 waits of 0.04 s, each ending on a whole frame
    EXPECT_TRUE(Shows(*field.target, *match->target));
    EXPECT_TRUE(field.casted->IsClear());

    // After the new ink this graphic is empty, so strokes are put in by hand; without them the
    // last check would pass even if nothing were cleared.
    field.casted->SetStrokes(match->source);
    field.input->OnGlyphCast().Invoke(-1, nullptr);
    EXPECT_TRUE(field.target->IsClear());
    EXPECT_TRUE(field.casted->IsClear());
}

// Covers the listener's rule, cost <= threshold, where an equal cost still counts as found.
// SampleGlyphDrawer rejects that same case, so the two cannot share one comparison unchanged.
TEST(SampleListener, ShowsTheTemplateNameUpToTheThreshold)
{
    struct Case
    {
        const char* name;
        GlyphMatchPtr match;
        const char* expected;
    };
    const Case cases[] = {
        {"below", SimpleMatch(0.01f, 0.09f), "template"},
        {"equal", SimpleMatch(0.09f, 0.09f), "template"},
        {"above", SimpleMatch(0.1f, 0.09f), SampleListener::kNotFoundText},
        {"none", nullptr, SampleListener::kNotFoundText},
    };
    GameObject object("Listener");
    auto* listener = object.AddComponent<SampleListener>();
    listener->result = object.CreateChild("Label")->AddComponent<Text>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The placeholder shows that each call writes the label; the first two rows expect the
        // same text, so a call that wrote nothing could otherwise pass.
        listener->result->text = "?";
        listener->GlyphCastResult(c.match ? 0 : -1, c.match);
        EXPECT_EQ(listener->result->text, c.expected);
    }
}
