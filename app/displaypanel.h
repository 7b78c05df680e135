#pragma once

#include <QLabel>

namespace pelkin {

// The calculator's display: a label that reports clicks and keeps its whole
// text visible. A double click counts as one click, as a panel's does.
class DisplayPanel : public QLabel {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget* parent = nullptr);

    // Shows the caption; assistive technology hears the number itself and is
    // told of every change.
    void setCaption(const QString& caption);
    QString spokenValue() const { return spoken_; }

public slots:
    // The keyboard's way to the same handler as a click.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
    QString spoken_;
};

} // namespace pelkin
