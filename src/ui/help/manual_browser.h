// The manual's page view: a text browser whose pictures are never wider
// than the page. A picture wider than the room beside the page's margins is
// shown scaled down to that room, its proportions kept, and again at its own
// size once the window is wide enough; so the page never needs a horizontal
// scroll bar for a picture.
#pragma once

#include <QTextBrowser>

class ManualBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ManualBrowser(QWidget *parent = nullptr);

    // The widest picture of the page at its own size (0 without pictures).
    int widest_picture() const;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit_pictures();
    QSize natural_size(const QString &picture) const;
};
