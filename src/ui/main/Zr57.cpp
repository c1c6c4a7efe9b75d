#include "ui/main/Zr57.h"

#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/language_menu.h"
#include "link/ports/machine_port.h"
#include "ui/main/pictures.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/file_dialog.h"
#include "ui/platform/fonts.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/message_box.h"
#include "ui/platform/picture.h"
#include "ui/platform/push_button.h"
#include "ui/platform/upper_edit.h"
#include "ui/service/service_windows.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>

namespace {

const QString kSettingsFilter = QStringLiteral("Файлы настройки ЖР57 (*.z57);;Все файлы (*.*)");

// Width of a one-line field that shows `chars` digits.
int field_width(int chars)
{
    return QFontMetrics(classic_face(13)).horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16;
}

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label that wraps its words into two lines at most: the layout never
// makes it narrower than the width at which two lines still hold its text,
// whatever the face and size of its font.
class TwoLineLabel : public QLabel {
public:
    explicit TwoLineLabel(const QString &text) : QLabel(text) { setWordWrap(true); }

    QSize minimumSizeHint() const override
    {
        QSize hint = QLabel::minimumSizeHint();
        hint.setWidth(std::max(hint.width(), twoLineWidth()));
        return hint;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            twoLineWidth_ = -1;
        QLabel::changeEvent(event);
    }

private:
    int twoLineWidth() const
    {
        if (twoLineWidth_ < 0) {
            constexpr int kWide = 10000;
            const int twoLines = heightForWidth(kWide) + fontMetrics().lineSpacing();
            int narrow = 1;
            int wide = kWide;
            while (narrow < wide) {
                const int mid = narrow + (wide - narrow) / 2;
                if (heightForWidth(mid) <= twoLines)
                    wide = mid;
                else
                    narrow = mid + 1;
            }
            twoLineWidth_ = wide;
        }
        return twoLineWidth_;
    }

    mutable int twoLineWidth_ = -1;
};

QLabel *label(const char *name, const QString &text, bool twoLines = false)
{
    return named(twoLines ? new TwoLineLabel(text) : new QLabel(text), name);
}

MaskEdit *maskEdit(const char *name, const QString &mask, const QString &hint, const QString &initial,
                   bool readOnly = false)
{
    auto *e = named(new MaskEdit(mask), name);
    e->setToolTip(hint);
    e->setText(initial);
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(field_width(e->editMask().length() + 1));
    return e;
}

ComboBox *comboBox(const char *name, const QStringList &items, bool arial = false)
{
    auto *c = named(new ComboBox(items), name);
    if (arial) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        c->setFont(f);
    }
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QCheckBox *checkBox(const char *name)
{
    return named(new QCheckBox, name);
}

QFileDialog *settings_file_dialog(QWidget *owner, const char *name, QFileDialog::AcceptMode mode)
{
    auto *d = named(new QFileDialog(owner), name);
    d->setAcceptMode(mode);
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilter(kSettingsFilter);
    d->setDirectory(QStringLiteral("."));
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    set_up_file_dialog(*d);
    return d;
}

QPushButton *setupButton(const char *name)
{
    return named(new PushButton(QStringLiteral("Настроить")), name);
}

UpperEdit *patternField(const char *name)
{
    auto *e = named(new UpperEdit, name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setText(QStringLiteral("00000000"));
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(field_width(8));
    return e;
}

QFrame *separator(const char *name)
{
    auto *f = named(new QFrame, name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Rows of a group: label at the left, control at the right edge, and for a
// pattern the "Настроить" button between them.
class GroupRows {
public:
    explicit GroupRows(QGroupBox *box) : rows_(new QVBoxLayout(box))
    {
        rows_->setSpacing(5);
    }
    GroupRows(const GroupRows &) = delete;
    GroupRows &operator=(const GroupRows &) = delete;
    void row(QLabel *label, QWidget *control, QWidget *last = nullptr)
    {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(8);
        columns->addWidget(label, 1);
        columns->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
        if (last)
            columns->addWidget(last, 0, Qt::AlignRight | Qt::AlignVCenter);
        rows_->addLayout(columns);
    }
    void line(QFrame *separator)
    {
        rows_->addWidget(separator);
    }

private:
    QVBoxLayout *rows_;
};

} // namespace

TMain::TMain(Settings_struct &settings, ComPort *port, QWidget *parent)
    : QMainWindow(parent),
      Settings(settings),
      ownPort_(port ? nullptr : std::make_unique<MachinePort>()),
      VaComm1(port ? *port : *ownPort_),
      Link(settings, VaComm1, *this)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Настрока модуля ЖР57"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    setFont(classic_face(13));

    buildTopStrip();
    buildIndicatorGroup();
    buildRs485Group();
    buildFrequencyGroup();
    buildCanGroup();
    layOut();
    buildMenu();
    buildServiceMenu();
    setFocusOrder();

    move(325, 183);
    resize(762, 647);
}

TMain::~TMain() = default;

void TMain::buildTopStrip()
{
    Label10 = label("Label10", QStringLiteral("Номер модуля (тип модуля)"), true);
    Label10->setFixedWidth(110);
    MaskEdit_Number_board = maskEdit("MaskEdit_Number_board", QStringLiteral("999;1;0"),
                                     QStringLiteral("от 1 до 255"), QStringLiteral("   "));
    Label9 = label("Label9", QStringLiteral("Версия ПО"));
    MaskEdit_Version = maskEdit("MaskEdit_Version", QStringLiteral("99.99;1;0"), QString(),
                                QStringLiteral("  .  "), true);
    Label_CAN2_0B = label("Label_CAN2_0B", QStringLiteral("Интерфей CAN2.0B не поддерживается"));
    QPalette red = Label_CAN2_0B->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label_CAN2_0B->setPalette(red);
    Label_CAN2_0B->hide();
    Image1 = named(new Picture(QSize(64, 44), draw_emblem), "Image1");
}

void TMain::buildIndicatorGroup()
{
    GroupBox4 = named(new QGroupBox(QStringLiteral("Параметры индикатора")), "GroupBox4");
    Label2 = label("Label2", QStringLiteral("Состояние индикатора после включения питания"), true);
    Button_Set_LED_Start = setupButton("Button_Set_LED_Start");
    Edit_LED_Start = patternField("Edit_LED_Start");
    Label6 = label("Label6", QStringLiteral("Длительность паузы после включения питания (сек.)"), true);
    MaskEdit_Time_start = maskEdit("MaskEdit_Time_start", QStringLiteral("9.99;1;0"),
                                   QStringLiteral("от 0.00 до 8.30"), QStringLiteral(" .  "));
    Bevel1 = separator("Bevel1");
    Label3 = label("Label3", QStringLiteral("Сост. индикатора при ожид. первых данных с интерф. связи"), true);
    Button_Set_LED_Wait = setupButton("Button_Set_LED_Wait");
    Edit_LED_Wait = patternField("Edit_LED_Wait");
    Bevel2 = separator("Bevel2");
    Label7 = label("Label7", QStringLiteral("Разрешить отображ. сообщения об отсутсвии данных с интерф. связи"),
                   true);
    CheckBox_Enable_out_error = checkBox("CheckBox_Enable_out_error");
    Label5 = label("Label5", QStringLiteral("Тайм-аут отсутствия данных с интерфейсов связи (сек.)"), true);
    MaskEdit_Time_out_interf = maskEdit("MaskEdit_Time_out_interf", QStringLiteral("99.9;1;0"),
                                        QStringLiteral("от 0.5 до 99.5"), QStringLiteral("  .5"));
    Label4 = label("Label4", QStringLiteral("Сост. индикат. при отс. данных с интерф. связи"), true);
    Button__Set_LED_Err = setupButton("Button__Set_LED_Err");
    Edit_LED_Err = patternField("Edit_LED_Err");
    Bevel3 = separator("Bevel3");
    Label8 = label("Label8", QStringLiteral("Яркость свечения индикатора"));
    ComboBox_LED_bright = comboBox("ComboBox_LED_bright", {QStringLiteral("Мин."), QStringLiteral("1"),
                                                           QStringLiteral("2"), QStringLiteral("3"),
                                                           QStringLiteral("4"), QStringLiteral("5"),
                                                           QStringLiteral("6"), QStringLiteral("7"),
                                                           QStringLiteral("Макс.")});

    GroupRows rows(GroupBox4);
    rows.row(Label2, Button_Set_LED_Start, Edit_LED_Start);
    rows.row(Label6, MaskEdit_Time_start);
    rows.line(Bevel1);
    rows.row(Label3, Button_Set_LED_Wait, Edit_LED_Wait);
    rows.line(Bevel2);
    rows.row(Label7, CheckBox_Enable_out_error);
    rows.row(Label5, MaskEdit_Time_out_interf);
    rows.row(Label4, Button__Set_LED_Err, Edit_LED_Err);
    rows.line(Bevel3);
    rows.row(Label8, ComboBox_LED_bright);
}

void TMain::buildRs485Group()
{
    GroupBox2 = named(new QGroupBox(QStringLiteral("Интерфейс RS-485")), "GroupBox2");
    Label11 = label("Label11", QStringLiteral("Адрес модуля ЖР57 (1 - 247)"));
    MaskEdit_RS485_adres = maskEdit("MaskEdit_RS485_adres", QStringLiteral("999;1;0"),
                                    QStringLiteral("от 1 до 247"), QStringLiteral("   "));
    Label12 = label("Label12", QStringLiteral("Скорость обмена (бит/с)"));
    ComboBox_RS485_rate = comboBox("ComboBox_RS485_rate", {QStringLiteral("4800"), QStringLiteral("9600"),
                                                           QStringLiteral("19200"), QStringLiteral("38400")},
                                   true);
    Label1 = label("Label1", QStringLiteral("Разрешить изменение парметров по интерф. RS485"), true);
    CheckBox_RS485_set_param = checkBox("CheckBox_RS485_set_param");

    GroupRows rows(GroupBox2);
    rows.row(Label11, MaskEdit_RS485_adres);
    rows.row(Label12, ComboBox_RS485_rate);
    rows.row(Label1, CheckBox_RS485_set_param);
}

void TMain::buildFrequencyGroup()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Измерение частоты")), "GroupBox1");
    Label13 = label("Label13", QStringLiteral("Функция измерения частоты"));
    CheckBox_Enable_measur_freq = checkBox("CheckBox_Enable_measur_freq");
    Label14 = label("Label14", QStringLiteral("Активный фронт импульсов"));
    ComboBox_Front_activ = comboBox("ComboBox_Front_activ", {QStringLiteral("Передний"), QStringLiteral("Задний")});
    Label15 = label("Label15", QStringLiteral("Период измерения частоты (сек)"));
    MaskEdit_Time_measur = maskEdit("MaskEdit_Time_measur", QStringLiteral("99.9;1;0"),
                                    QStringLiteral("от 0.5 до 99.5"), QStringLiteral("  .5"));
    Label16 = label("Label16", QStringLiteral("Тайм-аут обнаружения останова (периодов измерения)"), true);
    MaskEdit_Time_out_stop = maskEdit("MaskEdit_Time_out_stop", QStringLiteral("999;1;0"),
                                      QStringLiteral("от 1 до 255"), QStringLiteral("  1"));
    Label17 = label("Label17", QStringLiteral("Формат вывода значения частоты"));
    ComboBox_Format_out = comboBox("ComboBox_Format_out", {QStringLiteral("Об/мин"), QStringLiteral("тОб/мин")});
    Label18 = label("Label18", QStringLiteral("Сообщение об останове"));
    Button__Set_LED_Stop = setupButton("Button__Set_LED_Stop");
    Edit_LED_Stop = patternField("Edit_LED_Stop");
    Bevel4 = separator("Bevel4");
    Label19 = label("Label19", QStringLiteral("Измеренная частота "));
    MaskEdit_Freq_out = maskEdit("MaskEdit_Freq_out", QStringLiteral("99999;1;0"), QString(),
                                 QStringLiteral("     "), true);

    // The poll lamp: the lit picture lies on top of the unlit one.
    auto *lamp = new QWidget;
    lamp->setFixedSize(16, 16);
    Image2 = named(new Picture(QSize(16, 16), draw_lamp_unlit, lamp), "Image2");
    Image_flash = named(new Picture(QSize(16, 16), draw_lamp_lit, lamp), "Image_flash");
    Image_flash->raise();
    Image_flash->hide();

    GroupRows rows(GroupBox1);
    rows.row(Label13, CheckBox_Enable_measur_freq);
    rows.row(Label14, ComboBox_Front_activ);
    rows.row(Label15, MaskEdit_Time_measur);
    rows.row(Label16, MaskEdit_Time_out_stop);
    rows.row(Label17, ComboBox_Format_out);
    rows.row(Label18, Button__Set_LED_Stop, Edit_LED_Stop);
    rows.line(Bevel4);
    rows.row(Label19, lamp, MaskEdit_Freq_out);
}

void TMain::buildCanGroup()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Интерфейс CAN2.0B")), "GroupBox3");
    Label27 = label("Label27", QStringLiteral("Принимать данные по CAN интерфейсу"));
    CheckBox_CAN_Enable = checkBox("CheckBox_CAN_Enable");
    Label20 = label("Label20", QStringLiteral("Скорость обмена (кбит/с)"));
    ComboBox_CAN_speed = comboBox("ComboBox_CAN_speed",
                                  {QStringLiteral("1000"), QStringLiteral("500"), QStringLiteral("250"),
                                   QStringLiteral("200"), QStringLiteral("125"), QStringLiteral("100"),
                                   QStringLiteral("40")},
                                  true);
    Label21 = label("Label21", QStringLiteral("Код модуля передатчика"));
    MaskEdit_CAN_Code_modul = maskEdit("MaskEdit_CAN_Code_modul", QStringLiteral("999;1;0"),
                                       QStringLiteral("от 0 до 255"), QStringLiteral("   "));
    Label22 = label("Label22", QStringLiteral("Номер модуля передатчика"));
    MaskEdit_CAN_Number_modul = maskEdit("MaskEdit_CAN_Number_modul", QStringLiteral("99999;1;0"),
                                         QStringLiteral("от 0 до 65535"), QStringLiteral("     "));
    Label23 = label("Label23", QStringLiteral("Код данных"));
    MaskEdit_CAN_Data_code = maskEdit("MaskEdit_CAN_Data_code", QStringLiteral("999;1;0"),
                                      QStringLiteral("от 0 до 255"), QStringLiteral("   "));
    Label24 = label("Label24", QStringLiteral("Смещение в сообщение (байт)"));
    MaskEdit_CAN_byte_offset = maskEdit("MaskEdit_CAN_byte_offset", QStringLiteral("9;1;0"),
                                        QStringLiteral("от 0 до 6"), QStringLiteral(" "));
    Label25 = label("Label25", QStringLiteral("Тип данных"));
    ComboBox_CAN_Data_type = comboBox("ComboBox_CAN_Data_type",
                                      {QStringLiteral("unsigned int"), QStringLiteral("signed int"),
                                       QStringLiteral("float 3 байта"), QStringLiteral("float 4 байта")},
                                      true);
    Label26 = label("Label26", QStringLiteral("Формат вывода данных"));
    ComboBox_CAN_Data_format = comboBox("ComboBox_CAN_Data_format",
                                        {QStringLiteral("####"), QStringLiteral("###.#"), QStringLiteral("##.##"),
                                         QStringLiteral("#.###")},
                                        true);

    GroupRows rows(GroupBox3);
    rows.row(Label27, CheckBox_CAN_Enable);
    rows.row(Label20, ComboBox_CAN_speed);
    rows.row(Label21, MaskEdit_CAN_Code_modul);
    rows.row(Label22, MaskEdit_CAN_Number_modul);
    rows.row(Label23, MaskEdit_CAN_Data_code);
    rows.row(Label24, MaskEdit_CAN_byte_offset);
    rows.row(Label25, ComboBox_CAN_Data_type);
    rows.row(Label26, ComboBox_CAN_Data_format);
}

void TMain::layOut()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(Label10);
    top->addWidget(MaskEdit_Number_board);
    top->addSpacing(16);
    top->addWidget(Label9);
    top->addWidget(MaskEdit_Version);
    top->addSpacing(16);
    top->addWidget(Label_CAN2_0B);
    top->addStretch(1);
    top->addWidget(Image1, 0, Qt::AlignTop);

    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox4, 3);
    left->addWidget(GroupBox2, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox1, 1);
    right->addWidget(GroupBox3, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *all = new QVBoxLayout(content);
    all->setContentsMargins(8, 6, 8, 8);
    all->addLayout(top);
    all->addLayout(columns, 1);

    // Scroll bars appear when the window is made smaller than its content.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    setCentralWidget(scroll);
}

void TMain::buildMenu()
{
    MainMenu1 = named(menuBar(), "MainMenu1");

    auto item = [](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    auto line = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto submenu = [](auto *holder, const char *name, const QString &caption) {
        QMenu *m = holder->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };

    N1 = submenu(MainMenu1, "N1", QStringLiteral("Файл"));
    N2 = item(N1, "N2", QStringLiteral("Открыть"), QKeySequence(Qt::CTRL | Qt::Key_O));
    N3 = item(N1, "N3", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N17 = line(N1, "N17");
    N4 = item(N1, "N4", QStringLiteral("Сброс формы"));

    Main_menu_control = submenu(MainMenu1, "Main_menu_control", QStringLiteral("Действие"));
    set_menu_enabled(Main_menu_control, false);
    N6 = item(Main_menu_control, "N6", QStringLiteral("Прочитать настройки из модуля"),
              QKeySequence(Qt::CTRL | Qt::Key_L));
    N7 = item(Main_menu_control, "N7", QStringLiteral("Загрузить настройки в модуль"),
              QKeySequence(Qt::CTRL | Qt::Key_W));
    N18 = line(Main_menu_control, "N18");
    N8 = item(Main_menu_control, "N8", QStringLiteral("Сброс модуля"), QKeySequence(Qt::CTRL | Qt::Key_R));
    N19 = line(Main_menu_control, "N19");
    N9 = item(Main_menu_control, "N9", QStringLiteral("Сохранить текущую настройку в памяти"));

    N10 = submenu(MainMenu1, "N10", QStringLiteral("Соединение"));
    MainMenu_connect = item(N10, "MainMenu_connect", QStringLiteral("Подключить"));
    Main_menu_discon = item(N10, "Main_menu_discon", QStringLiteral("Отключить"));
    Main_menu_discon->setEnabled(false);
    N20 = line(N10, "N20");
    MainMenu_COM1_sel = submenu(N10, "MainMenu_COM1_sel", QStringLiteral("Выбор COM порта"));
    Menu_sel_COM1 = item(MainMenu_COM1_sel, "Menu_sel_COM1", QStringLiteral("COM 1"));
    Menu_sel_COM2 = item(MainMenu_COM1_sel, "Menu_sel_COM2", QStringLiteral("COM 2"));
    Menu_sel_COM3 = item(MainMenu_COM1_sel, "Menu_sel_COM3", QStringLiteral("COM 3"));
    Menu_sel_COM4 = item(MainMenu_COM1_sel, "Menu_sel_COM4", QStringLiteral("COM 4"));
    for (int n = 1; n <= 4; ++n)
        comItem(n)->setCheckable(true);
    Menu_sel_COM1->setChecked(true);
    MainMenu_COM1_sel->setToolTipsVisible(true);
    show_com_devices();
    connect(MainMenu_COM1_sel, &QMenu::aboutToShow, this, &TMain::show_com_devices);

    N14 = submenu(MainMenu1, "N14", QStringLiteral("Помощь"));
    N15 = item(N14, "N15", QStringLiteral("Инструкция по работе"), QKeySequence(Qt::Key_F1));
    N21 = line(N14, "N21");
    N16 = item(N14, "N16", QStringLiteral("О программе..."), QKeySequence(Qt::CTRL | Qt::Key_F1));
    add_language_menu(N14);

    bind_menu_item(N2, this, [this] { N2Click(); });
    bind_menu_item(N3, this, [this] { N3Click(); });
    bind_menu_item(N4, this, [this] { N4Click(); });
    bind_menu_item(N6, this, [this] { N6Click(); });
    bind_menu_item(N7, this, [this] { N7Click(); });
    bind_menu_item(N8, this, [this] { N8Click(); });
    bind_menu_item(N9, this, [this] { N9Click(); });
    bind_menu_item(MainMenu_connect, this, [this] { MainMenu_connectClick(); });
    bind_menu_item(Main_menu_discon, this, [this] { Main_menu_disconClick(); });
    for (int n = 1; n <= 4; ++n)
        bind_menu_item(comItem(n), this, [this, n] { Menu_sel_COMClick(n); });
    bind_menu_item(N15, this, [this] { show_manual(this); });
    bind_menu_item(N16, this, [this] { show_about(this); });

    auto bind_button = [this](QPushButton *button, void (TMain::*handler)()) {
        connect(button, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    bind_button(Button_Set_LED_Start, &TMain::Button_Set_LED_StartClick);
    bind_button(Button_Set_LED_Wait, &TMain::Button_Set_LED_WaitClick);
    bind_button(Button__Set_LED_Err, &TMain::Button__Set_LED_ErrClick);
    bind_button(Button__Set_LED_Stop, &TMain::Button__Set_LED_StopClick);
}

QFileDialog *TMain::OpenDialog1()
{
    if (!openDialog_)
        openDialog_ = settings_file_dialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
    return openDialog_;
}

QFileDialog *TMain::SaveDialog1()
{
    if (!saveDialog_) {
        saveDialog_ = settings_file_dialog(this, "SaveDialog1", QFileDialog::AcceptSave);
        saveDialog_->setWindowTitle(QStringLiteral("Сохранить параметры настройки модуля ЖР57 в файле"));
    }
    return saveDialog_;
}

void TMain::setFocusOrder()
{
    const QList<QWidget *> order = {
        CheckBox_Enable_measur_freq, MaskEdit_Time_measur, MaskEdit_Time_out_stop, Button__Set_LED_Stop,
        MaskEdit_Freq_out, ComboBox_Front_activ, ComboBox_Format_out,
        ComboBox_RS485_rate, CheckBox_RS485_set_param, MaskEdit_RS485_adres,
        CheckBox_CAN_Enable, MaskEdit_CAN_Number_modul, MaskEdit_CAN_byte_offset, ComboBox_CAN_Data_type,
        ComboBox_CAN_Data_format, MaskEdit_CAN_Code_modul, MaskEdit_CAN_Data_code, ComboBox_CAN_speed,
        CheckBox_Enable_out_error, ComboBox_LED_bright, Button_Set_LED_Start, Button_Set_LED_Wait,
        Button__Set_LED_Err, MaskEdit_Time_start,
        MaskEdit_Version, MaskEdit_Number_board, MaskEdit_Time_out_interf};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    order.first()->setFocus();
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window's size is given as its outer size, frame included; the frame
    // is known only once the window is on screen.
    if (!outerSizeFitted_ && windowHandle()) {
        outerSizeFitted_ = true;
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull())
            resize(762 - frame.left() - frame.right(), 647 - frame.top() - frame.bottom());
    }
}

// Choosing a port only moves the check mark; the port's device name follows
// the mark at the next connection.
void TMain::Menu_sel_COMClick(int n)
{
    for (int k = 1; k <= 4; ++k)
        comItem(k)->setChecked(k == n);
}

QAction *TMain::comItem(int n) const
{
    const std::array<QAction *, 4> items{Menu_sel_COM1, Menu_sel_COM2, Menu_sel_COM3, Menu_sel_COM4};
    return items.at(static_cast<std::size_t>(n - 1));
}
