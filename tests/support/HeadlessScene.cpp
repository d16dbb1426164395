/*
 * Owns one engine for a test, loads scenes into it through the scene manager and advances it frame
 * by frame.
 */
#include "tests/support/HeadlessScene.h"

#include <cmath>

HeadlessScene::HeadlessScene() : _engine(std::make_unique<Engine>()), engine(*_engine) {}

HeadlessScene::~HeadlessScene() { Shutdown(); }

void HeadlessScene::Shutdown() { _engine.reset(); }

Scene& HeadlessScene::Load(SceneBuilder builder, std::string name)
{
    SceneManager::Register(name, std::move(builder));
    const bool loaded = SceneManager::LoadScene(name);
    EXPECT_TRUE(loaded) << "scene " << name << " did not load";
    return *SceneManager::GetActiveScene();
}

void HeadlessScene::StepFrames(int count, float stepSeconds)
{
    for (int i = 0; i < count; ++i)
        engine.Step(stepSeconds);
}

int HeadlessScene::StepSeconds(float seconds, float stepSeconds)
{
    // The small subtraction absorbs float error: 0.1f over 0.01f gives about 10.0000004, which
    // would otherwise round up to 11 frames instead of 10.
    const int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / stepSeconds - 1e-6));
    StepFrames(frames, stepSeconds);
    return frames;
}
