// Zoom and scroll geometry of the picture view: which part of the picture shows, where, and the two bars.
#pragma once

#include <opencv2/core/types.hpp>

// The picture view keeps all of its arithmetic here so that it can be checked without a window.
// Every operation ends the way the view's paint does: the visible part and the bars are laid out again
// for the last client area and picture given to layout().
class ImageViewport
{
public:
    static constexpr int kScrollBarSize = 20;   // room of each bar along the bottom and right edges
    static constexpr float kMaxZoom = 1000.0f;  // zooming in stops growing here
    static constexpr int kMinVisibleWidth = 10; // a zoom step that shows fewer picture pixels is undone

    enum class Axis { Horizontal, Vertical };

    // What the user asked of a bar, after the native bars' notification codes.
    enum class ScrollCode { LineBack, LineForward, PageBack, PageForward, ThumbPosition, ThumbTrack, ToStart, ToEnd };

    // A bar as the native scroll bars keep it: the range runs minimum..maximum, but the position stops
    // at maximum - (page - 1), so that the last page ends at the range's end.
    struct ScrollBar
    {
        int minimum = 0;
        int maximum = 0;
        int page = 0;
        int position = 0;

        int lastPosition() const;
        void moveTo(int wanted);
    };

    // Zoom 1, origin (0, 0), picture size forgotten, bar positions 0; the next layout takes the new size.
    void reset();

    // The paint's layout: takes the picture size after a reset, the drawing area (client less the bars),
    // the visible part at the current zoom and the bars' ranges and pages.
    void layout(cv::Size client, cv::Size picture);

    // One wheel step forward or back. Both do nothing and return false before the first layout.
    bool zoomIn();
    bool zoomOut();

    // One bar notification; `given` is the thumb position for ThumbPosition and ThumbTrack.
    void scroll(Axis axis, ScrollCode code, int given = 0);

    float zoom() const { return m_fZoom; }
    bool sizeKnown() const { return m_bSizeKnown; }
    cv::Size imageSize() const { return {m_x.image, m_y.image}; }
    cv::Size viewSize() const { return {m_x.view, m_y.view}; }
    cv::Size visibleSize() const { return {m_x.visible, m_y.visible}; }

    // The visible part in picture pixels; x and y are the scroll origin. It may reach past the picture.
    cv::Rect region() const { return {m_x.origin, m_y.origin, m_x.length, m_y.length}; }

    // The visible part clipped to the picture last laid out; empty when nothing of it shows.
    cv::Rect sourceRect() const;

    // Where the visible part is drawn in the client area: from the top-left corner, never larger than
    // the drawing area. Empty when the client area leaves no room for a picture.
    cv::Rect destination() const;

    const ScrollBar& bar(Axis axis) const { return span(axis).bar; }

    // The bar's rectangle in client coordinates: along the bottom (horizontal) or right edge (vertical).
    cv::Rect barGeometry(Axis axis) const;

private:
    // Everything the view keeps along one axis; the two axes follow the same rules.
    struct Span
    {
        int image = 0;   // picture length taken at the first layout after a reset
        int picture = 0; // length of the picture last laid out (differs when replaced without reset)
        int client = 0;  // client length
        int view = 0;    // drawing length: client less the bar's room
        int visible = 0; // view / zoom, truncated: picture pixels that fit into the view
        int origin = 0;  // scroll origin in picture pixels
        int length = 0;  // length of the visible region
        ScrollBar bar;
    };

    Span& span(Axis axis) { return axis == Axis::Horizontal ? m_x : m_y; }
    const Span& span(Axis axis) const { return axis == Axis::Horizontal ? m_x : m_y; }

    void relayout();
    int visibleAt(const Span& s) const;
    void fitRegion(Span& s) const;
    bool laidOut() const { return m_x.visible != 0 && m_y.visible != 0; }

    Span m_x;
    Span m_y;
    float m_fZoom = 1.0f;
    bool m_bSizeKnown = false;
};
