// The program's message boxes, the error box, and the seams tests use.
#include "link/com_port.h"
#include "link/link_texts.h"
#include "support/answered_boxes.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/message_box.h"
#include "ui/platform/quit_on_close.h"
#include "ui/platform/window_lifetime.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

namespace {

// The texts are sorted so that comparisons do not depend on the order in which the box lists its
// buttons.
QStringList button_texts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

// Boxes are tested in two ways. A handler set with set_box_handler() receives the request in place
// of a real box and gives the answer; without a handler a real QMessageBox opens, and when_shown()
// acts on it from inside the event loop.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row. The handlers capture local variables of a test by
    // reference, so one left in place would use dead variables and would also swallow the real
    // boxes of later tests.
    void cleanup() { set_box_handler(nullptr); }

    void seam_receives_every_box()
    {
        QList<BoxRequest> seen;
        set_box_handler([&](const BoxRequest &r) {
            seen << r;
            // What the handler returns is what Message_box() returns to its caller, so the two
            // kinds of box get different answers here.
            return r.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
        });
        QCOMPARE(Message_box(QStringLiteral("Выполнить сброс формы?"), QStringLiteral("Внимание!"), BoxButtons::YesNo),
                 BoxAnswer::No);
        QCOMPARE(Message_box(QStringLiteral("Файл не удается открыть."), QStringLiteral("Ошибка!")), BoxAnswer::Ok);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].caption, QStringLiteral("Внимание!"));
        // A plain message asks for no icon, and without a third argument it gets a single OK
        // button.
        QCOMPARE(seen[0].icon, BoxIcon::None);
        QCOMPARE(seen[1].buttons, BoxButtons::Ok);
    }

    void real_question_answers_data()
    {
        QTest::addColumn<int>("how"); // 0 Enter, 1 Escape, 2 close, 3 click "Нет"
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter answers the default, Да") << 0 << true;
        QTest::newRow("Escape is Нет") << 1 << false;
        QTest::newRow("closing is Нет") << 2 << false;
        QTest::newRow("click Нет") << 3 << false;
        // Way 4 destroys the box's QWindow and way 5 reports its native window as ended. In
        // neither case is a button pressed, yet Message_box() has to return, and with the negative
        // answer.
        QTest::newRow("native window destroyed is Нет") << 4 << false;
        QTest::newRow("native window ended from outside is Нет") << 5 << false;
    }

    void real_question_answers()
    {
        QFETCH(int, how);
        QFETCH(bool, yes);
        QString title, text;
        QStringList buttons;
        // The starting values differ from the expected ones, so a box that was never looked at
        // fails the comparisons below.
        Qt::WindowModality modality = Qt::ApplicationModal;
        QMessageBox::Icon icon = QMessageBox::Warning;
        bool owned = true;
        // Registered before the box is opened, because Message_box() does not return until the box
        // is answered. The values are copied out here since the box may be gone afterwards.
        when_shown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            buttons = button_texts(box);
            modality = box->windowModality();
            icon = box->icon();
            owned = box->parentWidget() != nullptr;
            if (how == 0)
                QTest::keyClick(box, Qt::Key_Return);
            else if (how == 1)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == 2)
                box->close();
            else if (how == 4)
                box->windowHandle()->destroy();
            else if (how == 5)
                native_window_ended(box->winId());
            else
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("Нет"))
                        b->click();
        });
        // Blocks in an event loop of its own until the action above has answered the box.
        const BoxAnswer answer =
            Message_box(QStringLiteral("Выполнить сброс модуля ЖР57?"), QStringLiteral("Внимание!"), BoxButtons::YesNo);
        QCOMPARE(answer, yes ? BoxAnswer::Yes : BoxAnswer::No);
        QCOMPARE(title, QStringLiteral("Внимание!"));
        QCOMPARE(text, QStringLiteral("Выполнить сброс модуля ЖР57?"));
        QCOMPARE(buttons, (QStringList{"Да", "Нет"}));
        // The box is neither modal nor owned by a window, so the rest of the program stays usable
        // while it is open.
        QCOMPARE(modality, Qt::NonModal);
        QCOMPARE(icon, QMessageBox::NoIcon);
        QVERIFY(!owned);
    }

    void the_application_runs_behind_an_open_box()
    {
        QWidget window;
        window.show();
        int ticks = 0;
        QTimer tick;
        // This timer stands for the work of the program behind the box: its ticks arrive only
        // while an event loop is running.
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(1);
        bool windowUsable = false;
        QStringList buttons;
        when_shown<QMessageBox>([&](QMessageBox *box) {
            buttons = button_texts(box);
            // close once the other timer has ticked behind the box
            auto *later = new QTimer(box);
            // Looks every 2 ms and leaves the box open until five ticks have been counted. The
            // timer is a child of the box, so it goes away with it.
            connect(later, &QTimer::timeout, box, [&, box] {
                if (ticks < 5)
                    return;
                // Read before the key press, while the box is still open; afterwards an enabled
                // window would prove nothing.
                windowUsable = window.isEnabled() && !QApplication::activeModalWidget();
                QTest::keyClick(box, Qt::Key_Return);
            });
            later->start(2);
        });
        // No event loop has run since the timer was started, so the ticks counted from here on
        // come from behind the box.
        const int before = ticks;
        QCOMPARE(Message_box(QStringLiteral("Нет ответа от модуля UX40"), QStringLiteral("Ошибка связи")), BoxAnswer::Ok);
        QVERIFY(ticks - before >= 5);
        QVERIFY(windowUsable);
        QCOMPARE(buttons, QStringList{"OK"});
    }

    void error_box_shows_what_escaped_data()
    {
        // Selects what the handler below throws. The expected box takes its text from the
        // exception, and for a port's error its hint as well.
        QTest::addColumn<int>("kind"); // 0 a standard exception, 1 a port's error, 2 anything else
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::newRow("standard exception shows its text") << 0 << "Specified device not found (COM4)." << "";
        QTest::newRow("a port's error shows its hint below")
            << 1 << "Can't open specified device COM2 (Error 13, Permission denied)"
            << "/dev/ttyUSB1 открывают только члены группы dialout.";
        // An int carries no message, so the box is still shown, but with an empty text and hint.
        QTest::newRow("anything else shows an empty text") << 2 << "" << "";
    }

    void error_box_shows_what_escaped()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QList<BoxRequest> seen;
        set_box_handler([&](const BoxRequest &r) {
            seen << r;
            return BoxAnswer::Ok;
        });
        // An item's handler throws; the box shows it and the loop goes on.
        QMenu menu;
        QAction *item = menu.addAction(QStringLiteral("Подключить"));
        bool after = false;
        // The handler is tied to the item through bind_menu_item(), which has to catch whatever
        // escapes: Qt does not support exceptions thrown through its signal code.
        bind_menu_item(item, &menu, [&] {
            if (kind == 0)
                throw std::runtime_error(text.toStdString());
            if (kind == 1)
                throw ComPortError(text.toStdString(), PortProblem::NoPermission, hint, 13);
            throw 42;
        });
        // trigger() runs the handler at once, so the exception is thrown inside this call.
        item->trigger();
        // This call is delivered by the event loop, so its arrival shows that the loop survived
        // the exception.
        QTimer::singleShot(0, this, [&] { after = true; });
        QTRY_VERIFY(after);
        // One exception gives one box, even after the loop has gone round.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, text);
        QCOMPARE(seen[0].hint, hint);
        QCOMPARE(seen[0].caption, QCoreApplication::applicationName());
        QCOMPARE(seen[0].icon, BoxIcon::Stop);
        QCOMPARE(seen[0].buttons, BoxButtons::Ok);
    }

    void closing_the_main_window_ends_the_program_behind_a_box()
    {
        QWidget main;
        // The filter watches the main window's events and must live as long as the window may be
        // closed.
        QuitOnClose quit_on_close;
        main.installEventFilter(&quit_on_close);
        main.show();
        BoxAnswer answer = BoxAnswer::Yes;
        bool returned = false;
        // Queued so that the box opens inside exec(), with its own loop nested in the main one.
        QTimer::singleShot(0, this, [&] {
            answer = Message_box(QStringLiteral("Выполнить сброс формы?"), QStringLiteral("Внимание!"),
                                 BoxButtons::YesNo);
            returned = true;
        });
        // The main window is closed while the box is still waiting. Both loops then have to end:
        // the box's with the answer No, the main one with code 0.
        when_shown<QMessageBox>([&](QMessageBox *) { main.close(); });
        QTimer guard;
        guard.setSingleShot(true);
        // If closing the window does not end the program, this makes exec() return 1 after 20
        // seconds, and the test fails where it would otherwise hang.
        connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // exec() can return only once the nested Message_box() call has returned, so the answer is
        // already set here.
        QVERIFY(returned);
        QCOMPARE(answer, BoxAnswer::No);
    }

    void real_error_box_has_stop_icon()
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QString below;
        // The icon and both texts are read while the box is open, since show_error_box() returns
        // only after Enter has closed it.
        when_shown<QMessageBox>([&](QMessageBox *box) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            below = box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QString error = QStringLiteral("Can't open specified device COM2 (Error 13, Permission denied)");
        const QString hint = QStringLiteral("Добавьте себя в группу: sudo adduser $USER dialout");
        show_error_box(error, hint);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(text, error);
        // The informative text may hold markup, so it is turned back into plain text and compared
        // as the user reads it.
        QCOMPARE(QTextDocumentFragment::fromHtml(below).toPlainText(), hint);
    }

    // How a box is drawn: the store question's line break ("\n\r", which
    // the text keeps) is one break, without a blank line or a space at the
    // start of the second line; a path in the hint is never broken across
    // lines; the box is wide enough for its caption in the title bar
    // (English "Settings error!" over a one-line message).
    void box_drawn_whole()
    {
        QString drawn, hint_drawn, below;
        int width = 0;
        const QString caption = QStringLiteral("Settings error!");
        when_shown<QMessageBox>([&](QMessageBox *box) {
            drawn = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The check below means something only while the source text really holds this pair. A
        // bare "\r" left in the box would be drawn as a space or a further break.
        QVERIFY(link_text::ask_store().contains(QLatin1String("\n\r")));
        Message_box(link_text::ask_store(), link_text::attention(), BoxButtons::YesNo);
        QCOMPARE(drawn, QStringLiteral("Сохранить текущие настроки модуля ЖР57\nв энергонезависимой памяти?"));

        when_shown<QMessageBox>([&](QMessageBox *box) {
            width = box->width();
            QTest::keyClick(box, Qt::Key_Return);
        });
        Message_box(QStringLiteral("Invalid module number."), caption);
        // The title bar's font is taken to be the application's in bold, and the room needed is
        // the caption's width in it plus six line heights.
        QFont title_font = QApplication::font();
        title_font.setBold(true);
        const QFontMetrics metrics(title_font);
        // The title bar's icon and buttons take about six lines' height.
        QVERIFY2(width >= metrics.horizontalAdvance(caption) + 6 * metrics.height(), qPrintable(QString::number(width)));

        when_shown<QMessageBox>([&](QMessageBox *box) {
            below = box->informativeText();
            // Qt gives the label of the informative text this object name. If no such label is
            // found, hint_drawn stays empty and the last check fails.
            if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
                hint_drawn = label->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QString hint = QStringLiteral("Устройства COM2 нет. Подключите адаптер UX40 или проверьте имя: "
                                            "подключённые адаптеры видны в /dev/serial/by-id/.");
        show_error_box(QStringLiteral("Specified device not found (COM2)."), hint);
        QCOMPARE(QTextDocumentFragment::fromHtml(below).toPlainText(), hint);
        // The path, with the full stop that follows it, is wrapped so that the label cannot break
        // it at a slash or hyphen.
        QVERIFY2(hint_drawn.contains(QLatin1String("<nobr>/dev/serial/by-id/.</nobr>")), qPrintable(hint_drawn));
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
