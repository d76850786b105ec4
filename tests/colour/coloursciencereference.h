/*
 * Computes what a colour given in another RGB space should be in sRGB, using plain
 * double-precision matrix arithmetic, so a test can hold a converter's output against it. toSrgb
 * undoes the source gamma, takes the linear values to XYZ with the source matrix, comes back
 * through the inverse of the sRGB matrix and applies the sRGB curve. Matrices are stored by row
 * and multiply column vectors.
 */
#pragma once

// Independent colour-science reference: RGB spaces given by xy primaries and white point.
#include <array>
#include <cmath>

namespace Reference {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

// Divides the adjugate by the determinant; the primaries must not lie on one line, or the
// determinant is zero.
inline Mat3 inverse(const Mat3 &m)
{
    const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                 h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
             {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
             {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

inline Vec3 mul(const Mat3 &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

inline Vec3 xyz(double x, double y)
{
    // Scales to Y = 1, so y must not be zero: 0.3127, 0.3290 gives about 0.9505, 1, 1.0891.
    return {x / y, 1.0, (1.0 - x - y) / y};
}

// Linear RGB to XYZ for the given primaries and white point.
inline Mat3 rgbToXyz(double rx, double ry, double gx, double gy, double bx, double by, double wx, double wy)
{
    const Vec3 r = xyz(rx, ry), g = xyz(gx, gy), b = xyz(bx, by);
    const Mat3 p = {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
    // Solves for the weight of each primary that makes RGB (1, 1, 1) land on the white point.
    const Vec3 s = mul(inverse(p), xyz(wx, wy));
    Mat3 m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[row][col] = p[row][col] * s[col];
    return m;
}

// These three spaces share one white point, so greys stay neutral without chromatic adaptation.
inline Mat3 srgb() { return rgbToXyz(0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290); }
inline Mat3 genericRgb() { return rgbToXyz(0.630, 0.340, 0.295, 0.605, 0.155, 0.077, 0.3127, 0.3290); }
inline Mat3 adobeRgb() { return rgbToXyz(0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290); }

inline double srgbEncode(double v)
{
    // Clips colours outside the sRGB gamut: a linear -0.1 encodes to 0.
    v = std::fmin(std::fmax(v, 0.0), 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// Encoded components in a gamma-curve space to encoded sRGB components.
inline Vec3 toSrgb(const Mat3 &space, double gamma, const Vec3 &encoded)
{
    const Vec3 linear = {std::pow(encoded[0], gamma), std::pow(encoded[1], gamma), std::pow(encoded[2], gamma)};
    const Vec3 out = mul(inverse(srgb()), mul(space, linear));
    return {srgbEncode(out[0]), srgbEncode(out[1]), srgbEncode(out[2])};
}

} // namespace Reference
