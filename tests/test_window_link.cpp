// The main window following the module link: menus, lamp, version, warning,
// frequency and messages, with the link on a scripted port.
#include "support/answered_boxes.h"
#include "support/link_rig.h"
#include "support/scripted_port.h"
#include "support/connection_menus.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/picture.h"
#include "ui/platform/upper_edit.h"

#include <QCheckBox>
#include <QLabel>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace {

// The window on a scripted port; the test steps the tick itself.
struct Rig {
    // The settings and the port are declared before the window because members are built in this
    // order and destroyed in reverse: the window is given both, so they have to exist before it
    // and outlast it.
    Settings_struct settings;
    ScriptedPort port;
    TMain main{settings, &port};
    int ticks = 0;

    // Stops the window's own timer, so that the link moves only when a test calls tick().
    // Otherwise each turn of the event loop could add ticks, and the tests that count them would
    // no longer be repeatable.
    Rig() { main.Timer1->stop(); }

    // Runs the link's timer handler n times. The port gets the number of the tick before the
    // handler runs, so a frame sent from it carries that number; numbering starts at 1.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            port.stamp = ++ticks;
            main.Link.Timer1Timer();
        }
    }
    // Turns hex text into bytes, lets them arrive in one piece and gives the link four ticks to
    // take them. Those ticks count towards polls and time limits as well.
    void answer(const char *bytes)
    {
        port.arrive(hex(bytes));
        tick(4);
    }
    // Takes a disconnected window through the whole handshake; `version` is the two data bytes of
    // the last reply as hex text. On a fresh rig this uses 1 + 4 * 4 = 17 ticks.
    void connect(const char *version = "2d 01")
    {
        main.MainMenu_connect->trigger();
        tick();
        answer("10 28 00");
        answer("10 20 00");
        answer("40 80 00");
        answer(QByteArray("44 80 28 02 ").append(version).constData());
    }
    // Ticks up to the next poll and answers it.
    void tick_to_poll_answered(const char *reply)
    {
        // The lamp is shown while a poll waits for its reply, so it marks the tick at which one
        // went out. The loop has no limit of its own: the link must be connected and polling.
        while (main.Image_flash->isHidden())
            tick();
        answer(reply);
    }
    // The tests read the link's state from this text: "connect COMs" when disconnected, empty
    // while the handshake runs or after a failed opening, "discon control" when connected.
    QString menus() const { return connection_menus(main); }
};

// The rig with the pattern editor of the application.
struct EditorRig : Rig {
    // The base is built first, so the window exists when the constructor hands it the editor. On
    // the way out the editor is destroyed before the window.
    TForm1 form;
    EditorRig() { main.set_pattern_editor(form); }
};

// A key pressed with the main window active, as the user presses it.
void press(TMain &main, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    // A real key goes to the widget with the focus. When nothing has the focus, or it lies in
    // another window, the key goes to the main window itself.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &main ? focus : &main, key, modifiers);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own window, port and settings; the box handler is
// set outside them, so a test that installs one with set_box_handler removes it again before its
// locals go.
class TestWindowLink : public QObject {
    Q_OBJECT
private slots:
    void connecting_follows_the_handshake()
    {
        Answered_boxes boxes;
        Rig rig;
        QCOMPARE(rig.menus(), QStringLiteral("connect COMs"));
        rig.main.Menu_sel_COM2->trigger();
        rig.main.MainMenu_connect->trigger();
        QCOMPARE(rig.port.opened, QStringList{"COM2"});
        // Both groups of items are off as soon as the connection is asked for, before any tick has
        // run.
        QCOMPARE(rig.menus(), QString());
        rig.tick();
        rig.answer("10 28 00");
        rig.answer("10 20 00");
        rig.answer("40 80 00");
        // The third reply is the one that connects: the menus change before the version has been
        // received.
        QCOMPARE(rig.menus(), QStringLiteral("discon control"));
        rig.answer("44 80 28 02 2d 01"); // version 3.01, with CAN
        // The version comes low byte first: 2d 01 is 0x012D = 301, shown as 03.01.
        QCOMPARE(rig.main.MaskEdit_Version->text(), QStringLiteral("03.01"));
        // The window is never shown here, so isVisible() would be false whatever the label's
        // state. isHidden() reports the label's own flag.
        QVERIFY(rig.main.Label_CAN2_0B->isHidden());
        QVERIFY(boxes.boxes.empty());
    }

    void warning_follows_the_version()
    {
        Rig rig;
        // 2c 01 is 0x012C = 300, an even number, hence the clear bit 0.
        rig.connect("2c 01"); // 3.00: bit 0 clear, no CAN
        QCOMPARE(rig.main.MaskEdit_Version->text(), QStringLiteral("03.00"));
        QVERIFY(!rig.main.Label_CAN2_0B->isHidden());
    }

    void lamp_and_frequency_follow_the_poll()
    {
        Rig rig;
        rig.connect();
        // Drops the handshake's frames, so that the search below sees only what is sent from here
        // on.
        rig.port.clear_sent();
        // After connect() the count is 17, so this runs 51 - 17 + 50 = 84 ticks and stops at 101:
        // past the multiple of 51 at tick 51 and just short of the next one at 102.
        rig.tick(51 - (rig.ticks % 51) + 50); // well past the next poll
        // Each sent entry begins with its tick, so the frame is searched for in the joined text
        // and the exact tick does not matter.
        QVERIFY(rig.port.sent().join(' ').contains(QStringLiteral("44 80 1d 02 00")));
        QVERIFY(!rig.main.Image_flash->isHidden());
        rig.answer("44 80 1d 02 e8 03");
        QVERIFY(rig.main.Image_flash->isHidden());
        // e8 03 is low byte first, 0x03E8 = 1000, padded to five digits. The same value has to
        // reach the settings record given to the window.
        QCOMPARE(rig.main.MaskEdit_Freq_out->text(), QStringLiteral("01000"));
        QCOMPARE(rig.settings.Freq, 1000u);
    }

    void reading_the_settings_fills_the_window()
    {
        Rig rig;
        rig.connect();
        rig.main.N6->trigger();
        rig.tick();
        // The settings come in three replies, whose third byte is the offset and fourth the count:
        // 16 bytes at 00, 16 at 10 and 8 at 20. Together that is 40 bytes, the 0x28 that a write
        // frame announces.
        QByteArray first("44 80 00 10 ");
        first += "01 00 00 3f 06 00 00 00 00 00 00 00 00 09 00 00";
        rig.answer(first.constData());
        rig.answer("44 80 10 10 00 11 00 13 00 00 00 00 00 00 00 00 00 00 00 00");
        rig.answer("44 80 20 08 00 00 00 00 00 00 00 00");
        // Here the high byte comes first, 3f before 06, unlike in the version and the frequency.
        // The field shows the value as eight hex digits.
        QCOMPARE(rig.settings.LED_Start, 0x3F06u);
        QCOMPARE(rig.main.Edit_LED_Start->text(), QStringLiteral("00003F06"));
        QCOMPARE(rig.main.MaskEdit_Time_out_interf->text(), QStringLiteral("05.0"));
        // The second chunk starts with 00 11 00 13: 0x11 is 17 and 0x13 is 19, each padded to
        // three digits.
        QCOMPARE(rig.main.MaskEdit_RS485_adres->text(), QStringLiteral("017"));
        QCOMPARE(rig.main.MaskEdit_Number_board->text(), QStringLiteral("019"));
        QVERIFY(rig.main.CheckBox_RS485_set_param->isChecked());
    }

    // A reply that cannot be taken shows nothing: cut short, bytes in front,
    // the reply of another request (a read of 10 answered by that of 20), or
    // the request's own bytes back. The window keeps what it showed, a save
    // afterwards writes the same file as before, and the connection goes on,
    // but for a line that echoes, which ends it. A command ends with one box
    // that says so (a write, reset or store: that it went out unconfirmed);
    // a poll with none.
    void unfit_reply_leaves_the_window_data()
    {
        QTest::addColumn<QString>("request"); // read, write, reset, store, poll, connect
        QTest::addColumn<QStringList>("replies"); // "echo": the frame just sent
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("menus");
        const QString unfit = QStringLiteral("Ответ модуля UX40 не подходит к запросу");
        const QString write_unconfirmed =
            QStringLiteral("Настройки отправлены, подтверждение не получено: ответ модуля UX40 не подходит к запросу");
        const QString ask_write = QStringLiteral("Выполнить передачу параметров в модуль ЖР57?");
        const QString ask_reset = QStringLiteral("Выполнить сброс модуля ЖР57?");
        const QString ask_store =
            QStringLiteral("Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?");
        const QString echo = QStringLiteral("Линия возвращает посланные байты: модуль UX40 не отвечает");
        // Well-formed chunks with distinct data bytes. If a read that fails later had already
        // shown them, the comparison of the window's contents would find the change.
        const QString first = QStringLiteral("44 80 00 10 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab ac ad ae af b0");
        const QString second = QStringLiteral("44 80 10 10 b1 b2 b3 b4 b5 b6 b7 b8 b9 ba bb bc bd be bf c0");
        const QString connected = QStringLiteral("discon control");

        // The header announces 8 bytes and only 7 follow. The two good chunks before it must not
        // be shown either: a read is taken whole or not at all.
        QTest::newRow("third chunk a byte short")
            << "read" << QStringList{first, second, "44 80 20 08 f1 f2 f3 f4 f5 f6 f7"} << QStringList{unfit}
            << connected;
        QTest::newRow("first chunk answered by the third")
            << "read" << QStringList{"44 80 20 08 f1 f2 f3 f4 f5 f6 f7 f8"} << QStringList{unfit} << connected;
        QTest::newRow("second chunk answered by the third")
            << "read" << QStringList{first, "44 80 20 08 f1 f2 f3 f4 f5 f6 f7 f8"} << QStringList{unfit} << connected;
        // The offset is the one asked for, but the count is 08 where the request was for 10, so
        // the offset alone does not make a reply fit.
        QTest::newRow("second chunk of another count")
            << "read" << QStringList{first, "44 80 10 08 b1 b2 b3 b4 b5 b6 b7 b8"} << QStringList{unfit} << connected;
        // The count says 02 and one data byte follows. A poll is not started by the user, so no
        // box is expected.
        QTest::newRow("frequency a byte short") << "poll" << QStringList{"44 80 1d 02 e8"} << QStringList() << connected;
        // After the 55 comes a complete confirmation, 42 80 00. It still must not count: a reply
        // has to fit from its first byte.
        QTest::newRow("write, a stray byte in front")
            << "write" << QStringList{"55 42 80 00"} << QStringList{ask_write, write_unconfirmed} << connected;
        QTest::newRow("write, cut short") << "write" << QStringList{"42 80"} << QStringList{ask_write, write_unconfirmed}
                                          << connected;
        QTest::newRow("reset, a stray byte in front")
            << "reset" << QStringList{"55 42 80 00"}
            << QStringList{ask_reset, QStringLiteral("Запрос сброса отправлен, подтверждение не получено: ответ модуля "
                                                     "UX40 не подходит к запросу")}
            << connected;
        // A whole and valid frame, but one that answers the frequency poll and not the store
        // request.
        QTest::newRow("store answered by a frequency")
            << "store" << QStringList{"44 80 1d 02 e8 03"}
            << QStringList{ask_store, QStringLiteral("Запрос сохранения отправлен, подтверждение не получено: ответ "
                                                     "модуля UX40 не подходит к запросу")}
            << connected;
        QTest::newRow("write echoed") << "write" << QStringList{"echo"} << QStringList{ask_write, echo}
                                      << "connect COMs";
        // The echo comes during the handshake, before any command, so the only box is the one
        // about the line, with no question ahead of it.
        QTest::newRow("mode request echoed") << "connect" << QStringList{"echo"} << QStringList{echo} << "connect COMs";
    }
    void unfit_reply_leaves_the_window()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, boxes);
        QFETCH(QString, menus);
        QTemporaryDir dir;
        Rig rig;
        // A filled record is put on show first, so that a field cleared or overwritten by an unfit
        // reply differs from what stood there.
        rig.settings = sample_record();
        rig.main.Data_out_form();
        // The "connect" row starts disconnected, because the handshake is itself the request under
        // test.
        if (request != u"connect") {
            rig.connect();
            // d2 04 is 0x04D2 = 1234, a known frequency that must still be shown at the end. It
            // also puts the start just behind a poll, so that 51 ticks later the next one is out.
            rig.tick_to_poll_answered("44 80 1d 02 d2 04"); // 1234
        }
        const QString before_file = dir.filePath(QStringLiteral("before.z57"));
        {
            // The block limits the scripted file name to this one save; the second save below has
            // its own.
            const Answered_dialogs dialogs(before_file);
            rig.main.N3Click();
        }
        const Window_contents shown = window_contents(rig.main);
        const QString freq_shown = rig.main.MaskEdit_Freq_out->text();

        // Yes lets the write, reset and store questions through, so that their requests are really
        // sent.
        Answered_boxes answered(BoxAnswer::Yes);
        rig.port.clear_sent();
        if (request == u"poll") {
            rig.tick(51);
            QVERIFY(!rig.main.Image_flash->isHidden());
        } else {
            QAction *item = request == u"read"    ? rig.main.N6
                            : request == u"write" ? rig.main.N7
                            : request == u"reset" ? rig.main.N8
                            : request == u"store" ? rig.main.N9
                                                  : rig.main.MainMenu_connect;
            item->trigger();
            // The menu item only asks for the request; the tick sends it. The loop below needs
            // that frame to be out, since "echo" returns the last one sent.
            rig.tick();
        }
        for (const QString &reply : replies) {
            // Entries have the form "tick: bytes", and section() from field 1 drops the tick. The
            // entry is looked up anew for each reply, because a read sends its next request after
            // a chunk it has taken.
            const QString last_sent = rig.port.sent().constLast().section(QStringLiteral(": "), 1);
            rig.answer((reply == u"echo" ? last_sent : reply).toLatin1().constData());
        }
        QCoreApplication::processEvents(); // the window opens the link's boxes from its event loop
        QCOMPARE(answered.texts(), boxes);
        // changes() is compared with an empty list, so a failure prints the fields that differ.
        QCOMPARE(changes(shown, window_contents(rig.main)), QStringList());
        QCOMPARE(rig.main.MaskEdit_Freq_out->text(), freq_shown);
        QCOMPARE(rig.menus(), menus);
        if (request == u"poll")
            QVERIFY(rig.main.Image_flash->isHidden());

        const QString after_file = dir.filePath(QStringLiteral("after.z57"));
        {
            const Answered_dialogs dialogs(after_file);
            rig.main.N3Click();
        }
        // Equal files show that the data behind the window is unchanged too, not just the text in
        // its fields. The hex form makes a difference readable in the output.
        QCOMPARE(read_file(after_file).toHex(' '), read_file(before_file).toHex(' '));
        // One more turn of the event loop catches a box that comes late, after the reply has
        // already been dealt with.
        QCoreApplication::processEvents();
        QCOMPARE(answered.texts(), boxes);
    }

    // The window stays usable while «Загрузить настройки в модуль?» is open:
    // what goes out is what it shows when «Да» is pressed, and after the
    // success the window agrees with the module. A value made invalid behind
    // the question gets its box, and nothing is sent.
    void write_takes_the_window_as_it_is_at_yes_data()
    {
        QTest::addColumn<QString>("typed"); // into «Номер модуля» while the question is open
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("sent");
        const QString ask = QStringLiteral("Выполнить передачу параметров в модуль ЖР57?");
        QTest::newRow("another valid number") << "222" << QStringList{ask, "Параметры успешно переданы в модуль ЖР57"}
                                              << true;
        QTest::newRow("an invalid number") << "000" << QStringList{ask, "Неверное значение номера модуля."}
                                           << false;
    }
    void write_takes_the_window_as_it_is_at_yes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(bool, sent);
        Rig rig;
        rig.settings = sample_record();
        // 111 is neither of the typed numbers, so a frame made from the window as it was before
        // the question could not pass.
        rig.settings.Number_board = 111;
        rig.main.Data_out_form();
        rig.connect();
        rig.port.clear_sent();
        QStringList shown;
        // The handler stands in for the open box: it changes the field first and answers Yes
        // afterwards, as a user typing behind the question would. Other boxes are noted and closed
        // with Ok, without typing.
        set_box_handler([&](const BoxRequest &box) {
            shown << box.text;
            if (box.buttons != BoxButtons::YesNo)
                return BoxAnswer::Ok;
            rig.main.MaskEdit_Number_board->setText(typed);
            return BoxAnswer::Yes;
        });
        rig.main.N7->trigger();
        rig.tick();
        if (!sent) {
            // The handler refers to this function's locals, so it must be removed before the early
            // return.
            set_box_handler({});
            QCOMPARE(shown, boxes);
            QCOMPARE(rig.port.sent(), QStringList());
            return;
        }
        // The expected frame is built from a copy, which leaves the window's record alone. By now
        // that record must hold the typed number; 222 fits its single byte.
        Settings_struct expected = rig.settings;
        QCOMPARE(expected.Number_board, std::uint8_t(typed.toInt()));
        std::array<std::uint8_t, Settings_buf_size> image{};
        Data_in_buf(expected, image.data());
        const QByteArray frame =
            hex("42 80 00 28") + QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size())) + hex("00");
        // Exactly one frame, sent in the latest tick: the header 42 80 00 28, the 0x28 = 40 bytes
        // of settings and a closing 00.
        QCOMPARE(rig.port.sent(), QStringList{sent_at(rig.ticks, frame.toHex(' ').constData())});
        rig.answer("42 80 00");
        QCoreApplication::processEvents();
        set_box_handler({});
        QCOMPARE(shown, boxes);
        QCOMPARE(rig.main.MaskEdit_Number_board->text(), typed);
    }

    void unanswered_request_disconnects_with_one_message()
    {
        Answered_boxes boxes;
        Rig rig;
        rig.connect();
        rig.main.Main_menu_discon->trigger();
        // The request to disconnect is left without a reply for 101 ticks, which must be enough
        // for the link to give up by itself.
        rig.tick(101);
        QCOMPARE(rig.menus(), QStringLiteral("connect COMs"));
        QVERIFY(rig.main.Image_flash->isHidden());
        QCOMPARE(rig.port.closes, 1);
        // The box is opened from the event loop and not inside the tick, so the test has to wait
        // for it.
        QTRY_COMPARE(boxes.boxes.size(), std::size_t{1});
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Нет ответа от модуля UX40"));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка связи"));
    }

    // The window is disabled and enabled again in several ways; the menus
    // that the link switches keep the link's state through every one of
    // them, as do their shortcuts, also when the link changes state while
    // the window is disabled.
    void link_menus_survive_the_window_disabled_data()
    {
        QTest::addColumn<QString>("before"); // link state before: "disconnected", "connected"
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("meanwhile"); // "", "connecting" or "disconnecting" while the editor is open
        QTest::addColumn<bool>("connected");    // afterwards
        // Six ways for each of the two link states give 12 rows; the two below add a link that
        // changes while the window is disabled.
        const QStringList ways = {"editor OK", "editor Отменить", "editor closed", "disabled", "box", "dialog"};
        for (const char *before : {"disconnected", "connected"})
            for (const QString &way : ways)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(before), way)))
                    << before << way << "" << (QLatin1String(before) == QLatin1String("connected"));
        QTest::newRow("connected while the editor is open") << "disconnected" << "editor OK" << "connecting" << true;
        QTest::newRow("disconnected while the editor is open")
            << "connected" << "editor Отменить" << "disconnecting" << false;
    }

    void link_menus_survive_the_window_disabled()
    {
        QFETCH(QString, before);
        QFETCH(QString, way);
        QFETCH(QString, meanwhile);
        QFETCH(bool, connected);
        EditorRig rig;
        // Focus, shortcuts and popup menus need a window that is really shown and active, unlike
        // in the tests that only read fields.
        rig.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.main));
        if (before == QLatin1String("connected"))
            rig.connect();
        // The request is made while the menu can still be used; opening the editor disables the
        // window. Its replies arrive later, behind the editor.
        if (meanwhile == QLatin1String("connecting"))
            rig.main.MainMenu_connect->trigger();
        else if (meanwhile == QLatin1String("disconnecting"))
            rig.main.Main_menu_discon->trigger();

        if (way.startsWith(QLatin1String("editor"))) {
            rig.main.Button_Set_LED_Wait->click();
            QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
            QVERIFY(!rig.main.isEnabled());
            if (meanwhile == QLatin1String("connecting")) {
                rig.tick();
                rig.answer("10 28 00");
                rig.answer("10 20 00");
                rig.answer("40 80 00");
                rig.answer("44 80 28 02 2d 01");
            } else if (meanwhile == QLatin1String("disconnecting")) {
                // One tick sends the request to disconnect, and a single reply completes it.
                rig.tick();
                rig.answer("10 28 00");
            }
            if (way == QLatin1String("editor OK"))
                rig.form.Button1->click();
            else if (way == QLatin1String("editor Отменить"))
                rig.form.Button2->click();
            else
                rig.form.windowHandle()->close();
        } else if (way == QLatin1String("disabled")) {
            rig.main.setEnabled(false);
            rig.main.setEnabled(true);
        } else if (way == QLatin1String("box")) {
            bool answered = false;
            // The reaction is registered before the item is triggered, because a modal box holds
            // trigger() until it is closed. The flag proves that the box did appear.
            when_shown<QMessageBox>([&](QMessageBox *box) {
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == QStringLiteral("Нет"))
                        button->click();
                answered = true;
            });
            rig.main.N4->trigger(); // "Сброс формы?", answered "Нет"
            QVERIFY(answered);
        } else if (way == QLatin1String("dialog")) {
            bool cancelled = false;
            when_shown<QFileDialog>([&](QFileDialog *dialog) {
                dialog->reject();
                cancelled = true;
            });
            press(rig.main, Qt::Key_O); // "Открыть", cancelled
            QVERIFY(cancelled);
        }
        QVERIFY(rig.main.isEnabled());
        if (!way.startsWith(QLatin1String("editor")))
            rig.main.activateWindow(); // the user turns back to it; the editor does so itself
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&rig.main));
        QCOMPARE(rig.main.Link.connect_flag, connected ? 1 : 0);
        QCOMPARE(rig.menus(), connected ? QStringLiteral("discon control") : QStringLiteral("connect COMs"));

        // The shortcuts and the port's submenu, as the user tries them.
        const Answered_boxes boxes(BoxAnswer::No);
        rig.port.clear_sent();
        QMenu *connection = rig.main.N10; // "Соединение" > "Выбор COM порта" > "COM 3"
        connection->popup(QPoint(0, 0));
        QTRY_VERIFY(connection->isVisible());
        // The Right key opens the submenu of the active item only if that item is enabled, so this
        // tries the port choice as the user meets it. When connected, the wait runs its full 300
        // ms and has to fail.
        connection->setActiveAction(rig.main.MainMenu_COM1_sel->menuAction());
        QTest::keyClick(connection, Qt::Key_Right);
        const bool opened = QTest::qWaitFor([&] { return rig.main.MainMenu_COM1_sel->isVisible(); }, 300);
        QCOMPARE(opened, !connected);
        if (opened) {
            rig.main.MainMenu_COM1_sel->setActiveAction(rig.main.Menu_sel_COM3);
            QTest::keyClick(rig.main.MainMenu_COM1_sel, Qt::Key_Return);
        } else {
            connection->close();
        }
        QTRY_VERIFY(!connection->isVisible());
        QCOMPARE(rig.main.Menu_sel_COM3->isChecked(), !connected);
        // COM1 is the choice to begin with, so it stays checked when the submenu could not be
        // opened.
        QCOMPARE(rig.main.Menu_sel_COM1->isChecked(), connected);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&rig.main));
        press(rig.main, Qt::Key_R); // "Сброс модуля", answered "Нет" when connected
        press(rig.main, Qt::Key_L); // "Прочитать настройки из модуля"
        if (connected) {
            // The No keeps the reset from being sent, and the second shortcut then sets the read
            // going. That both react shows that they were enabled again with the window.
            QCOMPARE(boxes.texts(), QStringList{"Выполнить сброс модуля ЖР57?"});
            QCOMPARE(rig.main.Link.command, code::read);
            return;
        }
        QCOMPARE(rig.main.Link.command, code::none);
        // 120 ticks is more than two poll intervals of 51, so a request or poll wrongly set going
        // would have been sent by now.
        rig.tick(120);
        QCOMPARE(rig.port.sent(), QStringList());
        QVERIFY(boxes.boxes.empty());
        QCOMPARE(rig.menus(), QStringLiteral("connect COMs"));
    }

    void failed_opening_recovers_when_the_guard_fires()
    {
        Answered_boxes boxes;
        Rig rig;
        rig.port.fail_open = QStringLiteral("Specified device not found (COM1).");
        rig.main.MainMenu_connect->trigger();
        QCOMPARE(boxes.boxes.size(), std::size_t{1});
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Specified device not found (COM1)."));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(rig.menus(), QString());
        QVERIFY(rig.main.Timer_TimeOut->isActive());
        // The link's ticks do not end this state, however many run; recovery comes from the
        // separate guard timer. Nothing may be sent on a port that did not open.
        rig.tick(300);
        QVERIFY(rig.port.sent().isEmpty());
        // the real guard timer, 2000 ms
        QTRY_COMPARE_WITH_TIMEOUT(rig.menus(), QStringLiteral("connect COMs"), 10000);
        QVERIFY(!rig.main.Timer_TimeOut->isActive());
    }

    void link_goes_on_behind_a_box_opened_by_the_tick()
    {
        // Real 10 ms ticks: the write is confirmed, and while the success
        // message is open the frequency polls still go out.
        Settings_struct settings;
        // Built without Rig, which would stop the window's timer: here the ticks have to come from
        // the event loop.
        ScriptedPort port;
        TMain main(settings, &port);
        // Both numbers are filled in so that the write is not refused for an invalid value; the
        // spaces pad them to three places.
        main.MaskEdit_RS485_adres->setText(QStringLiteral("  1"));
        main.MaskEdit_Number_board->setText(QStringLiteral("  1"));
        auto wait_for = [&](const char *frame) {
            const QString bytes = QString::fromLatin1(frame);
            QTRY_VERIFY_WITH_TIMEOUT(port.sent().join(' ').contains(bytes), 10000);
            // Clearing after each match makes the next wait depend on a new frame and not on one
            // already seen.
            port.clear_sent();
        };
        int polls_behind_box = 0;
        bool box_seen = false;
        set_box_handler([&](const BoxRequest &r) {
            if (r.buttons == BoxButtons::YesNo)
                return BoxAnswer::Yes;
            box_seen = r.text == QStringLiteral("Параметры успешно переданы в модуль ЖР57");
            // Waiting here keeps the box open while the event loop runs, so the link's timer goes
            // on. Each poll is answered, or the second could not follow; 10 27 is 0x2710 = 10000.
            for (int i = 0; i < 2; ++i) {
                const QString poll = QStringLiteral("44 80 1d 02 00");
                if (QTest::qWaitFor([&] { return port.sent().join(' ').contains(poll); }, 10000))
                    ++polls_behind_box;
                port.clear_sent();
                port.arrive(hex("44 80 1d 02 10 27"));
            }
            return BoxAnswer::Ok;
        });
        main.MainMenu_connect->trigger();
        wait_for("10 28 30");
        port.arrive(hex("10 28 00"));
        wait_for("10 20 30");
        port.arrive(hex("10 20 00"));
        wait_for("40 80 00");
        port.arrive(hex("40 80 00"));
        wait_for("44 80 28 02 00");
        port.arrive(hex("44 80 28 02 2d 01"));
        QTRY_VERIFY_WITH_TIMEOUT(menu_item_available(main.N7), 10000);
        main.N7->trigger();
        wait_for("42 80 00 28");
        port.arrive(hex("42 80 00"));
        QTRY_VERIFY_WITH_TIMEOUT(box_seen, 10000);
        QCOMPARE(polls_behind_box, 2);
        QTRY_COMPARE_WITH_TIMEOUT(main.MaskEdit_Freq_out->text(), QStringLiteral("10000"), 10000);
        // The handler refers to locals of this function and must be gone before they are.
        set_box_handler({});
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestWindowLink)
#include "test_window_link.moc"
