// The animation graphics reach the screen through the UI canvas like any other graphic.
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonGraphic.h"

#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <algorithm>

/// A headless scene for the tests below.
class AnimationCanvasScene : public HeadlessSceneTest
{
};

// Ties both graphics to one canvas: the scene is loaded and stepped so the burst exists, then
// layout runs, then the draw list is built and its raw vertices are checked. The checks depend on
// draw order, since the pet is the first child and its quad takes the first four vertices.
TEST_F(AnimationCanvasScene, ParticlesAndPetsAreDrawnByTheCanvas)
{
    Canvas* canvas = nullptr;
    ParticleSystem* particles = nullptr;
    SkeletonGraphic* pet = nullptr;
    Load([&](Scene& scene) {
        GameObject* root = scene.CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        GameObject* petObject = root->CreateChild("Pet");
        petObject->transform().sizeDelta = {100.0f, 50.0f};
        pet = petObject->AddComponent<SkeletonGraphic>();
        pet->color = Color::red();
        GameObject* fx = root->CreateChild("Sparkles");
        particles = fx->AddComponent<ParticleSystem>();
        // With no steady rate, the single burst of 3 fixes the vertex count. Zero speed keeps the
        // particles on their pivot, and equal start colours leave no random blend to allow for.
        particles->emissionRate = 0.0f;
        particles->bursts = {{0.0f, 3}};
        particles->startSpeed = 0.0f;
        particles->startSize = 10.0f;
        // Far longer than the two frames stepped below, so no particle dies before the count.
        particles->startLifetime = 5.0f;
        particles->startColor = particles->startColorMax = Color::green();
    });
    StepFrames(2);
    ASSERT_EQ(particles->particleCount(), 3);

    const Vector2 window{600.0f, 800.0f};
    // The layout has to run before the list is built. A 600 x 800 window puts the centre at (300,
    // 400), so the 100 wide pet spans x from 250 to 350.
    canvas->UpdateCanvas(window);
    DrawList list;
    canvas->BuildDrawList(list, nullptr);
    // 4 + 3 * 4 = 16 vertices, and 6 + 3 * 6 = 24 indices at two triangles per quad.
    ASSERT_EQ(list.vertices.size(), 4u + 3u * 4u) << "one quad for the pet, one per particle";
    EXPECT_EQ(list.indices.size(), 6u + 3u * 6u);

    // The pet's quad, at rest, centred in the window.
    const auto petEnd = list.vertices.begin() + 4;
    const auto [minX, maxX] = std::minmax_element(list.vertices.begin(), petEnd,
                                                  [](const DrawVertex& a, const DrawVertex& b) { return a.x < b.x; });
    EXPECT_NEAR(minX->x, 250.0f, 1e-3f);
    EXPECT_NEAR(maxX->x, 350.0f, 1e-3f);
    EXPECT_EQ(list.vertices[0].color, (Color32{255, 0, 0, 255}));
    // Particles sit on their object's pivot (the window's centre), 10 px wide, green.
    for (auto v = petEnd; v != list.vertices.end(); ++v)
    {
        // A corner lies half the size, 5 px, from the centre; the extra 1e-3 absorbs rounding.
        EXPECT_NEAR(v->x, 300.0f, 5.0f + 1e-3f);
        EXPECT_NEAR(v->y, 400.0f, 5.0f + 1e-3f);
        EXPECT_EQ(v->color, (Color32{0, 255, 0, 255}));
    }
}
