// Where a sheet's printed border crosses a line of the grey picture: a thin dark line between light.
#include "BorderProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace qmk {
namespace {

constexpr int kThinLineWidth = 6;
constexpr int kMinLineContrast = 20;  // grey levels between the line and the light beside it
constexpr int kMinBorderPoints = 3;
constexpr int kSnapSamples = 15;      // points per side where the border's edge is looked for
constexpr int kSnapReach = 2 * kLineSearchReach;

// Bilinear grey value at (x, y); none outside the picture.
std::optional<double> GreyAt(const cv::Mat& grey, double x, double y)
{
    if (grey.cols < 2 || grey.rows < 2 || !(x >= 0 && y >= 0 && x <= grey.cols - 1 && y <= grey.rows - 1))
        return std::nullopt;
    const int x0 = std::min(static_cast<int>(x), grey.cols - 2);
    const int y0 = std::min(static_cast<int>(y), grey.rows - 2);
    const double fx = x - x0;
    const double fy = y - y0;
    const uchar* top = grey.ptr<uchar>(y0);
    const uchar* bottom = grey.ptr<uchar>(y0 + 1);
    return (top[x0] * (1 - fx) + top[x0 + 1] * fx) * (1 - fy) + (bottom[x0] * (1 - fx) + bottom[x0 + 1] * fx) * fy;
}

// The grey values across a line: sample i lies at `at` + (i - origin) `normal`, for the samples from
// `before` pixels behind `at` to `after` pixels ahead of it that lie in the picture.
class Profile {
public:
    Profile(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int before, int after) : m_origin(before)
    {
        for (int s = 0; s <= after; ++s) {
            const std::optional<double> value = GreyAt(grey, at.x + s * normal.x, at.y + s * normal.y);
            if (!value)
                break;
            m_values.push_back(*value);
        }
        for (int s = 1; s <= before && !m_values.empty(); ++s) {
            const std::optional<double> value = GreyAt(grey, at.x - s * normal.x, at.y - s * normal.y);
            if (!value) {
                m_origin = s - 1;
                break;
            }
            m_values.insert(m_values.begin(), *value);
        }
    }

    // False where the point itself lies outside the picture or the values span `darkOffset` (and 20)
    // levels or less.
    bool hasContrast(int darkOffset) const
    {
        if (m_values.empty())
            return false;
        const auto [darkest, lightest] = std::minmax_element(m_values.begin(), m_values.end());
        m_middle = (*darkest + *lightest) / 2;
        return *lightest - *darkest > std::max(darkOffset, kMinLineContrast);
    }

    int size() const { return static_cast<int>(m_values.size()); }
    int origin() const { return m_origin; }
    bool dark(int i) const { return m_values[i] < m_middle; }

    // The dark run around sample i, when it is a thin line: narrow and light on both sides.
    std::optional<std::pair<int, int>> thinRunAt(int i) const
    {
        int first = i;
        int last = i;
        while (first > 0 && dark(first - 1))
            --first;
        while (last < size() - 1 && dark(last + 1))
            ++last;
        if (first == 0 || last == size() - 1 || last - first + 1 > kThinLineWidth)
            return std::nullopt;
        return std::pair{first, last};
    }

    // Where the values pass back through the middle level between samples i and j (next to it), as a
    // distance along the normal from the point.
    double crossing(int i, int j) const
    {
        const double fraction = (m_middle - m_values[i]) / (m_values[j] - m_values[i]);
        return i + (j - i) * fraction - m_origin;
    }

private:
    std::vector<double> m_values;
    int m_origin;
    mutable double m_middle = 0.0;
};

// Where two lines meet; none for parallel ones.
std::optional<cv::Point2d> Meeting(const BorderLine& l, const BorderLine& m)
{
    const double cross = l.direction.x * m.direction.y - l.direction.y * m.direction.x;
    if (std::abs(cross) < 1e-9)
        return std::nullopt;
    const cv::Point2d d = m.point - l.point;
    const double t = (d.x * m.direction.y - d.y * m.direction.x) / cross;
    return l.point + l.direction * t;
}

// The first thin dark line met going inward (against `normal`) from a few pixels inside `at`, up to
// `reach` pixels: the distance along `normal` from `at` to its outer edge (negative). The first pixels
// are left out so that a dark surrounding beyond the paper's edge at `at` sets no level.
std::optional<double> FirstThinLineInward(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int darkOffset,
                                          int reach)
{
    constexpr int kStartInside = 3;
    const Profile profile(grey, at - normal * kStartInside, -normal, 0, reach);
    if (!profile.hasContrast(darkOffset))
        return std::nullopt;
    for (int i = 0; i < profile.size(); ++i) {
        if (!profile.dark(i))
            continue;
        if (const std::optional<std::pair<int, int>> run = profile.thinRunAt(i))
            return -(kStartInside + profile.crossing(run->first - 1, run->first));
        while (i < profile.size() && profile.dark(i))
            ++i;
    }
    return std::nullopt;
}

// The line fitted through the points that `edgeAt(point, normal)` finds across the side from a to b,
// at `samples` points spread between the ends; none where fewer than `leastPoints` find one.
template <typename EdgeAt>
std::optional<BorderLine> FitThroughEdgePoints(cv::Point2d a, cv::Point2d b, cv::Point2d outward, int samples,
                                               int leastPoints, const EdgeAt& edgeAt)
{
    const std::optional<cv::Point2d> normal = NormalToward(a, b, outward);
    if (!normal)
        return std::nullopt;
    std::vector<cv::Point2f> edge;
    for (int i = 1; i <= samples; ++i) {
        const cv::Point2d at = a + (b - a) * (static_cast<double>(i) / (samples + 1));
        if (const std::optional<double> s = edgeAt(at, *normal))
            edge.emplace_back(at + *normal * *s);
    }
    if (static_cast<int>(edge.size()) < std::max(leastPoints, kMinBorderPoints))
        return std::nullopt;
    cv::Vec4f line;
    cv::fitLine(edge, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    return BorderLine{{line[2], line[3]}, {line[0], line[1]}};
}

} // namespace

std::optional<double> ThinLineEdge(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int darkOffset, int reach)
{
    const Profile profile(grey, at, normal, reach, reach);
    if (!profile.hasContrast(darkOffset))
        return std::nullopt;
    for (int distance = 0; distance <= reach; ++distance) {
        for (const int i : {profile.origin() - distance, profile.origin() + distance}) {
            if (i < 0 || i >= profile.size() || !profile.dark(i))
                continue;
            const std::optional<std::pair<int, int>> run = profile.thinRunAt(i);
            if (!run)
                return std::nullopt;
            return profile.crossing(run->second, run->second + 1);
        }
    }
    return std::nullopt;
}

bool HasContrastAcross(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int darkOffset)
{
    return Profile(grey, at, normal, kLineSearchReach, kLineSearchReach).hasContrast(darkOffset);
}

std::optional<BorderLine> FitBorderEdge(const cv::Mat& grey, cv::Point2d a, cv::Point2d b, cv::Point2d outward,
                                        int darkOffset, int samples, int reach)
{
    return FitThroughEdgePoints(a, b, outward, samples, kMinBorderPoints, [&](cv::Point2d at, cv::Point2d normal) {
        return ThinLineEdge(grey, at, normal, darkOffset, reach);
    });
}

std::optional<BorderLine> FitBorderInsidePaperEdge(const cv::Mat& grey, cv::Point2d a, cv::Point2d b,
                                                   cv::Point2d outward, int darkOffset, int samples, int reach)
{
    return FitThroughEdgePoints(a, b, outward, samples, samples / 2 + 1, [&](cv::Point2d at, cv::Point2d normal) {
        return FirstThinLineInward(grey, at, normal, darkOffset, reach);
    });
}

CornerList SnapCornersToBorder(const cv::Mat& grey, const CornerList& corners, int darkOffset)
{
    cv::Point2d centre;
    for (const cv::Point& corner : corners)
        centre += cv::Point2d(corner) * 0.25;
    std::array<BorderLine, 4> sides;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a(corners[i]);
        const cv::Point2d b(corners[(i + 1) % 4]);
        const std::optional<BorderLine> side =
            FitBorderEdge(grey, a, b, (a + b) * 0.5 - centre, darkOffset, kSnapSamples, kSnapReach);
        if (!side)
            return corners;
        sides[i] = *side;
    }
    // Corner i is where side i - 1 ends and side i begins.
    CornerList snapped;
    for (int i = 0; i < 4; ++i) {
        const std::optional<cv::Point2d> meeting = Meeting(sides[(i + 3) % 4], sides[i]);
        if (!meeting || !(meeting->x >= 0 && meeting->y >= 0 && meeting->x < grey.cols && meeting->y < grey.rows))
            return corners;
        snapped[i] = cv::Point(static_cast<int>(std::lround(meeting->x)), static_cast<int>(std::lround(meeting->y)));
    }
    return snapped;
}

std::optional<cv::Point2d> NormalToward(cv::Point2d a, cv::Point2d b, cv::Point2d toward)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0)
        return std::nullopt;
    cv::Point2d normal(-(b.y - a.y) / length, (b.x - a.x) / length);
    if (normal.dot(toward) < 0)
        normal = -normal;
    return normal;
}

} // namespace qmk
