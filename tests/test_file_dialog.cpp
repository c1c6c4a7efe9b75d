// Qt's own file dialog as the main window opens it, driven through its
// widgets: the name completer, the filter "Все файлы (*.*)", and its Russian
// texts and first size.
#include "settings/settings_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "ui/main/Zr57.h"
#include "ui/main/app_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int patience_ms = 10'000;

// A folder with a settings file, files with and without an extension, and
// a sub-folder with another settings file one level further down.
struct Folder {
    QTemporaryDir dir;

    Folder()
    {
        Settings_struct record = sample_record();
        const Settings_file_bytes bytes = settings_file_bytes(record);
        const QByteArray file(reinterpret_cast<const char *>(bytes.data()), 41);
        write_file(path("conf.z57"), file);
        write_file(path("notes.txt"), "notes");
        write_file(path("README"), "read me");
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QDir(dir.path()).mkpath(QStringLiteral("sub/inner"));
        write_file(path("sub/inner/deep.z57"), file);
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

QTreeView &details(QFileDialog &dialog)
{
    return *dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
}

// Column `column` of the dialog's detail view, row by row.
QStringList column_texts(QFileDialog &dialog, int column = 0)
{
    const QTreeView &view = details(dialog);
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
        texts << view.model()->index(row, column, view.rootIndex()).data().toString();
    return texts;
}

// The text of `column` in the row of the file `name`.
QString text_of(QFileDialog &dialog, const QString &name, int column)
{
    const QStringList names = column_texts(dialog);
    const qsizetype row = names.indexOf(name);
    return row < 0 ? QStringLiteral("<no %1>").arg(name) : column_texts(dialog, column).at(row);
}

// Keys as the user types them: through the window, so that an open popup
// takes them, as it does on a desktop.
void type(QWidget &window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

} // namespace

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { set_up_application(*qApp); }

    // The user types a name into the open dialog and presses Return at
    // once. Qt's completer lists the matching names in a window of its own:
    // it may be open at the Return, or open when the folder's contents
    // arrive later. Either way no list may stay or appear once the dialog
    // has closed, where it would take the next key.
    void no_completion_after_the_dialog_data()
    {
        QTest::addColumn<QString>("typed"); // in the test folder
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("whole name") << "sub/inner/deep.z57" << QStringList();
        QTest::newRow("part of a name") << "sub/inner/dee" << QStringList{"Файл не удается открыть."};
    }
    void no_completion_after_the_dialog()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        const Folder folder;
        const QString path = folder.dir.filePath(typed);
        Settings_struct settings;
        TMain main(settings);
        Settings_struct before = sample_record();
        before.Number_board = 77;
        settings = before;
        main.Data_out_form();
        main.show();
        QFileDialog &dialog = *main.OpenDialog1();
        dialog.setDirectory(folder.dir.path());
        QSignalSpy loaded(dialog.findChild<QFileSystemModel *>(), &QFileSystemModel::directoryLoaded);
        QTimer::singleShot(0, &dialog, [&] {
            auto &name = *dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            dialog.activateWindow();
            if (QTest::qWaitFor([&] { return QApplication::focusWidget() == &name; }, patience_ms)) {
                name.setText(path.chopped(1));
                type(dialog, path.right(1)); // the completer looks at typed keys only
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            }
            if (dialog.isVisible())
                dialog.reject(); // Return did not close it: fail, do not hang
        });
        {
            const Answered_boxes answered;
            main.N2Click();
            QCOMPARE(answered.texts(), boxes);
        }
        QVERIFY(settings == (boxes.isEmpty() ? sample_record() : before));

        const auto folder_read = [&] {
            return std::ranges::any_of(
                loaded, [&](const QList<QVariant> &signal) { return signal.at(0).toString() == QFileInfo(path).path(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(folder_read(), patience_ms);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const Answered_boxes answered;
        const Answered_dialogs dialogs{QString()};
        QTest::keyClick(main.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.shown, std::vector<QString>{"SaveDialog1"});
        QCOMPARE(answered.texts(), QStringList());

        // shown again, the dialog completes names again
        auto &name = *dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        dialog.show();
        QVERIFY(name.completer() != nullptr);
        dialog.reject();
    }

    // "*.*" lists every file, with a point or without. In the save dialog
    // the name typed so far stays as it is.
    void all_files_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void all_files()
    {
        QFETCH(bool, save);
        const Folder folder;
        Settings_struct settings;
        TMain main(settings);
        QFileDialog &dialog = save ? *main.SaveDialog1() : *main.OpenDialog1();
        dialog.setDirectory(folder.dir.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE_WITH_TIMEOUT(column_texts(dialog), (QStringList{"sub", "conf.z57"}), patience_ms);
        auto &name = *dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name.setText(QStringLiteral("new.z57"));

        auto &types = *dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QTest::keyClick(&types, Qt::Key_Down);
        QCOMPARE(types.currentText(), QStringLiteral("Все файлы (*.*)"));
        QTRY_COMPARE_WITH_TIMEOUT(column_texts(dialog), (QStringList{"sub", "conf.z57", "notes.txt", "README"}),
                                  patience_ms);
        QCOMPARE(name.text(), QStringLiteral("new.z57"));

        QTest::keyClick(&types, Qt::Key_Up);
        QTRY_COMPARE_WITH_TIMEOUT(column_texts(dialog), (QStringList{"sub", "conf.z57"}), patience_ms);
        dialog.reject();
    }
    // Sizes, types and dates in Russian, whatever the system's locale; at
    // its first size the dialog shows the side bar and every column whole.
    void russian_and_whole()
    {
        const Folder folder;
        QFile conf(folder.path("conf.z57"));
        QVERIFY(conf.open(QIODevice::ReadWrite));
        QVERIFY(conf.setFileTime(QDateTime(QDate(2023, 2, 1), QTime(4, 5)), QFileDevice::FileModificationTime));
        conf.close();
        Settings_struct settings;
        TMain main(settings);
        QFileDialog &dialog = *main.OpenDialog1();
        dialog.setDirectory(folder.dir.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE_WITH_TIMEOUT(column_texts(dialog), (QStringList{"sub", "conf.z57"}), patience_ms);

        QCOMPARE(text_of(dialog, "conf.z57", 1), QStringLiteral("1 КБ"));
        QCOMPARE(text_of(dialog, "conf.z57", 3), QStringLiteral("01.02.2023 04:05"));
        QCOMPARE(text_of(dialog, "sub", 1), QString());
        QCOMPARE(text_of(dialog, "sub", 2), QStringLiteral("Папка"));
        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QStringList shown;
        for (int column = 1; column < 4; ++column)
            shown << column_texts(dialog, column);
        for (int section = 0; section < 4; ++section)
            shown << details(dialog).model()->headerData(section, Qt::Horizontal).toString();
        QCOMPARE(shown.filter(latin), QStringList());

        QTreeView &view = details(dialog);
        const QHeaderView &header = *view.header();
        const QAbstractItemView &items = view; // sizeHintForColumn is public here
        for (int column = 0; column < header.count(); ++column) {
            QVERIFY2(header.sectionSize(column) >= items.sizeHintForColumn(column), qPrintable(QString::number(column)));
            QVERIFY2(header.sectionSize(column) >= header.sectionSizeHint(column), qPrintable(QString::number(column)));
        }
        QVERIFY(header.length() <= view.viewport()->width());
        auto &side_bar = *dialog.findChild<QListView *>(QStringLiteral("sidebar"));
        QVERIFY(side_bar.model()->rowCount() > 0);
        QVERIFY(side_bar.sizeHintForColumn(0) <= side_bar.viewport()->width());
        dialog.reject();
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
