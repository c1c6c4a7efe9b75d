// «Инструкция по работе»: the user's manual in a window of the program, so
// that it reads the same with or without a web browser on the machine.
#pragma once

#include <QWidget>

class QLineEdit;
class ManualBrowser;
class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own that closes with `owner`.
    explicit HelpWindow(QWidget *owner);

    // Shows the page `file` (an HTML page of the manual); without a file, a
    // page that says where the manual was looked for.
    void show_page(const QString &file);

    QTextBrowser *browser() const;

private:
    void find_next();

    ManualBrowser *browser_;
    QToolButton *back_;
    QToolButton *forward_;
    QToolButton *home_;
    QLineEdit *find_;
};

// F1: brings up the owner's help window on the manual's main page, making it
// the first time.
void show_manual(QWidget *owner);
