// Windows fitted to the screen they open on: kept where the screen holds
// them, otherwise made no larger than the screen's available area and moved
// into it; for the screens the program meets (1600×1000, 1024×600, and
// 1920×1200 at 200 %, which windows see as 960×600).
#include "ui/help/help_window.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/screen_fit.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

const QRect kLarge(0, 0, 1600, 1000);
const QRect kSmall(0, 0, 1024, 600);
const QRect kScaled(0, 0, 960, 600);
// A screen right of another, with a task bar along its top.
const QRect kSecond(1600, 40, 1280, 984);

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

    Settings_struct settings_;

private slots:
    void moved_inside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("moved");
        QTest::newRow("inside stays") << QRect(325, 183, 762, 647) << kLarge << QRect(325, 183, 762, 647);
        QTest::newRow("below and right") << QRect(325, 183, 762, 500) << kSmall << QRect(262, 100, 762, 500);
        QTest::newRow("beyond the right") << QRect(700, 0, 400, 300) << kSmall << QRect(624, 0, 400, 300);
        QTest::newRow("above and left") << QRect(-50, -20, 400, 300) << kSmall << QRect(0, 0, 400, 300);
        QTest::newRow("taller than the area: its top") << QRect(100, 300, 400, 700) << kSmall
                                                       << QRect(100, 0, 400, 700);
        QTest::newRow("another screen's task bar") << QRect(1700, 0, 400, 300) << kSecond
                                                   << QRect(1700, 40, 400, 300);
    }

    void moved_inside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, moved);
        QCOMPARE(::moved_inside(frame, area), moved);
    }

    // The main window is given (325, 183) and 762 × 647.
    void main_window_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("1600×1000: as given") << kLarge << QRect(325, 183, 762, 647);
        QTest::newRow("1024×600") << kSmall << QRect(262, 0, 762, 600);
        QTest::newRow("1920×1200 at 200 %") << kScaled << QRect(198, 0, 762, 600);
    }

    void main_window()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, frame);
        TMain main(settings_);
        fit_to_area(main, area);
        QCOMPARE(QRect(main.pos(), main.size()), frame);
        QVERIFY(area.contains(frame));
    }

    // The pattern editor has a fixed size: it can only move.
    void pattern_editor_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("1024×600: as given") << kSmall << QRect(266, 228, 638, 330);
        QTest::newRow("960×600: as given") << kScaled << QRect(266, 228, 638, 330);
        QTest::newRow("800×480") << QRect(0, 0, 800, 480) << QRect(162, 150, 638, 330);
    }

    void pattern_editor()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, frame);
        TForm1 editor;
        fit_to_area(editor, area);
        QCOMPARE(QRect(editor.pos(), editor.size()), frame);
    }

    // A window the window manager places keeps its size where the screen
    // holds it, and is made smaller where not; its place stays the window
    // manager's.
    void placed_by_the_window_manager_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600×1000") << kLarge << QSize(900, 740);
        QTest::newRow("1024×600") << kSmall << QSize(900, 600);
        QTest::newRow("960×600") << kScaled << QSize(900, 600);
        QTest::newRow("800×480") << QRect(0, 0, 800, 480) << QSize(800, 480);
    }

    void placed_by_the_window_manager()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        HelpWindow window(nullptr);
        window.resize(900, 740);
        fit_to_area(window, area);
        QCOMPARE(window.size(), size);
        QVERIFY(!window.testAttribute(Qt::WA_Moved));
    }

    // On a screen lower than the window (1366 × 768 at 150 %: 910 × 512 less
    // a panel), the vertical scroll bar takes its width from the content:
    // the window is widened by that much where the screen has room, so that
    // no horizontal bar appears, and stays inside the screen.
    void main_window_widened_for_its_content()
    {
        TMain main(settings_);
        main.move(150, 0);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.resize(762, 480);
        auto *scroll = main.findChild<QScrollArea *>(QStringLiteral("scroll"));
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        const QRect area(0, 0, 910, 490);
        main.fit_width_to_content(area);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(main.width() > 762);
        QVERIFY(area.contains(main.frameGeometry()));
        // Without room beside it, it stays as it is.
        main.resize(762, 480);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        const QRect frame = main.frameGeometry();
        main.fit_width_to_content(QRect(frame.topLeft(), QSize(frame.width(), 490)));
        QCOMPARE(main.width(), 762);
    }

    // On the screen itself (the test platform's is 800 × 800), frame
    // included, once the window is shown.
    void shown_on_its_screen()
    {
        TMain main(settings_);
        main.move(325, 183);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fit_to_screen(main);
        const QRect area = main.screen()->availableGeometry();
        QVERIFY(main.frameGeometry() != main.geometry()); // the test platform frames its windows
        QVERIFY(area.contains(main.frameGeometry()));
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
