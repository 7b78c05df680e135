#pragma once

#include <QLabel>

namespace pelkin {

// The calculator's display: a label that reports clicks and keeps its whole
// text visible. A double click counts as one click, as a panel's does. It holds
// the window's keyboard focus without taking a key, so that a screen reader
// sits on the number; every key goes on to the window.
class DisplayPanel : public QLabel {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget* parent = nullptr);

    // Who voices a new caption: the display, or the screen reader's own echo
    // of the key that was just typed.
    enum class Voice { display, keyEcho };

    // Shows the caption; assistive technology reads the number itself and is
    // told of every change, spoken once.
    void setCaption(const QString& caption, Voice voice = Voice::display);
    QString spokenValue() const { return spoken_; }
    // Whether the value is reported selected as a whole, the way a Qt without
    // announcements has it spoken (see displaypanel.cpp), until the display
    // loses the focus, so that coming back to it reads the value, not a
    // selection.
    bool announced() const { return announced_; }

public slots:
    // The keyboard's way to the same handler as a click.
    void click();

signals:
    void clicked();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
    bool announced_ = false;
    QString spoken_;
};

} // namespace pelkin
