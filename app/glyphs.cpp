/*
 * Draws the key glyphs as vector paths behind a QIcon. The icon holds an engine with a glyph and a
 * colour, and a request for a pixmap ends in the same paint() as a direct one. That maps the
 * 16-unit design onto the target and leaves the strokes to draw(). No pixmap is stored, so each
 * request is drawn anew at its own size.
 */
#include "app/glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pelkin {
namespace {

constexpr qreal designSize = 16;

class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(Glyph glyph, const QColor& colour)
        : glyph_(glyph)
        , colour_(colour)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The smaller side keeps the design square and centred: a 40 × 20 rect gives side 20, a
        // shift of 10 to the right and a scale of 1.25.
        const qreal side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / designSize, side / designSize);
        QColor ink = colour_;
        if (mode == QIcon::Disabled)
            ink.setAlphaF(0.5F);
        draw(*painter, ink);
        painter->restore();
    }

    // Qt asks for the size in device pixels, so the paths fill every pixel.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap out(size);
        // A new pixmap's content is undefined, so it must be cleared before the strokes go on.
        out.fill(Qt::transparent);
        QPainter painter(&out);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return out;
    }

    QIconEngine* clone() const override { return new GlyphEngine(glyph_, colour_); }
    QString key() const override { return QStringLiteral("pelkin-glyph"); }

private:
    void draw(QPainter& painter, const QColor& ink) const
    {
        QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (glyph_ == Glyph::squareRoot) {
            QPainterPath root;
            root.moveTo(1.5, 9);
            root.lineTo(3.5, 8);
            root.lineTo(6, 14);
            root.lineTo(9, 2);
            root.lineTo(15, 2);
            painter.drawPath(root);
            pen.setWidthF(1.2);
            painter.setPen(pen);
            painter.drawLine(QPointF(10.5, 6), QPointF(14, 10));
            painter.drawLine(QPointF(14, 6), QPointF(10.5, 10));
            return;
        }
        // The shaft starts at 6, inside the head that ends at 7, so no gap opens between them.
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.drawLine(QPointF(6, 8), QPointF(14.5, 8));
        QPainterPath head;
        head.moveTo(1, 8);
        head.lineTo(7, 3);
        head.lineTo(7, 13);
        head.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPath(head);
    }

    Glyph glyph_;
    QColor colour_;
};

} // namespace

QIcon glyphIcon(Glyph glyph, const QColor& colour)
{
    // The icon takes ownership of the engine.
    return QIcon(new GlyphEngine(glyph, colour));
}

} // namespace pelkin
