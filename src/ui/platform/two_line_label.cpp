#include "ui/platform/two_line_label.h"

#include <QEvent>

#include <algorithm>

TwoLineLabel::TwoLineLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize TwoLineLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), twoLineWidth()));
    return hint;
}

void TwoLineLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        twoLineWidth_ = -1;
    QLabel::changeEvent(event);
}

// The narrowest width at which the text takes no more than one line more
// than it takes on a very wide label.
int TwoLineLabel::twoLineWidth() const
{
    if (twoLineWidth_ < 0) {
        constexpr int kWide = 10000;
        const int twoLines = heightForWidth(kWide) + fontMetrics().lineSpacing();
        int narrow = 1;
        int wide = kWide;
        while (narrow < wide) {
            const int mid = narrow + (wide - narrow) / 2;
            if (heightForWidth(mid) <= twoLines)
                wide = mid;
            else
                narrow = mid + 1;
        }
        twoLineWidth_ = wide;
    }
    return twoLineWidth_;
}
