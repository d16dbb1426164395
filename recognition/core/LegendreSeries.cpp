/*
 * Turns a pen stroke into a short vector of Legendre coefficients, so that shapes can be compared
 * as numbers. The constructor builds the polynomial table once. Compute then gathers the power
 * moments of the stroke through GetMoments, combines them with each table row and divides by the
 * squared norms. The moment arrays are members rewritten on each Compute call, so one object
 * cannot serve two threads at the same time. Subclasses change the inner product by overriding the
 * norm and moment steps, while Compute itself stays the same.
 */
#include "recognition/core/LegendreSeries.h"

#include "recognition/core/ArgumentError.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

LegendreSeries::LegendreSeries(int seriesDegree)
{
    if (seriesDegree < kMinDegree || seriesDegree > kMaxDegree)
        throw ArgumentError("Legendre Series degree has been limited between 2 and 20.");
    degree = seriesDegree;

    // Bonnet's recurrence k P_k = (2k - 1) x P_(k-1) - (k - 1) P_(k-2), in the power basis.
    legendrePolynomials.resize(static_cast<std::size_t>(degree) + 1);
    // P_0 = 1 and P_1 = x seed the recurrence. The minimum degree of 2 ensures that both slots
    // exist.
    legendrePolynomials[0] = {1.0f};
    legendrePolynomials[1] = {0.0f, 1.0f};
    for (int k = 2; k <= degree; ++k)
    {
        // These references stay valid while slot k is filled, because the table got its full size
        // before the loop.
        const std::vector<float>& p1 = legendrePolynomials[static_cast<std::size_t>(k - 1)];
        const std::vector<float>& p2 = legendrePolynomials[static_cast<std::size_t>(k - 2)];
        std::vector<float> pk(static_cast<std::size_t>(k) + 1);
        const auto kf = static_cast<float>(k);
        // The constant term has no x P_(k-1) part. For k = 2 it is 1 * (1 - 2) / 2 = -0.5, and the
        // loop then gives 0 and 1.5, so P_2 = 1.5x^2 - 0.5.
        pk[0] = p2[0] * (1.0f - kf) / kf;
        for (int j = 1; j <= k; ++j)
        {
            // P_(k-2) ends at x^(k-2); the two higher powers read 0 instead of running past its
            // end.
            const float q = j <= k - 2 ? p2[static_cast<std::size_t>(j)] : 0.0f;
            pk[static_cast<std::size_t>(j)] =
                ((2.0f * kf - 1.0f) * p1[static_cast<std::size_t>(j - 1)] - (kf - 1.0f) * q) / kf;
        }
        legendrePolynomials[static_cast<std::size_t>(k)] = std::move(pk);
    }
}

void LegendreSeries::Init()
{
    // Filling the norms here and not in the constructor matters: a virtual call made during base
    // construction would not reach a subclass's LegendreSqrNorm.
    Reset();
    legendreSqrNorms.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
    for (int k = 0; k <= degree; ++k)
        legendreSqrNorms[static_cast<std::size_t>(k)] = LegendreSqrNorm(k);
}

void LegendreSeries::Reset()
{
    xMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
    yMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
}

float LegendreSeries::LegendreSqrNorm(int k) const
{
    return 2.0f / (2.0f * static_cast<float>(k) + 1.0f);
}

float LegendreSeries::PolyInnerProduct(int polyA, int polyB) const
{
    // P_k holds only powers of the same parity as k, so an odd sum of indices makes the integrand
    // odd and its integral zero.
    if ((polyA + polyB) % 2 != 0)
        return 0.0f;
    const std::vector<float>& a = legendrePolynomials[static_cast<std::size_t>(polyA)];
    const std::vector<float>& b = legendrePolynomials[static_cast<std::size_t>(polyB)];
    // The integral of x^p over [-1, 1] is 2 / (p + 1) for even p and 0 for odd p.
    float sum = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        for (std::size_t j = 0; j < b.size(); ++j)
        {
            if ((i + j) % 2 == 0)
                sum += a[i] * b[j] * 2.0f / static_cast<float>(i + j + 1);
        }
    }
    return sum;
}

void LegendreSeries::GetMoments(const Stroke& stroke)
{
    Reset();
    const int n = stroke.Length();
    float t = -1.0f;
    // Points are spread evenly in t by index, not by distance along the stroke: three points get t
    // = -1, 0, 1. A single point makes the step infinite, but t is advanced only after that point
    // has been used.
    const float step = 2.0f / static_cast<float>(n - 1);
    for (const Vec2& p : stroke)
    {
        // w runs through t^0, t^1, ... t^d, which avoids a power call per moment.
        float w = 1.0f;
        for (int i = 0; i <= degree; ++i)
        {
            xMomentIntegrals[static_cast<std::size_t>(i)] += w * p.x;
            yMomentIntegrals[static_cast<std::size_t>(i)] += w * p.y;
            w *= t;
        }
        t += step;
    }
}

std::vector<Vec2> LegendreSeries::Compute(const Stroke& stroke)
{
    // An empty norm table means Init has not run yet, and the division below needs it.
    if (legendreSqrNorms.empty())
        Init();
    GetMoments(stroke);
    std::vector<Vec2> coefficients(static_cast<std::size_t>(degree) + 1);
    for (int i = 0; i <= degree; ++i)
    {
        const std::vector<float>& poly = legendrePolynomials[static_cast<std::size_t>(i)];
        Vec2 sum;
        // Row i has i + 1 entries, so only moments up to M_i contribute. For x = -1, 0, 1 the
        // moment M_1 is 2, and coefficient 1 gets x = 2 / (2/3) = 3.
        for (int j = 0; j <= i; ++j)
        {
            const float c = poly[static_cast<std::size_t>(j)];
            sum.x += c * xMomentIntegrals[static_cast<std::size_t>(j)];
            sum.y += c * yMomentIntegrals[static_cast<std::size_t>(j)];
        }
        coefficients[static_cast<std::size_t>(i)] = sum / legendreSqrNorms[static_cast<std::size_t>(i)];
    }
    return coefficients;
}

std::string LegendreSeries::ToString() const
{
    return "Legendre Series(" + std::to_string(degree) + ")";
}

} // namespace Scrivio::InkMatch
