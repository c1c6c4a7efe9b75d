// An exception that escapes an event handler: caught where Qt hands the event
// over, shown in the standard error box once the handler has unwound, and the
// program goes on with its windows as they were.
#include "support/answered_boxes.h"
#include "ui/platform/guarded_application.h"
#include "ui/platform/message_box.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace {

// A widget whose handlers fail on request, as a view asking its model for
// a row that is gone does.
class Faulty : public QWidget {
public:
    bool fail_paint = false;
    int paints = 0;
    int boxes_during_handler = -1; // the boxes open while a handler ran

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_A)
            throw std::out_of_range("deque::_M_range_check: __n (which is 18446744073709551614) >= this->size() "
                                    "(which is 10000)");
        if (event->key() == Qt::Key_B)
            throw 42;
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        if (fail_paint)
            throw std::runtime_error("paint failed");
    }
};

GuardedApplication &app()
{
    return *static_cast<GuardedApplication *>(QCoreApplication::instance());
}

} // namespace

class TestEventErrors : public QObject {
    Q_OBJECT
private slots:
    void handler_error_shown_and_the_program_goes_on()
    {
        Answered_boxes boxes;
        QWidget window;
        auto *faulty = new Faulty;
        auto *edit = new QLineEdit;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(faulty);
        layout->addWidget(edit);
        edit->setText(QStringLiteral("unsaved"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const int caught = app().caught();
        QTest::keyClick(faulty, Qt::Key_A);
        QCOMPARE(app().caught(), caught + 1);
        QCOMPARE(boxes.boxes.size(), 0u); // not from inside the failed handler
        QTRY_COMPARE(boxes.boxes.size(), 1u);
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("deque::_M_range_check: __n (which is 18446744073709551614) >= this->size() "
                                "(which is 10000)"));
        QCOMPARE(boxes.boxes[0].caption, QCoreApplication::applicationName());
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(boxes.boxes[0].buttons, BoxButtons::Ok);

        // Everything goes on as before.
        QVERIFY(window.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("unsaved"));
        QTest::keyClicks(edit, QStringLiteral(" still"));
        QCOMPARE(edit->text(), QStringLiteral("unsaved still"));
        bool fired = false;
        QTimer::singleShot(0, this, [&fired] { fired = true; });
        QTRY_VERIFY(fired);

        // Something other than a standard exception, and a failing timer.
        QTest::keyClick(faulty, Qt::Key_B);
        QTRY_COMPARE(boxes.boxes.size(), 2u);
        QCOMPARE(boxes.boxes[1].text, QString());
        QTimer::singleShot(0, this, [] { throw std::logic_error("timer failed"); });
        QTRY_COMPARE(boxes.boxes.size(), 3u);
        QCOMPARE(boxes.boxes[2].text, QStringLiteral("timer failed"));
        QCOMPARE(app().caught(), caught + 3);
    }

    // A view that fails at every repaint raises one box, not one a repaint.
    void recurring_error_shown_once()
    {
        Answered_boxes boxes;
        Faulty faulty;
        faulty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&faulty));
        faulty.fail_paint = true;
        const int caught = app().caught();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 10; ++i) {
            faulty.repaint();
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(boxes.boxes.size(), 1u);
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("paint failed"));
        QCOMPARE(app().caught(), caught + 10);
        if (clock.elapsed() < 900) {
            QCoreApplication::processEvents();
            QCOMPARE(boxes.boxes.size(), 1u);
        }
        faulty.fail_paint = false;
        faulty.repaint();
        QCOMPARE(app().caught(), caught + 10);
    }
};

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    TestEventErrors test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_event_errors.moc"
