/*
 * Checks the order in which frame layers draw and what happens when the set of layers changes
 * during a frame. Layers live in state shared by the whole process, so the fixture notes each id
 * it gets and removes those layers afterwards. Each layer appends a letter to the trace, which
 * then shows the drawing order.
 */
#include "platform/device/FrameRenderer.h"
#include "platform/device/NullGraphicsDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Removes every layer a test added, so tests do not see each other's layers.
class FrameRendererTest : public ::testing::Test
{
protected:
    int Add(int order, FrameRenderer::Layer layer)
    {
        const int id = FrameRenderer::AddLayer(order, std::move(layer));
        _ids.push_back(id);
        return id;
    }
    // The layers hold a pointer to this fixture, so none may stay registered after it is
    // destroyed. Ids that a test has already removed are accepted here.
    void TearDown() override
    {
        for (int id : _ids)
            FrameRenderer::RemoveLayer(id);
    }
    NullGraphicsDevice device;
    std::string trace;

private:
    std::vector<int> _ids;
};
} // namespace

TEST_F(FrameRendererTest, ClearsThenDrawsLayersByOrderThenByArrival)
{
    FrameRenderer::SetClearColor(Color32{1, 2, 3, 255});
    Add(5, [this](GraphicsDevice&) { trace += "c"; });
    Add(-1, [this](GraphicsDevice&) { trace += "a"; });
    Add(5, [this](GraphicsDevice&) { trace += "d"; });
    Add(0, [this](GraphicsDevice&) { trace += "b"; });
    FrameRenderer::Render(device);
    // By order the layers are -1, 0, 5, 5; the two equal ones keep their order of arrival, c
    // before d.
    EXPECT_EQ(trace, "abcd");
    EXPECT_EQ(device.ReadPixels().At(0, 0), (Color32{1, 2, 3, 255}));
}

TEST_F(FrameRendererTest, LayersMayRemoveAndAddLayersWhileDrawing)
{
    // Captured by reference because the id is known only after the first layer has been added.
    int second = 0;
    Add(0, [this, &second](GraphicsDevice&) {
        trace += "a";
        FrameRenderer::RemoveLayer(second);
        Add(-5, [this](GraphicsDevice&) { trace += "n"; });
    });
    second = Add(1, [this](GraphicsDevice&) { trace += "b"; });
    FrameRenderer::Render(device);
    EXPECT_EQ(trace, "a") << "a removed layer still drew, or a new one drew at once";
    trace.clear();
    FrameRenderer::Render(device);
    // The layer added at -5 during the first frame now draws ahead of the one at 0.
    EXPECT_EQ(trace, "na");
}

TEST_F(FrameRendererTest, RemovedLayerNoLongerDraws)
{
    const int id = Add(0, [this](GraphicsDevice&) { trace += "x"; });
    const int before = FrameRenderer::layerCount();
    FrameRenderer::RemoveLayer(id);
    FrameRenderer::RemoveLayer(id); // twice is harmless
    FrameRenderer::Render(device);
    EXPECT_EQ(trace, "");
    EXPECT_EQ(FrameRenderer::layerCount(), before - 1);
}
