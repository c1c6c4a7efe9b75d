/*
 * Keeps the manual's pictures within the page by rewriting their formats in the loaded document.
 * fit_pictures runs after each page load and each resize and starts from a picture's natural size,
 * not the size last set, so pictures grow back as well as shrink. widest_picture uses the same
 * natural sizes, from which a caller can choose a window width.
 */
#include "ui/help/manual_browser.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>
#include <cmath>

ManualBrowser::ManualBrowser(QWidget *parent) : QTextBrowser(parent) {}

void ManualBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    QTextBrowser::doSetSource(name, type);
    fit_pictures();
}

void ManualBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    fit_pictures();
}

QSize ManualBrowser::natural_size(const QString &picture) const
{
    QVariant image = document()->resource(QTextDocument::ImageResource, QUrl(picture));
    if (!image.isValid())
        image = const_cast<ManualBrowser *>(this)->loadResource(QTextDocument::ImageResource, QUrl(picture));
    if (image.canConvert<QImage>())
        return image.value<QImage>().size();
    // An invalid size, -1 by -1: widest_picture ignores it because it counts from 0, and
    // fit_pictures skips it as empty.
    return {};
}

int ManualBrowser::widest_picture() const
{
    int widest = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                widest = std::max(widest, natural_size(it.fragment().charFormat().toImageFormat().name()).width());
    return widest;
}

// Every picture at its own size where its paragraph has room for it, else
// at the paragraph's width.
void ManualBrowser::fit_pictures()
{
    const qreal page = viewport()->width() - 2 * document()->documentMargin();
    QTextCursor cursor(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // With an 800-pixel viewport and a document margin of 4, page is 792; a left margin of 40
        // leaves 752, so a picture of 1504 by 1000 becomes 752 by 500.
        const qreal room = page - block.blockFormat().leftMargin() - block.blockFormat().rightMargin()
                           - block.blockFormat().textIndent();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QSize natural = natural_size(format.name());
            // Also keeps the height calculation below from dividing by a zero width.
            if (natural.isEmpty() || room <= 0)
                continue;
            const qreal width = std::floor(std::min<qreal>(natural.width(), room));
            // A picture already at the right width is not edited, which spares the document a new
            // layout.
            if (format.width() == width)
                continue;
            format.setWidth(width);
            format.setHeight(std::floor(natural.height() * width / natural.width()));
            // The picture has to be selected: without a selection setCharFormat would leave its
            // format as it is.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}
