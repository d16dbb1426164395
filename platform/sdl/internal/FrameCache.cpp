/*
 * Decides, frame by frame, which batches of a draw list can come from a stored picture instead of
 * being drawn again. HashBatch and BatchBounds reduce a batch to a fingerprint and a pixel
 * rectangle, and PlanFrame works on such facts; nothing is drawn here. PlanFrame counts for how
 * many frames in a row a fingerprint has been seen, so it is to be called once per frame. The
 * picture lies beneath the live batches, so a batch that overlaps an earlier live one must stay
 * live too.
 */
#include "platform/sdl/internal/FrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ULL;

std::uint64_t Mix(std::uint64_t h, std::uint64_t value)
{
    h ^= value + kSeed + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

std::uint64_t MixFloat(std::uint64_t h, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Mix(h, bits);
}

bool Overlap(const PixelRect& a, const PixelRect& b)
{
    return !a.empty() && !b.empty() && !a.Intersect(b).empty();
}

double Area(const PixelRect& r)
{
    return r.empty() ? 0.0 : static_cast<double>(r.width) * static_cast<double>(r.height);
}
} // namespace

// Reads vertices through the indices and leaves firstIndex out, so the same geometry keeps its
// hash when earlier batches grow and move it within the list.
std::uint64_t HashBatch(const DrawList& list, const DrawBatch& batch)
{
    std::uint64_t h = Mix(kSeed, batch.texture.id);
    if (batch.clip)
        h = Mix(Mix(Mix(Mix(Mix(h, 1), static_cast<std::uint32_t>(batch.clip->x)),
                        static_cast<std::uint32_t>(batch.clip->y)),
                    static_cast<std::uint32_t>(batch.clip->width)),
            static_cast<std::uint32_t>(batch.clip->height));
    const int end = std::min(batch.firstIndex + batch.indexCount, static_cast<int>(list.indices.size()));
    for (int k = std::max(0, batch.firstIndex); k < end; ++k)
    {
        const int index = list.indices[static_cast<std::size_t>(k)];
        if (index < 0 || static_cast<std::size_t>(index) >= list.vertices.size())
        {
            h = Mix(h, 0xbadULL);
            continue;
        }
        const DrawVertex& v = list.vertices[static_cast<std::size_t>(index)];
        const std::uint32_t colour = static_cast<std::uint32_t>(v.color.r) | (static_cast<std::uint32_t>(v.color.g) << 8)
            | (static_cast<std::uint32_t>(v.color.b) << 16) | (static_cast<std::uint32_t>(v.color.a) << 24);
        h = MixFloat(MixFloat(MixFloat(MixFloat(Mix(h, colour), v.x), v.y), v.u), v.v);
    }
    return Mix(h, static_cast<std::uint64_t>(batch.indexCount));
}

PixelRect BatchBounds(const DrawList& list, const DrawBatch& batch, WindowSize size)
{
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool any = false;
    const int end = std::min(batch.firstIndex + batch.indexCount, static_cast<int>(list.indices.size()));
    for (int k = std::max(0, batch.firstIndex); k < end; ++k)
    {
        const int index = list.indices[static_cast<std::size_t>(k)];
        if (index < 0 || static_cast<std::size_t>(index) >= list.vertices.size())
            continue;
        const DrawVertex& v = list.vertices[static_cast<std::size_t>(index)];
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return PixelRect{0, 0, size.width, size.height}; // anywhere: overlaps everything
        left = any ? std::min(left, v.x) : v.x;
        right = any ? std::max(right, v.x) : v.x;
        bottom = any ? std::min(bottom, v.y) : v.y;
        top = any ? std::max(top, v.y) : v.y;
        any = true;
    }
    if (!any)
        return PixelRect{};
    const PixelRect window{0, 0, size.width, size.height};
    // Clamping keeps the float-to-int cast in range, and the 2 keeps far vertices outside: in an
    // 800 × 600 window a left edge at 1e12 becomes 802, then 801 after the margin, still past 800.
    const float limit = static_cast<float>(std::max(size.width, size.height)) + 2.0f;
    const auto at = [limit](float value) { return static_cast<int>(std::clamp(value, -limit, limit)); };
    // A pixel more on each side: filtered edges and rounding may touch it.
    const int x0 = at(std::floor(left)) - 1, y0 = at(std::floor(bottom)) - 1;
    const int x1 = at(std::ceil(right)) + 1, y1 = at(std::ceil(top)) + 1;
    PixelRect bounds = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(window);
    if (batch.clip)
        bounds = bounds.Intersect(*batch.clip);
    return bounds.empty() ? PixelRect{} : bounds;
}

void FrameCache::Invalidate()
{
    _valid = false;
    _picture.clear();
    _pictureArea = 0.0;
}

// Picks in draw order. A batch that is too young goes live and holds back older ones above it, and
// those hold back what overlaps them in turn. Picks that overlap count twice in the returned area.
double FrameCache::Choose(std::span<const BatchFacts> batches, const std::vector<int>& ages, int minAge,
    std::vector<bool>& chosen) const
{
    chosen.assign(batches.size(), false);
    std::vector<PixelRect> live;
    double area = 0.0;
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        const PixelRect& bounds = batches[i].bounds;
        const bool underLive = std::any_of(live.begin(), live.end(), [&](const PixelRect& r) { return Overlap(r, bounds); });
        if (ages[i] >= minAge && !underLive)
        {
            chosen[i] = true;
            area += Area(bounds);
        }
        else if (!bounds.empty())
            live.push_back(bounds);
    }
    return area;
}

// Looks for the picture's hashes in the same order, with live batches allowed between them: a
// picture of A, C fits a frame A, B, C if B and C do not overlap, while C, A fails. On failure
// inPicture may be half filled; PlanFrame overwrites it.
bool FrameCache::Matches(std::span<const BatchFacts> batches, std::vector<bool>& inPicture) const
{
    inPicture.assign(batches.size(), false);
    std::vector<PixelRect> live;
    std::size_t next = 0;
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        const PixelRect& bounds = batches[i].bounds;
        if (next < _picture.size() && batches[i].hash == _picture[next])
        {
            if (std::any_of(live.begin(), live.end(), [&](const PixelRect& r) { return Overlap(r, bounds); }))
                return false; // it must be drawn over a live batch now
            inPicture[i] = true;
            ++next;
        }
        else if (!bounds.empty())
            live.push_back(bounds);
    }
    return next == _picture.size();
}

FrameCache::Plan FrameCache::PlanFrame(std::span<const BatchFacts> input, WindowSize size, Color32 clear)
{
    // A batch drawn twice in one frame is told apart by its occurrence.
    std::vector<BatchFacts> batches(input.begin(), input.end());
    {
        std::unordered_map<std::uint64_t, int> seen;
        // The first keeps its hash, the second is mixed with 1, the third with 2, so each ages on
        // its own.
        for (BatchFacts& batch : batches)
            if (const int n = seen[batch.hash]++; n > 0)
                batch.hash = Mix(batch.hash, static_cast<std::uint64_t>(n));
    }
    std::vector<int> ages(batches.size(), 1);
    std::unordered_map<std::uint64_t, int> nextAges;
    nextAges.reserve(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        // A batch missing for one frame starts again at 1. The cap stops the count overflowing in
        // a long run.
        if (auto found = _ages.find(batches[i].hash); found != _ages.end())
            ages[i] = std::min(found->second + 1, 1 << 20);
        nextAges[batches[i].hash] = ages[i];
    }
    _ages = std::move(nextAges);

    // The clear colour is part of the picture and its pixels fit one window size. Ages survive, so
    // a new picture can follow in this same call.
    if (!(size == _size) || !(clear == _clear))
        Invalidate();
    _size = size;
    _clear = clear;
    const double window = static_cast<double>(size.width) * static_cast<double>(size.height);

    Plan plan;
    const bool good = _valid && Matches(batches, plan.inPicture);
    std::vector<bool> chosen;
    if (good)
    {
        // Batches settled since the picture was drawn join it when they add enough.
        const double area = Choose(batches, ages, kSettledFrames, chosen);
        // The picture is also kept when Choose now finds less area than it holds, which avoids a
        // redraw for no gain.
        if (area < _pictureArea + kWorthRedrawShare * window)
        {
            plan.usePicture = true;
            return plan;
        }
    }
    else
    {
        const double area = Choose(batches, ages, kStableFrames, chosen);
        if (area < kWorthShare * window)
        {
            Invalidate();
            plan.inPicture.assign(batches.size(), false);
            return plan; // not worth a picture: draw everything
        }
    }
    // Reached with no usable picture or with enough newly settled area. Hashes are stored in draw
    // order, which Matches relies on.
    _picture.clear();
    _pictureArea = 0.0;
    for (std::size_t i = 0; i < batches.size(); ++i)
        if (chosen[i])
        {
            _picture.push_back(batches[i].hash);
            _pictureArea += Area(batches[i].bounds);
        }
    // Set before the picture is drawn: a caller that fails to draw it must call Invalidate, or the
    // next matching frame would reuse a picture that does not exist.
    _valid = true;
    ++_redraws;
    plan.usePicture = true;
    plan.redraw = true;
    plan.inPicture = std::move(chosen);
    return plan;
}
