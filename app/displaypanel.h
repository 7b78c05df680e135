#pragma once

#include <QLabel>

namespace pelkin {

// The calculator's display: a label that reports clicks and keeps its whole
// text visible. A double click counts as one click, as a panel's does.
class DisplayPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Shows the caption and hands it to assistive technology.
    void setCaption(const QString& caption);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace pelkin
