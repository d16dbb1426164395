/*
 * Extends the Legendre projection so that the slope of a stroke counts as well as its position,
 * weighted by mu. It plugs into the base class through virtual steps: the base Init picks up the
 * larger norms, and the base Compute calls the moment routine here before combining the results
 * with the unchanged polynomial table. Integration by parts moves the derivative off the stroke
 * and onto the powers of t, so no slopes have to be estimated from the points.
 */
#include "recognition/core/LegendreSobolevSeries.h"

#include <charconv>
#include <cmath>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

LegendreSobolevSeries::LegendreSobolevSeries(int seriesDegree, float sobolevMu)
    : LegendreSeries(seriesDegree), mu(sobolevMu)
{
}

float LegendreSobolevSeries::LegendreSqrNorm(int k) const
{
    const auto kf = static_cast<float>(k);
    // The added part is mu times the integral of P_k'^2, which equals k (k + 1). With mu = 0.5 and
    // k = 1 the result is 2/3 + 1, about 1.667.
    return 2.0f / (2.0f * kf + 1.0f) + mu * (kf + 1.0f) * kf;
}

float LegendreSobolevSeries::PolyInnerProduct(int polyA, int polyB) const
{
    const float plain = LegendreSeries::PolyInnerProduct(polyA, polyB);
    // P_0 is constant, so its derivative adds nothing.
    if (polyA == 0 || polyB == 0)
        return plain;
    const std::vector<float>& a = legendrePolynomials[static_cast<std::size_t>(polyA)];
    const std::vector<float>& b = legendrePolynomials[static_cast<std::size_t>(polyB)];
    // P_a' has coefficient i a_i at x^(i-1); integrate the product term by term.
    float derivative = 0.0f;
    for (std::size_t i = 1; i < a.size(); ++i)
    {
        for (std::size_t j = 1; j < b.size(); ++j)
        {
            // Both indices start at 1, which keeps these unsigned subtractions from wrapping. For
            // P_1 and P_3 the plain product is 0, but the derivative integral is 5 - 3 = 2, giving
            // 2 mu.
            const std::size_t power = (i - 1) + (j - 1);
            if (power % 2 == 0)
                derivative += static_cast<float>(i) * a[i] * static_cast<float>(j) * b[j] * 2.0f /
                              static_cast<float>(power + 1);
        }
    }
    return plain + mu * derivative;
}

void LegendreSobolevSeries::GetMoments(const Stroke& stroke)
{
    Reset();
    const int n = stroke.Length();
    // Without this return, the endpoint reads after the loop would index an empty stroke.
    if (n == 0)
        return;
    float t = -1.0f;
    const float step = 2.0f / static_cast<float>(n - 1);
    for (const Vec2& p : stroke)
    {
        float w = 1.0f;
        for (int i = 0; i <= degree; ++i)
        {
            const auto fi = static_cast<float>(i);
            // Since w = t^i, the subtracted part is mu times the second derivative i (i - 1)
            // t^(i-2). For t = 0.5, i = 3 and mu = 1 the weight is 0.125 - 3 = -2.875.
            float weight = w - w * (mu * fi * (fi - 1.0f)) / (t * t);
            if (std::isnan(weight))
                weight = w; // t = 0: the second-derivative term of x^i vanishes there
            xMomentIntegrals[static_cast<std::size_t>(i)] += weight * p.x;
            yMomentIntegrals[static_cast<std::size_t>(i)] += weight * p.y;
            w *= t;
        }
        t += step;
    }
    // Boundary term of the integration by parts of the derivative product.
    const Vec2 first = stroke[0];
    const Vec2 last = stroke[n - 1];
    // The derivative of x^i is i at 1 and i * (-1)^(i-1) at -1, and sign tracks that power. So i =
    // 0 adds nothing, i = 1 adds mu (last - first), and i = 2 adds 2 mu (last + first).
    float sign = -1.0f;
    for (int i = 0; i <= degree; ++i)
    {
        const float factor = mu * static_cast<float>(i);
        xMomentIntegrals[static_cast<std::size_t>(i)] += factor * (last.x - sign * first.x);
        yMomentIntegrals[static_cast<std::size_t>(i)] += factor * (last.y - sign * first.y);
        sign = -sign;
    }
}

std::string LegendreSobolevSeries::ToString() const
{
    char buffer[32];
    // to_chars writes no terminating zero, so the text is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), mu);
    return "Legendre-Sobolev Series(" + std::to_string(degree) + ", " + std::string(buffer, result.ptr) + ")";
}

} // namespace Scrivio::InkMatch
