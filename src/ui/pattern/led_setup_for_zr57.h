// The pattern editor "Вид индикатора": composes one of the four indicator
// patterns segment by segment, or typed as eight hexadecimal digits.
//
// It works on its own copy of the pattern, Led_code, and knows nothing of the
// window that opens it. The opener loads Led_code and Led_select, shows the
// editor and disables its own window meanwhile; "OK" hands the pattern back
// through pattern_chosen, and "OK" and "Отменить" both hide the editor and
// tell the opener through closed, so that it enables its window again.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class Picture;
class SegmentKeys;
class UpperEdit;
class QLabel;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Created hidden, a window of its own.
    TForm1();

    std::uint32_t Led_code = 0; // the pattern being edited
    int Led_select = 0;         // 0 power-on, 1 waiting, 2 missing data, 3 stop

    // Segment k of digit n: the unlit picture, always shown (Image10, Image8,
    // ...), and on top of it the lit one, Image_D<n>_<k>, shown while the
    // segment's bit is set. Indexed [n - 1][k].
    std::array<std::array<Picture *, 8>, 4> unlit{};
    std::array<std::array<Picture *, 8>, 4> Image_D{};

    QLabel *Label3; // legend: bit number of each segment of digit 4
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label_Text; // title of the pattern being edited
    QLabel *Label1;
    UpperEdit *Edit1;     // the code as text
    QPushButton *Button3; // "Обновить"
    QPushButton *Button1; // "OK"
    QPushButton *Button2; // "Отменить"
    // The segments for the keyboard and a screen reader: the last stop of
    // the Tab key, after "Обновить".
    SegmentKeys *Segments;

    // Shows Led_code: the lit segments and the text in Edit1.
    void Out_data();

    // The click handler of both pictures of segment k of digit n (set_DG<n>_<k>
    // on the unlit one, cl_DG<n>_<k> on the lit one): toggles the segment.
    void toggle_segment(int n, int k);

    void Button3Click(); // "Обновить": reads the typed code
    void Button1Click(); // "OK"
    void Button2Click(); // "Отменить"

    // Brings the open editor to the front, from behind other windows or
    // minimized: the opener calls it when the user turns to its disabled
    // window.
    void come_forward();

signals:
    // "OK": the pattern Led_select is now `code`.
    void pattern_chosen(int select, std::uint32_t code);
    // The editor has been hidden, however: by "OK", "Отменить", the
    // platform's own means of closing a window, or the end of its native
    // window. (Minimizing it is no hiding: it stays open.)
    void closed();

protected:
    // Closing the window by the platform's own means (a system key, the task
    // bar, the window manager) acts as "Отменить"; so does Escape.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSegments();
    void buildControls();
};
