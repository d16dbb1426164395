#pragma once
/// Projection of a stroke, as a curve over [-1, 1], onto the Legendre polynomials P_0 ... P_d.

#include <string>
#include <vector>

#include "recognition/core/Forward.h"

namespace Scrivio::InkMatch
{

class LegendreSeries
{
public:
    /// Smallest and largest accepted degree.
    static constexpr int kMinDegree = 2;
    static constexpr int kMaxDegree = 20;

    /// Builds the polynomial table; throws ArgumentError "Legendre Series degree has been
    /// limited between 2 and 20." for a degree outside [2, 20]. Call Init() before Compute().
    explicit LegendreSeries(int degree);
    virtual ~LegendreSeries() = default;

    /// Resets the moments and fills the squared norms (through the virtual LegendreSqrNorm).
    void Init();
    /// The d + 1 coefficients of the stroke, one Vec2 per polynomial.
    std::vector<Vec2> Compute(const Stroke& stroke);

    int Degree() const { return degree; }
    /// "Legendre Series(12)".
    virtual std::string ToString() const;

    /// Power-basis coefficients of P_k (entry j = coefficient of x^j), k = 0 ... d.
    const std::vector<std::vector<float>>& LegendrePolynomials() const { return legendrePolynomials; }
    /// Squared norms filled by Init() (empty before).
    const std::vector<float>& LegendreSqrNorms() const { return legendreSqrNorms; }

protected:
    /// New zero-filled moment arrays of length d + 1.
    void Reset();
    /// Squared norm of P_k over [-1, 1]: 2 / (2k + 1).
    virtual float LegendreSqrNorm(int k) const;
    /// Integral over [-1, 1] of P_a * P_b, exactly from the table (0 when a + b is odd).
    virtual float PolyInnerProduct(int polyA, int polyB) const;
    /// Fills the moment arrays: M_i = sum over points of t_k^i * p_k, t running from -1 to 1.
    virtual void GetMoments(const Stroke& stroke);

    int degree = 0;
    std::vector<std::vector<float>> legendrePolynomials;
    std::vector<float> xMomentIntegrals;
    std::vector<float> yMomentIntegrals;

private:
    std::vector<float> legendreSqrNorms;
};

} // namespace Scrivio::InkMatch
