/*
 * Paints the lamps, the emblem and the application icon with vector shapes, so no image files are
 * needed. The two lamps share one routine and differ in their colours; the emblem and the icon
 * share the seven-segment digit routine, which takes its place and colours from the caller.
 * application_icon runs the icon drawing once for each size and collects the results in one QIcon.
 */
#include "ui/main/pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

void draw_lamp(QPainter &p, const QSize &size, const QColor &light, const QColor &dark)
{
    // The half-pixel inset puts the centre of the one-pixel pen on pixel centres, so the outline
    // stays inside the picture: 0.5 to 15.5 for a size of 16.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // The bright centre lies up and to the left of the middle: at 16 x 16 it is at (5, 5) instead
    // of (8, 8), with a radius of about 9.4.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.6);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

// One seven-segment digit inside `box`; `segments` has bit 0 = a ... bit 6 = g.
void draw_digit(QPainter &p, const QRectF &box, unsigned segments, const QColor &on, const QColor &off)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal t = w / 5; // bar thickness
    // Both helpers build a pointed six-sided bar around its centre line, in coordinates local to
    // the box. Bars that meet at a corner share the same tip point, so changing one offset alone
    // would open gaps or overlaps.
    auto hbar = [&](qreal y) {
        return QPolygonF({QPointF(t / 2, y), QPointF(t, y - t / 2), QPointF(w - t, y - t / 2),
                          QPointF(w - t / 2, y), QPointF(w - t, y + t / 2), QPointF(t, y + t / 2)});
    };
    auto vbar = [&](qreal x, qreal y0, qreal y1) {
        return QPolygonF({QPointF(x, y0), QPointF(x + t / 2, y0 + t / 2), QPointF(x + t / 2, y1 - t / 2),
                          QPointF(x, y1), QPointF(x - t / 2, y1 - t / 2), QPointF(x - t / 2, y0 + t / 2)});
    };
    const QPolygonF bars[7] = {
        hbar(t / 2),                    // a
        vbar(w - t / 2, t / 2, h / 2),  // b
        vbar(w - t / 2, h / 2, h - t / 2), // c
        hbar(h - t / 2),                // d
        vbar(t / 2, h / 2, h - t / 2),  // e
        vbar(t / 2, t / 2, h / 2),      // f
        hbar(h / 2),                    // g
    };
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 7; ++k) {
        // Bit k picks the colour of bars[k]: 0b1101101 lights a, c, d, f and g, a 5, and 0b0000111
        // lights a, b and c, a 7.
        p.setBrush((segments >> k) & 1u ? on : off);
        p.drawPolygon(bars[k].translated(box.topLeft()));
    }
}

} // namespace

void draw_emblem(QPainter &p, const QSize &size)
{
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.fillRect(r, Qt::white);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    // two digits "5" and "7" in black bars, and a caption line below them
    const qreal dw = 14, dh = 22, top = 6;
    // Unlit bars are painted white and vanish into the background. At a width of 64 the digits
    // start at x = 15 and x = 35, with 6 pixels between them.
    draw_digit(p, QRectF(size.width() / 2.0 - dw - 3, top, dw, dh), 0b1101101, Qt::black, Qt::white);
    draw_digit(p, QRectF(size.width() / 2.0 + 3, top, dw, dh), 0b0000111, Qt::black, Qt::white);
    // draw_digit leaves the painter without a pen, and text is drawn with the pen.
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, top + dh + 1, size.width(), size.height() - top - dh - 3), Qt::AlignCenter,
               QCoreApplication::translate("pictures", "ЖР57"));
}

void draw_lamp_unlit(QPainter &p, const QSize &size)
{
    draw_lamp(p, size, QColor(225, 225, 225), QColor(140, 140, 140));
}

void draw_lamp_lit(QPainter &p, const QSize &size)
{
    draw_lamp(p, size, QColor(190, 255, 150), QColor(40, 160, 20));
}

void draw_application_icon(QPainter &p, const QSize &size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the coordinates are on a 64 x 64 grid: at 16 pixels each unit is a quarter of a
    // pixel. restore() takes the scale off again for the caller.
    p.scale(size.width() / 64.0, size.height() / 64.0);
    p.setPen(QPen(QColor(20, 60, 170), 5));
    p.setBrush(QColor(15, 20, 30));
    p.drawRoundedRect(QRectF(4, 12, 56, 40), 6, 6);
    const QColor on(120, 230, 40), off(40, 50, 45);
    draw_digit(p, QRectF(13, 19, 16, 26), 0b1101101, on, off); // 5
    draw_digit(p, QRectF(35, 19, 16, 26), 0b0000111, on, off); // 7
    p.restore();
}

QIcon application_icon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128}) {
        QPixmap pm(side, side);
        // A new pixmap has undefined contents, so the area around the frame must be cleared first.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        draw_application_icon(p, QSize(side, side));
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
