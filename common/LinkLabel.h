#pragma once

// A web or mail address shown as a link: blue with the hand cursor, opened by a left click released
// inside it, reachable with Tab and opened with Space, and presented to assistive technology as a link that can be
// pressed.

#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);
    LinkLabel(const QString &text, QWidget *parent);

signals:
    // A left click pressed and released inside the link, Space while it has the focus, or an assistive
    // technology's press.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Follows a new palette of the window (a dark theme chosen while the program runs).
    void changeEvent(QEvent *event) override;

private:
    // Whether the left button went down inside the link, so that its release there is a click.
    bool m_leftPressed = false;
};
