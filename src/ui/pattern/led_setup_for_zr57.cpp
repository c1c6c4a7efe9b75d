/*
 * Keeps one number, Led_code, and makes the window show it. A click on a picture goes through
 * eventFilter or the picture's own signal, a key press through SegmentKeys, and both end in
 * toggle_segment, which flips a bit and calls Out_data to bring pictures, text and keyboard layer
 * in line. Typed text counts only once Button3Click has read it. "OK", "Отменить", Escape and a
 * close request all end in hide(), and hideEvent is where closed is emitted. The constructor must
 * build the segments before the controls.
 */
#include "ui/pattern/led_setup_for_zr57.h"

#include "settings/pattern_code.h"
#include "ui/pattern/editor_accessibility.h"
#include "ui/pattern/segment_keys.h"
#include "ui/pattern/segment_layout.h"
#include "ui/platform/fonts.h"
#include "ui/platform/message_box.h"
#include "ui/platform/picture.h"
#include "ui/platform/push_button.h"
#include "ui/platform/upper_edit.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>

namespace {

const QColor kUnlit(170, 169, 169);
const QColor kLit(132, 194, 37);
const QColor kOutline(31, 26, 23);

// Names of the unlit pictures, [k][n - 1].
constexpr int kUnlitNumber[8][4] = {
    {10, 23, 31, 39}, {8, 21, 29, 37}, {9, 22, 30, 38}, {11, 24, 32, 40},
    {2, 18, 26, 34},  {7, 20, 28, 36}, {1, 17, 25, 33}, {5, 19, 27, 35},
};

// A segment filling a picture of the given size: a bar with pointed ends or a
// round point, with a thin outline kept inside the picture.
void draw_segment(QPainter &p, const QSize &size, SegmentShape shape, const QColor &fill)
{
    // The pen is 1 wide and spreads half a pixel to each side of the path, so the path is drawn in
    // by 0.5. A picture of 88 x 16 gives r from (0.5, 0.5) to (87.5, 15.5).
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    const QPointF c = r.center();
    switch (shape) {
    case SegmentShape::HorizontalBar: {
        // Going in by half the thickness while rising by the same amount makes the 45-degree ends.
        // For a picture of 88 x 16, h is 7.5 and the top edge runs from x = 8 to x = 80.
        const qreal h = r.height() / 2;
        p.drawPolygon(QPolygonF({QPointF(r.left(), c.y()), QPointF(r.left() + h, r.top()),
                                 QPointF(r.right() - h, r.top()), QPointF(r.right(), c.y()),
                                 QPointF(r.right() - h, r.bottom()), QPointF(r.left() + h, r.bottom())}));
        break;
    }
    case SegmentShape::VerticalBar: {
        const qreal h = r.width() / 2;
        p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), r.top() + h),
                                 QPointF(r.right(), r.bottom() - h), QPointF(c.x(), r.bottom()),
                                 QPointF(r.left(), r.bottom() - h), QPointF(r.left(), r.top() + h)}));
        break;
    }
    case SegmentShape::Point:
        p.drawEllipse(r);
        break;
    }
}

// Hands back the widget in its own type, so that it can be created, named and placed in one
// expression.
template <class W>
W *placed(W *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

TForm1::TForm1() : QWidget(nullptr)
{
    present_segments_to_accessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Вид индикатора"));
    // Minimize button only, without the system menu, so the window has no
    // close command of its own. setWindowFlags() would add the system menu
    // back for the sake of the button; the flags are set before the window
    // exists, so the window system still gets them as given here.
    overrideWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    // The editor does not count as a window that keeps the application running, and closing it
    // does not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Set before the children exist: the legend labels inherit this font and take their size from
    // it in adjustSize().
    setFont(classic_face(11));
    QPalette face_colour = palette();
    face_colour.setColor(QPalette::Window, face_colour.color(QPalette::Button));
    setPalette(face_colour);
    setAutoFillBackground(true);

    // This order matters: buildControls() puts Segments at the end of the tab order, so it must
    // exist by then.
    buildSegments();
    buildControls();

    move(266, 228);
    // All children stand at fixed pixel positions, so the size is fixed too. The rightmost
    // segment, the point of digit 4, ends at x = 136 + 3 * 152 + 20 = 612.
    setFixedSize(638, 330);
}

// Makes two pictures of the same place for each segment. A child created later lies above its
// earlier siblings, so the lit picture covers the unlit one, and Segments, made last, can paint
// its mark over them all.
void TForm1::buildSegments()
{
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 8; ++k) {
            const SegmentRect r = segment_rect(n, k);
            const SegmentShape shape = segment_shape(k);
            const QRect geometry(r.left, r.top, r.width, r.height);
            auto picture = [&](const QString &name, const QColor &fill) {
                auto *p = new Picture(geometry.size(),
                                      [shape, fill](QPainter &painter, const QSize &size) {
                                          draw_segment(painter, size, shape, fill);
                                      },
                                      this);
                p->setObjectName(name);
                p->move(geometry.topLeft());
                p->installEventFilter(this);
                // Serves the clicks that eventFilter lets through. A press that the filter handles
                // itself never reaches the picture, so one click does not toggle twice.
                connect(p, &Picture::clicked, this, guarded([this, n, k] { toggle_segment(n, k); }));
                return p;
            };
            const auto d = static_cast<std::size_t>(n - 1), s = static_cast<std::size_t>(k);
            // For n = 1, k = 0 the pair is named Image10 and Image_D1_0; for n = 4, k = 7 it is
            // Image35 and Image_D4_7.
            unlit[d][s] = picture(QStringLiteral("Image%1").arg(kUnlitNumber[k][n - 1]), kUnlit);
            Image_D[d][s] = picture(QStringLiteral("Image_D%1_%2").arg(n).arg(k), kLit);
            // Matches the initial Led_code of 0. A child hidden explicitly also stays hidden when
            // the window is shown.
            Image_D[d][s]->hide();
        }
    Segments = new SegmentKeys(this);
    connect(Segments, &SegmentKeys::toggle_requested, this,
            [this](int n, int k) { run_guarded([this, n, k] { toggle_segment(n, k); }); });
}

void TForm1::buildControls()
{
    // Legend: the bit number of every segment, beside digit 4.
    auto legend = [this](const char *name, const char *text, int x, int y) {
        auto *l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    // The positions follow segment_rect() by hand: the top bar of digit 4 starts at x = 32 + 456 =
    // 488 and y = 40, and "0" stands above it. Moving the segments means moving these too.
    Label3 = legend("Label3", "0", 528, 24);
    Label4 = legend("Label4", "1", 592, 88);
    Label5 = legend("Label5", "2", 592, 160);
    Label6 = legend("Label6", "3", 528, 200);
    Label7 = legend("Label7", "4", 504, 168);
    Label8 = legend("Label8", "5", 504, 80);
    Label9 = legend("Label9", "6", 528, 112);
    Label10 = legend("Label10", "7", 608, 200);

    const QFont large = classic_face(13);
    Label_Text = new QLabel(tr("Настройка"), this);
    Label_Text->setObjectName(QStringLiteral("Label_Text"));
    Label_Text->setFont(large);
    Label_Text->move(16, 8);
    Label_Text->adjustSize();

    Label1 = placed(new QLabel(tr("Цифровой код состояния индикатора"), this), "Label1",
                    QRect(8, 288, 245, 16));
    Label1->setFont(large);

    Edit1 = placed(new UpperEdit(this), "Edit1", QRect(264, 284, 73, 24));
    Edit1->setFont(large);
    // Eight hexadecimal digits of 4 bits each make the 32 bits of Led_code.
    Edit1->setMaxLength(8);
    Edit1->setText(QStringLiteral("00000000"));
    Label1->setBuddy(Edit1);
    // Copies the label's text once; a later change of the label would have to be repeated here.
    Edit1->setAccessibleName(Label1->text());

    auto button = [this, &large](const char *name, const QString &caption, const QRect &geometry,
                                 void (TForm1::*handler)()) {
        auto *b = placed(new PushButton(caption, this), name, geometry);
        b->setFont(large);
        // handler is copied into the lambda, which runs after buildControls() has returned; large
        // is only used during the call.
        connect(b, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        return b;
    };
    Button3 = button("Button3", tr("Обновить"), QRect(344, 284, 75, 25), &TForm1::Button3Click);
    Button1 = button("Button1", QStringLiteral("OK"), QRect(552, 264, 75, 25), &TForm1::Button1Click);
    Button2 = button("Button2", tr("Отменить"), QRect(552, 296, 75, 25), &TForm1::Button2Click);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Button3);
    setTabOrder(Button3, Segments);
    Button1->setFocus(); // first in the tab order takes the focus at the first showing
}

// Has to follow every change of Led_code, including one made from outside. It also replaces
// whatever stands in Edit1, so a code typed but not yet read is lost.
void TForm1::Out_data()
{
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 8; ++k)
            Image_D[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)]->setVisible(
                segment_lit(Led_code, n, k));
    Edit1->setText(QString::fromStdString(pattern_code_text(Led_code)));
    Segments->show_code(Led_code);
}

// The segment toggled, by the mouse or the keyboard, is the one the
// keyboard's mark stands on from then on.
void TForm1::toggle_segment(int n, int k)
{
    // XOR flips this one bit and leaves the other 31 alone; a second toggle restores it.
    Led_code ^= segment_mask(n, k);
    // Moved before Out_data(), so that with the focus on Segments a screen reader is told of the
    // segment first and of its change after.
    Segments->set_current({n, k});
    Out_data();
}

void TForm1::Button3Click()
{
    Led_code = pattern_code_from_text(Edit1->text().toStdU32String());
    // Writes the code back in its standard form, so the user sees how the text was read.
    Out_data();
}

// Sends Led_code, not the text in Edit1. The pattern goes out before the window hides, so an
// opener connected directly has it by the time closed arrives.
void TForm1::Button1Click()
{
    Out_data();
    emit pattern_chosen(Led_select, Led_code);
    Button2Click();
}

void TForm1::Button2Click()
{
    hide();
}

void TForm1::come_forward()
{
    // A minimized window still counts as visible, so this turns away only an editor that is not
    // open.
    if (!isVisible())
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Hiding here means the close that goes on after accept() finds the window already hidden, and
    // closed is emitted once.
    if (isVisible())
        run_guarded([this] { Button2Click(); });
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        run_guarded([this] { Button2Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimized, and must
    // not tell the opener that editing is over.
    if (!event->spontaneous())
        emit closed();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    // Neighbouring bars overlap at the corners of their rectangles; a click
    // on a segment picture goes to the segment whose drawn shape holds the
    // point. A click outside every shape stays with the picture on top, which
    // received it.
    const auto *picture = qobject_cast<const Picture *>(watched);
    // The second press of a quick pair arrives as a double click; without it, two fast clicks
    // would toggle only once.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && picture) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // segment_at() works in window coordinates. The point (114, 50) lies on the picture of
            // segment 1, created later and so on top, but inside the shape of segment 0, which is
            // the one toggled.
            const QPointF at = picture->mapTo(this, mouse->position());
            if (const std::optional<SegmentPlace> place = segment_at(at.x(), at.y())) {
                run_guarded([this, place] { toggle_segment(place->n, place->k); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
