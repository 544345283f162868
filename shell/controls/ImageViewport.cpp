// Zoom and scroll geometry of the picture view.
#include "ImageViewport.h"

#include <algorithm>

namespace {

constexpr double kZoomInStep = 1.2;
// This is 1 / 1.2, so a step out undoes a step in up to float rounding.
constexpr double kZoomOutStep = 0.8333333333333334;

// The zoom is a 32-bit float multiplied in double precision, as the view has always stored it.
float scaled(float zoom, double factor)
{
    return static_cast<float>(static_cast<double>(zoom) * factor);
}

} // namespace

int ImageViewport::ScrollBar::lastPosition() const
{
    // With minimum 0, maximum 98 and page 49, the last position is 98 − 48 = 50. A page of 0 or
    // less lets the position reach maximum, and the result never falls below minimum.
    return std::max(minimum, maximum - std::max(page - 1, 0));
}

void ImageViewport::ScrollBar::moveTo(int wanted)
{
    position = std::clamp(wanted, minimum, lastPosition());
}

void ImageViewport::reset()
{
    m_fZoom = 1.0f;
    // Forgetting the size makes the next layout take the image length again.
    m_bSizeKnown = false;
    for (Span* s : {&m_x, &m_y}) {
        s->image = 0;
        s->origin = 0;
        s->bar.position = 0;
    }
}

void ImageViewport::layout(cv::Size client, cv::Size picture)
{
    // The image length is taken only by the first layout after a reset. A picture replaced later
    // changes only the picture length.
    if (!m_bSizeKnown) {
        m_x.image = picture.width;
        m_y.image = picture.height;
        m_bSizeKnown = true;
    }
    m_x.picture = picture.width;
    m_y.picture = picture.height;
    m_x.client = client.width;
    m_y.client = client.height;
    relayout();
}

void ImageViewport::relayout()
{
    for (Span* s : {&m_x, &m_y}) {
        // A client shorter than the bar's 20 pixels gives a negative view.
        s->view = s->client - kScrollBarSize;
        s->visible = visibleAt(*s);
        s->length = s->visible;
        s->bar.minimum = 0;
        // For an image of 100 and a visible length of 50, the maximum is 98, the page 49 and the
        // last position 50. moveTo then pulls the kept position into that range.
        s->bar.maximum = s->image - 2;
        s->bar.page = s->visible - 1;
        s->bar.moveTo(s->bar.position);
    }
}

int ImageViewport::visibleAt(const Span& s) const
{
    // Truncated: a view of 380 at zoom 1.2 gives 316.
    return static_cast<int>(static_cast<float>(s.view) / m_fZoom);
}

// After a zoom step the region takes the new visible length where the picture is larger than it, and
// moves back so that it does not run past the picture's end.
void ImageViewport::fitRegion(Span& s) const
{
    // The region is refitted only when less than the whole picture fits; otherwise its length and
    // origin stay.
    if (s.visible < s.picture) {
        s.length = s.visible;
        if (s.image - s.origin < s.length)
            s.origin = s.image - s.length;
    }
}

bool ImageViewport::zoomIn()
{
    // Before a layout has given both axes a visible length, nothing changes.
    if (!laidOut())
        return false;
    // At 1000 or above the zoom stops growing, but the regions are still refitted.
    if (m_fZoom < kMaxZoom)
        m_fZoom = scaled(m_fZoom, kZoomInStep);
    for (Span* s : {&m_x, &m_y}) {
        s->visible = visibleAt(*s);
        fitRegion(*s);
    }
    // When fewer than 10 picture pixels would show across, the step is divided back out. The
    // origin moved by fitRegion stays as it is.
    if (m_x.length < kMinVisibleWidth)
        m_fZoom = static_cast<float>(static_cast<double>(m_fZoom) / kZoomInStep);
    relayout();
    return true;
}

bool ImageViewport::zoomOut()
{
    if (!laidOut())
        return false;
    // Zooming out stops at 1.
    if (m_fZoom > 1.0f)
        m_fZoom = std::max(scaled(m_fZoom, kZoomOutStep), 1.0f);
    for (Span* s : {&m_x, &m_y}) {
        s->visible = visibleAt(*s);
        // Once the whole image fits along an axis, scrolling along it returns to the start.
        if (s->visible >= s->image)
            s->origin = 0;
        fitRegion(*s);
    }
    relayout();
    return true;
}

void ImageViewport::scroll(Axis axis, ScrollCode code, int given)
{
    Span& s = span(axis);
    ScrollBar& bar = s.bar;
    const int p = bar.position;
    // The page in picture pixels, untruncated; the origin moves by this amount while the bar moves
    // by its own page.
    const float page = static_cast<float>(s.view) / m_fZoom;
    int wanted = p;

    switch (code) {
    case ScrollCode::LineBack:
        if (p > bar.minimum)
            wanted = p - 1;
        // The bar position and the origin are stepped separately, each within its own limits.
        if (s.origin > 0)
            --s.origin;
        break;
    case ScrollCode::LineForward:
        if (p < bar.maximum)
            wanted = p + 1;
        if (static_cast<float>(s.image - s.origin) > page)
            ++s.origin;
        break;
    case ScrollCode::PageBack:
        if (p > bar.minimum)
            wanted = std::max(bar.minimum, p - bar.page);
        // Back by one page, stopping at 0.
        if (s.origin > 0)
            s.origin = std::max(static_cast<int>(static_cast<float>(s.origin) - page), 0);
        break;
    case ScrollCode::PageForward:
        if (p < bar.maximum)
            wanted = std::min(bar.maximum, p + bar.page);
        // Moves forward only while more than a page of image lies past the origin. If less than a
        // page remains after the move, it steps back by a page.
        if (!(page >= static_cast<float>(s.image - s.origin))) {
            s.origin = static_cast<int>(static_cast<float>(s.origin) + page);
            if (page > static_cast<float>(s.image - s.origin))
                s.origin = static_cast<int>(static_cast<float>(s.origin) - page);
        }
        break;
    case ScrollCode::ThumbPosition:
        wanted = given;
        // A dropped thumb sets the origin directly, never below 0.
        s.origin = std::max(given, 0);
        break;
    case ScrollCode::ThumbTrack:
        wanted = given;
        // The bars report unsigned positions, so the direction is decided on unsigned values.
        if (static_cast<unsigned>(given) < static_cast<unsigned>(p)) {
            // Moving back takes the thumb's distance off the origin, stopping at 0.
            s.origin = std::max(s.origin - (p - given), 0);
        } else {
            const int d = given - p;
            // Moving forward stops at the image length less the visible length.
            if (s.origin + d > s.image - s.visible) {
                s.origin = s.image - s.visible;
            } else if (p != 0) {
                s.origin += d;
                if (s.origin > s.image - s.length)
                    s.origin = s.image - s.length - 1;
            }
        }
        break;
    // To start and to end move only the bar; the origin is left as it is.
    case ScrollCode::ToStart:
        wanted = bar.minimum;
        break;
    case ScrollCode::ToEnd:
        wanted = bar.maximum;
        break;
    }
    // Every code ends by clamping the bar and laying out again, which also resets each region
    // length to the visible length.
    bar.moveTo(wanted);
    relayout();
}

cv::Rect ImageViewport::sourceRect() const
{
    const cv::Rect r = region();
    // An empty region gives an empty rectangle. Otherwise the intersection cuts away whatever lies
    // past the picture.
    if (r.width <= 0 || r.height <= 0)
        return {};
    return r & cv::Rect(0, 0, m_x.picture, m_y.picture);
}

cv::Rect ImageViewport::destination() const
{
    auto drawnLength = [this](const Span& s) {
        // For a picture of 200 at zoom 1.5, a view of 380 draws 300. A view of 250 draws the whole
        // view, 250.
        const float product = static_cast<float>(s.picture) * m_fZoom;
        return static_cast<float>(s.view) >= product ? static_cast<int>(product) : s.view;
    };
    const int width = drawnLength(m_x);
    const int height = drawnLength(m_y);
    if (width <= 0 || height <= 0)
        return {};
    return {0, 0, width, height};
}

cv::Rect ImageViewport::barGeometry(Axis axis) const
{
    // Each bar stops 20 pixels short of the corner. A 400×300 client gives (0, 280, 380, 20) and
    // (380, 0, 20, 280).
    if (axis == Axis::Horizontal)
        return {0, m_y.client - kScrollBarSize, m_x.client - kScrollBarSize, kScrollBarSize};
    return {m_x.client - kScrollBarSize, 0, kScrollBarSize, m_y.client - kScrollBarSize};
}
