/*
 * Checks the particle effect from its random draws to its finished mesh. The scene tests configure
 * effects inside Load and let StepFrames emit, age and remove particles, while the motion and mesh
 * tests use a free-standing object and drive it by hand with Emit, Simulate and Rebuild. Frame
 * counts carry the timing: a default step is 1/60 s, so 30 frames are half a second. Comparisons
 * of whole effects are exact, because equal seeds and equal steps must give equal floats.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/util/Random.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <vector>

/// A headless scene for the tests below.
class ParticleScene : public HeadlessSceneTest
{
};

namespace
{
/// A spray that uses every random draw: cone, disc, ranges, colour blend.
void MakeSpray(ParticleSystem& ps)
{
    // Over the 40 frames of the seed test this gives about 40 * 0.67 = 27 particles on top of the
    // burst of 5, with the shortest-lived ones already gone by then.
    ps.emissionRate = 40.0f;
    ps.bursts = {{0.0f, 5}};
    ps.startLifetime = {0.5f, 1.5f};
    ps.startSpeed = {50.0f, 150.0f};
    ps.startSize = {10.0f, 30.0f};
    ps.startColor = Color::red();
    ps.startColorMax = Color::blue();
    ps.gravity = {0.0f, -200.0f};
    ps.spreadAngle = 90.0f;
    ps.shapeRadius = 15.0f;
}

// Compares floats with exact equality on purpose: a replay from the same seed has to repeat the
// same arithmetic, so even a last-digit difference means the draws or their order changed.
void ExpectSameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    // Stops here on a size mismatch, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE("particle " + std::to_string(i));
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].position.y, b[i].position.y);
        EXPECT_EQ(a[i].velocity.x, b[i].velocity.x);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        EXPECT_EQ(a[i].startSize, b[i].startSize);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
    }
}

// The quiet counterpart of ExpectSameParticles: it returns false instead of failing the test, so
// callers can assert that two effects differ. Position and lifetime are enough to tell two sprays
// apart.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].lifetime != b[i].lifetime)
            return false;
    return true;
}

/// Runs a spray seeded from the engine's random source in a scene of its own.
std::vector<Particle> RunAutoSeeded(std::uint64_t engineSeed, int frames)
{
    HeadlessScene harness;
    // Has to come before Load, because the effect starts playing when its object becomes active
    // and takes its seed from this source. Seeding later would leave the run dependent on whatever
    // was drawn before.
    Random::InitState(engineSeed);
    ParticleSystem* ps = nullptr;
    harness.Load([&](Scene& scene) {
        ps = scene.CreateGameObject("Spray")->AddComponent<ParticleSystem>();
        MakeSpray(*ps);
    });
    harness.StepFrames(frames);
    // The return type is a value, so the particles are copied out before the local scene is
    // destroyed.
    return ps->particles();
}
} // namespace

TEST_F(ParticleScene, ParticlesWithTheSameSeedAreIdentical)
{
    ParticleSystem* a = nullptr;
    ParticleSystem* b = nullptr;
    ParticleSystem* other = nullptr;
    Load([&](Scene& scene) {
        for (auto* slot : {&a, &b, &other})
        {
            *slot = scene.CreateGameObject("Spray")->AddComponent<ParticleSystem>();
            // All three get the same spray and seed 7, so the seed changed after the loop is the
            // one difference between them.
            MakeSpray(**slot);
            (*slot)->useAutoRandomSeed = false;
            (*slot)->randomSeed = 7;
        }
        other->randomSeed = 8;
    });
    StepFrames(40);
    // Guards against a hollow pass, as two empty lists would also compare equal.
    ASSERT_GT(a->particleCount(), 10);
    ExpectSameParticles(a->particles(), b->particles());
    EXPECT_FALSE(SameParticles(a->particles(), other->particles())) << "another seed gives another effect";

    // Replaying a fixed seed starts the same sequence again.
    a->Stop(true);
    a->Play();
    StepFrames(3);
    // A copy, because the effect is cleared and replayed before the comparison.
    const std::vector<Particle> firstRun = a->particles();
    a->Stop(true);
    a->Play();
    StepFrames(3);
    ASSERT_FALSE(firstRun.empty());
    ExpectSameParticles(a->particles(), firstRun);
}

// Runs each spray in its own scene, one after the other, so the engine seed is the only input that
// varies: 1234 twice must repeat, 99 must not.
TEST(ParticleSystem, AutoSeedFollowsTheEngineRandomSource)
{
    const std::vector<Particle> first = RunAutoSeeded(1234, 30);
    const std::vector<Particle> again = RunAutoSeeded(1234, 30);
    const std::vector<Particle> otherSeed = RunAutoSeeded(99, 30);
    ASSERT_FALSE(first.empty());
    ExpectSameParticles(first, again);
    EXPECT_FALSE(SameParticles(first, otherSeed));
}

// Follows one burst through its two separate ends: emission stops when the 0.2 s cycle is over,
// but the effect counts as playing until the last particle dies at 0.5 s.
TEST_F(ParticleScene, ParticlesDieAtTheEndOfTheirLifetime)
{
    ParticleSystem* ps = nullptr;
    Load([&](Scene& scene) {
        ps = scene.CreateGameObject("Pop")->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 0.2f;
        ps->emissionRate = 0.0f;
        ps->bursts = {{0.0f, 10}};
        // Longer than the duration, which opens the window where the effect plays without
        // emitting.
        ps->startLifetime = 0.5f;
    });
    EXPECT_TRUE(ps->isPlaying()) << "plays when its object becomes active";
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 10) << "the burst at 0 fires on the first frame";
    // 21 frames in total, or 0.35 s: past the cycle of 0.2 s, short of the lifetime of 0.5 s.
    StepFrames(20);
    EXPECT_FALSE(ps->isEmitting()) << "the 0.2 s cycle is over";
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    // The burst is born during the first frame with age 0, so after 30 frames its particles are 29
    // frames old.
    StepFrames(9);
    EXPECT_EQ(ps->particleCount(), 10) << "29 frames old: still alive";
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 0) << "30 frames = 0.5 s old: dead";
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    StepFrames(60);
    EXPECT_EQ(ps->particleCount(), 0) << "a finished burst does not come back";

    // Played again while the last particles of a finished cycle still fly: a new burst.
    ps->Play();
    // 15 frames are 0.25 s, so the new cycle has ended while its 10 particles still have about
    // half their life left. The second Play therefore starts another cycle without clearing them,
    // and its burst brings the count to 10 + 10 = 20.
    StepFrames(15);
    ps->Play();
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleScene, LoopingBurstsRepeatEachCycleAndRateEmitsEvenly)
{
    ParticleSystem* bursty = nullptr;
    ParticleSystem* steady = nullptr;
    Load([&](Scene& scene) {
        bursty = scene.CreateGameObject("Bursty")->AddComponent<ParticleSystem>();
        bursty->duration = 0.5f;
        bursty->emissionRate = 0.0f;
        bursty->bursts = {{0.0f, 5}, {0.25f, 1}};
        // Outlives the test, so the particle count equals the number emitted so far.
        bursty->startLifetime = 100.0f;
        steady = scene.CreateGameObject("Steady")->AddComponent<ParticleSystem>();
        steady->emissionRate = 30.0f;
        steady->startLifetime = 100.0f;
    });
    StepFrames(40); // 0.67 s: bursts at 0, 0.25, 0.5
    // 5 at 0, 1 at 0.25 and 5 at 0.5 make 11. The next 30 frames add 1 at 0.75 and 5 at 1.0, which
    // makes 17.
    EXPECT_EQ(bursty->particleCount(), 11);
    StepFrames(30); // 1.17 s: and at 0.75, 1.0
    EXPECT_EQ(bursty->particleCount(), 17);
    // 70 frames at 30 per second are 35 particles; the margin of 1 allows for rounding in the
    // accumulated fraction.
    EXPECT_NEAR(steady->particleCount(), 35, 1) << "30 per second";

    // Another 60 frames would add about 30 particles, so the count can only stay at 36 if the
    // limit holds.
    steady->maxParticles = 36;
    StepFrames(60);
    EXPECT_EQ(steady->particleCount(), 36) << "emission stops at maxParticles";
}

// Walks one effect through its states in sequence, each step starting from what the previous one
// left. Stop without an argument lets living particles finish, while Stop(true) and deactivation
// remove them at once.
TEST_F(ParticleScene, StopPlayAndActivation)
{
    ParticleSystem* ps = nullptr;
    Load([&](Scene& scene) {
        ps = scene.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
        ps->emissionRate = 60.0f;
        // Keeps natural deaths out of the test, so a falling count can only come from Stop or from
        // hiding.
        ps->startLifetime = 10.0f;
    });
    StepFrames(10);
    const std::uint64_t seed = ps->seedInUse();
    ps->Play();
    EXPECT_EQ(ps->seedInUse(), seed) << "Play on a playing effect changes nothing";

    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    StepFrames(10);
    EXPECT_EQ(ps->particleCount(), alive) << "stopped: no new particles, the old ones live on";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    StepFrames(5);
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "hiding the effect removes its particles";
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "showing it plays it again";

    // Changing the flag on an active object starts or stops nothing by itself; it is consulted at
    // the next activation, hence the off and on below.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

// Two effects differ only in the clock they use, so a time scale of 0 must hold one still while
// the other goes on emitting.
TEST_F(ParticleScene, ParticlesFollowTheirClock)
{
    ParticleSystem* scaled = nullptr;
    ParticleSystem* real = nullptr;
    Load([&](Scene& scene) {
        for (auto* slot : {&scaled, &real})
        {
            *slot = scene.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
            (*slot)->emissionRate = 60.0f;
            (*slot)->startLifetime = 10.0f;
        }
        real->useUnscaledTime = true;
    });
    StepFrames(10);
    Time::SetTimeScale(0.0f);
    // Copied rather than referenced, since a reference would follow the live list and the
    // comparison would prove nothing.
    const std::vector<Particle> frozen = scaled->particles();
    const int realCount = real->particleCount();
    StepFrames(10);
    ExpectSameParticles(scaled->particles(), frozen);
    EXPECT_GT(real->particleCount(), realCount);
}

// Integrates a single particle by hand. Ten steps of 0.1 s take the upward speed from 100 to 0,
// the top of its flight.
TEST(ParticleSystem, MotionUnderGravity)
{
    GameObject object("Fx");
    ParticleSystem* ps = object.AddComponent<ParticleSystem>();
    // No spread and a direction of 90 degrees, straight up, remove the random part of the launch.
    ps->spreadAngle = 0.0f;
    ps->emitDirection = 90.0f;
    ps->startSpeed = 100.0f;
    ps->startLifetime = 5.0f;
    ps->gravity = {0.0f, -100.0f};
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    const Particle& p = ps->particles()[0];
    // Velocity is updated before position, so the first step moves 90 * 0.1 = 9, not 10. The
    // opposite order would end at 55 and the exact parabola at 50, so the 45 below pins the order
    // of the two updates.
    EXPECT_NEAR(p.velocity.y, 0.0f, 1e-3f);
    // Semi-implicit Euler: y = sum over k = 1..10 of (100 - 10k) * 0.1 = 45.
    EXPECT_NEAR(p.position.y, 45.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.age, 1.0f, 1e-5f);
}

// The colour values are chosen so that each channel depends on one factor: red on the graphic's
// colour, green on the birth colour, blue and alpha on the gradient. A factor left out shows up as
// a 1 in its channel.
TEST(ParticleSystem, MeshHasAQuadPerParticleColouredAndSizedByLife)
{
    GameObject object("Fx");
    ParticleSystem* ps = object.AddComponent<ParticleSystem>();
    ps->startSpeed = 0.0f;
    ps->startSize = 20.0f;
    ps->startLifetime = 2.0f;
    ps->startColor = ps->startColorMax = Color(1.0f, 0.5f, 1.0f, 1.0f);
    ps->colorOverLifetime = ParticleGradient::FromTo(Color::white(), Color(1.0f, 1.0f, 0.0f, 0.0f));
    ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps->color = Color(0.5f, 1.0f, 1.0f, 1.0f);
    ps->Emit(3);
    // Age 1 of a lifetime of 2 gives 0.5 for both curves, so the size is 20 * 0.5 = 10.
    ps->Simulate(1.0f); // half of each life
    ps->Rebuild();

    const VertexHelper& mesh = ps->mesh();
    ASSERT_EQ(mesh.currentVertCount(), 12);
    EXPECT_EQ(mesh.currentIndexCount(), 18);
    // A quad's vertices start at the bottom left, with the top right at index 2, so these two span
    // its diagonal.
    const UIVertex bottomLeft = mesh.GetUIVertex(0);
    const UIVertex topRight = mesh.GetUIVertex(2);
    EXPECT_NEAR(topRight.position.x - bottomLeft.position.x, 10.0f, 1e-4f) << "half the birth size at half life";
    EXPECT_NEAR(topRight.position.y - bottomLeft.position.y, 10.0f, 1e-4f);
    EXPECT_NEAR(bottomLeft.color.r, 0.5f, 1e-5f) << "birth colour x graphic colour";
    EXPECT_NEAR(bottomLeft.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(bottomLeft.color.b, 0.5f, 1e-5f) << "halfway to a blue of 0";
    EXPECT_NEAR(bottomLeft.color.a, 0.5f, 1e-5f);
    // Texture v runs downwards: the bottom of the quad has v = 1 and the top has v = 0.
    EXPECT_EQ(bottomLeft.uv, Vector2(0.0f, 1.0f));
    EXPECT_EQ(topRight.uv, Vector2(1.0f, 0.0f));
    EXPECT_FALSE(ps->raycastTarget);
}

// Inside the range the two neighbouring keys are mixed, alpha included: 0.75 is halfway from white
// to (1, 0, 0, 0), giving (1, 0.5, 0.5, 0.5). Outside it the nearest end key holds. A gradient
// without keys yields white, which leaves a colour unchanged when multiplied.
TEST(ParticleGradient, InterpolatesBetweenKeys)
{
    const ParticleGradient g{{{0.0f, Color::black()}, {0.5f, Color::white()}, {1.0f, Color(1, 0, 0, 0)}}};
    EXPECT_EQ(g.Evaluate(-1.0f), Color::black());
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(g.Evaluate(0.75f), Color(1.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(g.Evaluate(2.0f), Color(1, 0, 0, 0));
    EXPECT_EQ(ParticleGradient{}.Evaluate(0.3f), Color::white());
}
