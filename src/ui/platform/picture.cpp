/*
 * Hands each repaint to the stored drawing function, which must be callable, and turns left
 * presses into a signal.
 */
#include "ui/platform/picture.h"

#include <QMouseEvent>
#include <QPainter>

Picture::Picture(const QSize &size, Painter painter, QWidget *parent)
    : QWidget(parent), painter_(std::move(painter))
{
    setFixedSize(size);
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    painter_(p, size());
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The base class ignores the press, which passes it on to the parent.
    QWidget::mousePressEvent(event);
}
