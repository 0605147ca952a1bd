/*
 * Paints a push button itself so that its glyph and caption sit together at a chosen gap.
 * paintEvent has the style draw the bare button, with text and icon cleared, then asks placement()
 * where the glyph and caption go. placement() measures the style's contents rectangle, the icon
 * size and the caption width, hands them to PlaceGlyphAndCaption, and shifts the result while the
 * button is pressed. setSpacing stores the new gap and asks for a repaint.
 */
#include "app/GlyphButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

GlyphCaptionPlacement PlaceGlyphAndCaption(QRect contents, QSize glyph, int captionWidth, int spacing)
{
    const bool hasGlyph = !glyph.isEmpty();
    const bool hasCaption = captionWidth > 0;
    // The gap counts only when both parts are there, so a lone glyph or a lone caption is centred
    // exactly.
    const int gap = hasGlyph && hasCaption ? spacing : 0;
    const int glyphWidth = hasGlyph ? glyph.width() : 0;
    // For example, contents at left 10 and width 100, an 18-pixel glyph, a gap of 4 and a 40-pixel
    // caption make 62 pixels: left = 10 + 38 / 2 = 29, so the glyph goes at x 29 and the caption
    // at 51. When the pair is wider than the contents, the offset is negative and both start left
    // of contents.left().
    const int left = contents.left() + (contents.width() - (glyphWidth + gap + captionWidth)) / 2;
    GlyphCaptionPlacement placement;
    if (hasGlyph)
        placement.glyph = QRect(QPoint(left, contents.top() + (contents.height() - glyph.height()) / 2), glyph);
    if (hasCaption)
        placement.caption = QRect(left + glyphWidth + gap, contents.top(), captionWidth, contents.height());
    return placement;
}

GlyphButton::GlyphButton(QWidget *parent) : QPushButton(parent) { }

void GlyphButton::setSpacing(int pixels)
{
    // An unchanged gap needs no repaint.
    if (pixels == m_spacing)
        return;
    m_spacing = pixels;
    update();
}

GlyphCaptionPlacement GlyphButton::placement() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A null icon gives an empty size, so there is no glyph place and no gap.
    const QSize glyph = icon().isNull() ? QSize() : iconSize();
    const int captionWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    GlyphCaptionPlacement placement = PlaceGlyphAndCaption(contents, glyph, captionWidth, m_spacing);
    // A pressed button shows its content moved by the style's shift.
    if (isDown() || isChecked()) {
        const QPoint shift(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        placement.glyph.translate(shift);
        placement.caption.translate(shift);
    }
    return placement;
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its label; the glyph and the caption follow at their own places.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const GlyphCaptionPlacement place = placement();
    if (!place.glyph.isEmpty()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // The pixmap is fetched at the widget's device pixel ratio, and in Disabled mode when the
        // button is off, so that it greys out with the caption.
        painter.drawPixmap(place.glyph.topLeft(), icon().pixmap(iconSize(), devicePixelRatio(), mode));
    }
    if (!place.caption.isEmpty())
        painter.drawItemText(place.caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                             isEnabled(), text(), QPalette::ButtonText);
}
