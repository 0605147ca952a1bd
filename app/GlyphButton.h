#pragma once

// A push button with a glyph left of its caption, the two centred together with a set gap between them (the
// style's own gap is a few pixels and cannot be changed).

#include <QPushButton>

struct GlyphCaptionPlacement
{
    QRect glyph;
    QRect caption;
};

// Where the glyph and the caption go inside the button's contents: side by side, `spacing` pixels apart, centred
// together horizontally, each centred vertically. Without a caption the glyph is centred alone, and without a
// glyph the caption.
GlyphCaptionPlacement PlaceGlyphAndCaption(QRect contents, QSize glyph, int captionWidth, int spacing);

class GlyphButton : public QPushButton
{
    Q_OBJECT
    // Pixels between the glyph and the caption.
    Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)

public:
    explicit GlyphButton(QWidget *parent = nullptr);

    int Spacing() const { return m_spacing; }
    void setSpacing(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The glyph's and the caption's places as painted now, in the button's coordinates.
    GlyphCaptionPlacement placement() const;

    int m_spacing = 4;
};
