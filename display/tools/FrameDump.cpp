/*
 * Serialises one rendered frame into a single JSON object: its lit and unlit polygon lists, its
 * optional clip region and its optional window outline, with the keys in the order the header lays
 * out. A small builder appends raw text and numbers to one byte buffer, and each call returns the
 * builder so calls chain. array writes the brackets and commas and hands each element to a
 * callback, and points and polyPolygon are built on it. FrameDumpJson makes one pass and writes
 * null for an absent clip or outline.
 */
#include "display/tools/FrameDump.h"

#include <span>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// Written by hand rather than through QJsonObject, which would sort the keys: the order here is the order a
// reader expects (size, lit, unlit, clip, mask).
class JsonText
{
public:
    JsonText &raw(const char *text)
    {
        m_text += text;
        return *this;
    }

    JsonText &number(qint64 value)
    {
        m_text += QByteArray::number(value);
        return *this;
    }

    // Each element goes to item, which writes it through this builder. Commas go only between
    // elements, so an empty range gives [].
    template<typename T, typename Item>
    JsonText &array(const T &items, Item item)
    {
        raw("[");
        bool first = true;
        for (const auto &value : items) {
            if (!first)
                raw(",");
            first = false;
            item(value);
        }
        return raw("]");
    }

    JsonText &points(std::span<const QPoint> points)
    {
        return array(points, [this](const QPoint &p) { raw("[").number(p.x()).raw(",").number(p.y()).raw("]"); });
    }

    // n is written as given and is not derived from counts. The counts and the flat point list
    // follow it, e.g. n 1, counts [3], points [[0,0],[4,0],[0,4]].
    JsonText &polyPolygon(std::int32_t n, const Tintegers &counts, const Tpoints &points)
    {
        raw("{\"n\":").number(n).raw(",\"counts\":");
        array(counts, [this](std::int32_t count) { number(count); });
        raw(",\"points\":");
        return this->points(points).raw("}");
    }

    // Moves the buffer out, so take is the last call on a builder.
    QByteArray take() { return std::move(m_text); }

private:
    QByteArray m_text;
};

} // namespace

QByteArray FrameDumpJson(QSize control, const PolygonLists &polygons, const std::optional<QRegion> &clip,
                         const std::optional<QPolygon> &outline)
{
    JsonText json;
    json.raw("{\"width\":").number(control.width()).raw(",\"height\":").number(control.height());
    json.raw(",\"lit\":").polyPolygon(polygons.BlackN, polygons.blackVertex, polygons.BlackPolyPoly);
    json.raw(",\"unlit\":").polyPolygon(polygons.GrayN, polygons.grayVertex, polygons.GrayPOlyPoly);
    json.raw(",\"clip\":");
    // A QRegion iterates as its rectangles, so an empty region writes [] and only an absent one
    // writes null.
    if (clip)
        json.array(*clip, [&json](const QRect &r) {
            json.raw("[").number(r.x()).raw(",").number(r.y()).raw(",").number(r.width()).raw(",");
            json.number(r.height()).raw("]");
        });
    else
        json.raw("null");
    json.raw(",\"mask\":");
    // The polygon's stored QPoints are viewed in place through a span.
    if (outline)
        json.points(std::span<const QPoint>(outline->constData(), std::size_t(outline->size())));
    else
        json.raw("null");
    return json.raw("}").take();
}
