/*
 * Shows the manual in a window with history buttons, a search field and shortcuts. show_manual
 * finds or creates the window, has show_page load the main page only for a new one, and brings it
 * up, so a later call does not reload the page. The constructor wires the buttons to the browser's
 * own history, and find_next searches the page on show. show_page widens the window only while it
 * is hidden, so it has to run before the window is first shown.
 */
#include "ui/help/help_window.h"

#include "ui/help/manual_browser.h"
#include "ui/help/manual_location.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/window_lifetime.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

// The button is returned without a parent and belongs to the window once the layout takes it;
// `window` only lends its style for the icon.
QToolButton *tool_button(const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key,
                         const QString &tip, QWidget *window)
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setIcon(window->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Has to follow setText, which replaces the button's shortcut with the one its text defines,
    // or with none.
    b->setShortcut(key);
    b->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    b->setAutoRaise(true);
    return b;
}

QString not_found_page()
{
    QString places;
    // Paths go into HTML, so a & or < in a folder name must be escaped to show as it is.
    for (const QString &file : manual_candidates())
        places += QStringLiteral("<li><code>%1</code></li>").arg(file.toHtmlEscaped());
    return HelpWindow::tr("<h2>Инструкция не найдена</h2>"
                          "<p>Инструкция по работе устанавливается вместе с программой. "
                          "Программа искала её здесь:</p><ul>%1</ul>"
                          "<p>Установите программу заново из её пакета "
                          "(<code>sudo apt install ./zr57_*.deb</code>) или откройте файл "
                          "<code>%2</code> из исходных текстов программы.</p>")
        .arg(places, manual_in_sources());
}

} // namespace

HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Инструкция по работе"));

    browser_ = new ManualBrowser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true); // web addresses go to the desktop's browser

    back_ = tool_button(tr("Назад"), QStyle::SP_ArrowBack, QKeySequence::Back, tr("Предыдущая страница"), this);
    forward_ = tool_button(tr("Вперёд"), QStyle::SP_ArrowForward, QKeySequence::Forward, tr("Следующая страница"),
                           this);
    home_ = tool_button(tr("Содержание"), QStyle::SP_DirHomeIcon, QKeySequence(Qt::ALT | Qt::Key_Home),
                        tr("В начало инструкции"), this);
    // A new browser has no history; from here on its signals switch the two buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);

    find_ = new QLineEdit;
    find_->setObjectName(QStringLiteral("HelpFind"));
    find_->setPlaceholderText(tr("Найти в инструкции"));
    find_->setClearButtonEnabled(true);
    find_->setAccessibleName(find_->placeholderText());
    // Wide enough for its placeholder whole, beside the clear button.
    const QFontMetrics metrics(find_->font());
    // A 150-pixel text in a font 16 pixels high gives 150 + 48 + 8 = 206.
    const int whole = metrics.horizontalAdvance(find_->placeholderText()) + 3 * metrics.height() + 8;
    find_->setMinimumWidth(whole);
    // The maximum must not fall below the minimum: at 206 the field may grow to 260, while at 300
    // its width is fixed at 300.
    find_->setMaximumWidth(std::max(260, whole));
    connect(find_, &QLineEdit::returnPressed, this, &HelpWindow::find_next);
    auto *find_key = new QShortcut(QKeySequence::Find, this);
    connect(find_key, &QShortcut::activated, find_, [this] {
        find_->setFocus();
        // The old text is selected so that typing replaces it.
        find_->selectAll();
    });
    auto *close_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close_key, &QShortcut::activated, this, &QWidget::close);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home_);
    bar->addStretch(1);
    bar->addWidget(find_);
    // Made with the window as parent, this layout hands the window ownership of the widgets placed
    // in it and in the bar.
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(4);
    all->addLayout(bar);
    all->addWidget(browser_, 1);

    // Never larger than the screen; show_page() widens it for the pictures.
    QSize size(900, 740);
    // On a screen with 1024 by 600 available, the size becomes 900 by 540.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

QTextBrowser *HelpWindow::browser() const
{
    return browser_;
}

void HelpWindow::show_page(const QString &file)
{
    if (file.isEmpty()) {
        browser_->setHtml(not_found_page());
        return;
    }
    // Has to come before the measuring below, which walks the loaded document.
    browser_->setSource(QUrl::fromLocalFile(file));
    // Wide enough for the widest picture at its own size, where the screen
    // has room; narrower, the pictures are scaled down to the page.
    // (The page fills the window's width.)
    const int scroll_bar = browser_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, browser_);
    // A 1000-pixel picture with a document margin of 4, a frame of 1 and a scroll bar of 16 needs
    // 1000 + 8 + 2 + 16 = 1026.
    const int wanted = browser_->widest_picture() + qCeil(2 * browser_->document()->documentMargin())
                       + 2 * browser_->frameWidth() + scroll_bar;
    // Once the window is on screen its size is left to the user.
    if (!isVisible() && wanted > width()) {
        int widest = wanted;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            widest = std::min(widest, screen->availableSize().width() * 9 / 10);
        // The limit of nine tenths of the screen may be below the present width; the larger of the
        // two is taken so that the window does not shrink here.
        resize(std::max(width(), widest), height());
    }
}

// From the cursor on, and once more from the top when the rest of the page
// holds no match.
void HelpWindow::find_next()
{
    const QString text = find_->text();
    if (text.isEmpty())
        return;
    // A match becomes the selection, so pressing Enter again goes on to the next one.
    if (browser_->find(text))
        return;
    // If the text is nowhere on the page, the second search fails as well and the cursor stays at
    // the top.
    browser_->moveCursor(QTextCursor::Start);
    browser_->find(text);
}

void show_manual(QWidget *owner)
{
    // Looked up by type, among direct children only, so one owner gets one help window.
    auto *window = owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new HelpWindow(owner);
        window->show_page(manual_file());
    }
    keep_enabled(*window);
    fit_to_screen(*window);
    bring_up(*window);
}
