// A picture shown at its own size, drawn by a function at whatever scale the
// screen uses (so it stays sharp at 200 %). Clicks are reported.
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

class Picture : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QSize &)>;

    Picture(const QSize &size, Painter painter, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Painter painter_;
};
