// The main window built: the field rows from the field table, each group
// in its column, the strip above them with the version and the emblem, the
// menu, the «Сервис» menu and the focus order.
#include "ui/main/Zr57.h"

#include "link/ports/machine_port.h"
#include "settings/common_texts.h"
#include "settings/field_table.h"
#include "ui/main/group_rows.h"
#include "ui/main/pictures.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/fonts.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/mnemonics.h"
#include "ui/platform/named.h"
#include "ui/platform/picture.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/upper_edit.h"
#include "ui/platform/window_lifetime.h"
#include "ui/service/service_windows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

TMain::TMain(Settings_struct &settings, ComPort *port, QWidget *parent)
    : QMainWindow(parent),
      Settings(settings),
      ownPort_(port ? nullptr : std::make_unique<MachinePort>()),
      VaComm1(port ? *port : *ownPort_),
      Link(settings, VaComm1, *this)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(tr("Настрока модуля ЖР57"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    setFont(classic_face(13));
    // Every window of the program comes back from the end of its native
    // window; this one at once.
    follow_native_window_ends();
    keep_shown(*this);

    std::transform(field_table().begin(), field_table().end(), std::back_inserter(fields_),
                   [](const Field_desc &field) { return make_field_controls(field); });
    freq_ = &controls_of(*find_field(u"Freq"));
    buildTopStrip();
    buildGroups();
    layOut();
    bindControls();
    buildMenu();
    buildServiceMenu();
    give_mnemonics(*MainMenu1);
    setFocusOrder();

    move(325, 183);
    resize(762, 647);
}

TMain::~TMain()
{
    if (titleListener_)
        Link.remove_listener(titleListener_.get());
}

const Field_controls &TMain::controls_of(const Field_desc &field) const
{
    return fields_.at(static_cast<std::size_t>(&field - field_table().data()));
}

void TMain::buildTopStrip()
{
    for (const Field_desc *field : fields_of_group(""))
        controls_of(*field).label->setFixedWidth(110);
    Label9 = named(new QLabel(tr("Версия ПО")), "Label9");
    MaskEdit_Version = make_mask_edit("MaskEdit_Version", "99.99;1;0", nullptr, true);
    MaskEdit_Version->setText(QStringLiteral("  .  "));
    Label9->setBuddy(MaskEdit_Version);
    MaskEdit_Version->setAccessibleName(Label9->text());
    Label_CAN2_0B = named(new QLabel(common_text::can_unsupported()), "Label_CAN2_0B");
    QPalette red = Label_CAN2_0B->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label_CAN2_0B->setPalette(red);
    Label_CAN2_0B->hide();
    Image1 = named(new Picture(QSize(64, 44), draw_emblem), "Image1");
    present_as_one(*Image1, QAccessible::Graphic);
    Image1->setAccessibleName(tr("Эмблема ЖР57"));
}

// Each group's rows in the table's order. A pattern's row has its
// "Настроить" button before the field, the measured frequency its poll lamp.
void TMain::buildGroups()
{
    for (const Field_group &group : field_groups()) {
        auto *box = named(new QGroupBox(field_text(group.caption)), group.name);
        GroupRows rows(box);
        for (const Field_desc *field : fields_of_group(group.caption)) {
            const Field_controls &c = controls_of(*field);
            if (c.button)
                rows.row(c.label, c.button, c.control());
            else if (field->kind == Field_kind::Read_only)
                rows.row(c.label, buildPollLamp(), c.control());
            else
                rows.row(c.label, c.control());
            if (c.line)
                rows.line(c.line);
        }
        groups_.push_back(box);
    }
}

// The poll lamp: the lit picture lies on top of the unlit one. A screen
// reader sees one picture, which says whether a poll is under way.
QWidget *TMain::buildPollLamp()
{
    auto *lamp = named(new QWidget, "Poll_lamp");
    lamp->setFixedSize(16, 16);
    Image2 = named(new Picture(QSize(16, 16), draw_lamp_unlit, lamp), "Image2");
    Image_flash = named(new Picture(QSize(16, 16), draw_lamp_lit, lamp), "Image_flash");
    Image_flash->raise();
    Image_flash->hide();
    present_as_one(*lamp, QAccessible::Graphic);
    lamp->setAccessibleName(tr("Лампа опроса"));
    lamp->setAccessibleDescription(tr("нет опроса"));
    pollQuiet_.setSingleShot(true);
    pollQuiet_.setInterval(1100); // two polls' time and a little more
    connect(&pollQuiet_, &QTimer::timeout, lamp, [lamp] { lamp->setAccessibleDescription(tr("нет опроса")); });
    return lamp;
}

void TMain::layOut()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    for (const Field_desc *field : fields_of_group("")) {
        top->addWidget(controls_of(*field).label);
        top->addWidget(controls_of(*field).control());
    }
    top->addSpacing(16);
    top->addWidget(Label9);
    top->addWidget(MaskEdit_Version);
    top->addSpacing(16);
    top->addWidget(Label_CAN2_0B);
    top->addStretch(1);
    top->addWidget(Image1, 0, Qt::AlignTop);

    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const Field_group &group = field_groups()[i];
        (group.column == 0 ? left : right)->addWidget(groups_[i], group.stretch);
    }
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *all = new QVBoxLayout(content);
    all->setContentsMargins(8, 6, 8, 8);
    all->addLayout(top);
    all->addLayout(columns, 1);

    // Scroll bars appear when the window is made smaller than its content.
    // The area itself is no stop of the Tab key: it brings the control that
    // takes the focus into view.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    setCentralWidget(scroll);
}

// The controls made from the field table, as the members that name them;
// the list of members is the window's own, and it is held to the table
// here: a member the table made no control for, or a control of the table
// without its member, stops the program at once (and so every test that
// makes a window).
void TMain::bindControls()
{
    std::vector<const QWidget *> bound;
    auto bind = [this, &bound](auto *&member, const char *name) {
        using Control = std::remove_reference_t<decltype(*member)>;
        member = findChild<Control *>(QLatin1String(name));
        if (!member)
            qFatal("The main window has no %s", name);
        bound.push_back(member);
    };
#define ZR57_BIND(member) bind(member, #member)
    ZR57_BIND(Label10);
    ZR57_BIND(MaskEdit_Number_board);

    ZR57_BIND(GroupBox4);
    ZR57_BIND(Label2);
    ZR57_BIND(Button_Set_LED_Start);
    ZR57_BIND(Edit_LED_Start);
    ZR57_BIND(Label6);
    ZR57_BIND(MaskEdit_Time_start);
    ZR57_BIND(Bevel1);
    ZR57_BIND(Label3);
    ZR57_BIND(Button_Set_LED_Wait);
    ZR57_BIND(Edit_LED_Wait);
    ZR57_BIND(Bevel2);
    ZR57_BIND(Label7);
    ZR57_BIND(CheckBox_Enable_out_error);
    ZR57_BIND(Label5);
    ZR57_BIND(MaskEdit_Time_out_interf);
    ZR57_BIND(Label4);
    ZR57_BIND(Button__Set_LED_Err);
    ZR57_BIND(Edit_LED_Err);
    ZR57_BIND(Bevel3);
    ZR57_BIND(Label8);
    ZR57_BIND(ComboBox_LED_bright);

    ZR57_BIND(GroupBox2);
    ZR57_BIND(Label11);
    ZR57_BIND(MaskEdit_RS485_adres);
    ZR57_BIND(Label12);
    ZR57_BIND(ComboBox_RS485_rate);
    ZR57_BIND(Label1);
    ZR57_BIND(CheckBox_RS485_set_param);

    ZR57_BIND(GroupBox1);
    ZR57_BIND(Label13);
    ZR57_BIND(CheckBox_Enable_measur_freq);
    ZR57_BIND(Label14);
    ZR57_BIND(ComboBox_Front_activ);
    ZR57_BIND(Label15);
    ZR57_BIND(MaskEdit_Time_measur);
    ZR57_BIND(Label16);
    ZR57_BIND(MaskEdit_Time_out_stop);
    ZR57_BIND(Label17);
    ZR57_BIND(ComboBox_Format_out);
    ZR57_BIND(Label18);
    ZR57_BIND(Button__Set_LED_Stop);
    ZR57_BIND(Edit_LED_Stop);
    ZR57_BIND(Bevel4);
    ZR57_BIND(Label19);
    ZR57_BIND(MaskEdit_Freq_out);

    ZR57_BIND(GroupBox3);
    ZR57_BIND(Label27);
    ZR57_BIND(CheckBox_CAN_Enable);
    ZR57_BIND(Label20);
    ZR57_BIND(ComboBox_CAN_speed);
    ZR57_BIND(Label21);
    ZR57_BIND(MaskEdit_CAN_Code_modul);
    ZR57_BIND(Label22);
    ZR57_BIND(MaskEdit_CAN_Number_modul);
    ZR57_BIND(Label23);
    ZR57_BIND(MaskEdit_CAN_Data_code);
    ZR57_BIND(Label24);
    ZR57_BIND(MaskEdit_CAN_byte_offset);
    ZR57_BIND(Label25);
    ZR57_BIND(ComboBox_CAN_Data_type);
    ZR57_BIND(Label26);
    ZR57_BIND(ComboBox_CAN_Data_format);
#undef ZR57_BIND

    auto member_of = [&bound](const QWidget *made) {
        if (made && std::find(bound.begin(), bound.end(), made) == bound.end())
            qFatal("The main window has no member for %s", qPrintable(made->objectName()));
    };
    for (const Field_controls &c : fields_) {
        member_of(c.label);
        member_of(c.control());
        member_of(c.button);
        member_of(c.line);
    }
    for (const QGroupBox *box : groups_)
        member_of(box);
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
        if (!frame.isNull()) {
            resize(762 - frame.left() - frame.right(), 647 - frame.top() - frame.bottom());
            framedFitted_ = true;
            fit_width_soon();
        }
    }
}

// Once the layout has settled at the size the screen allows, and the
// window manager has framed the window (a move before that would place the
// window's inside where its frame belongs).
void TMain::fit_width_soon()
{
    QTimer::singleShot(0, this, [this] {
        if (const QScreen *shown_on = screen())
            fit_width_to_content(shown_on->availableGeometry());
    });
}

void TMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (!framedFitted_ && event->spontaneous() && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        framedFitted_ = true;
        fit_width_soon();
    }
}

void TMain::fit_width_to_content(const QRect &area)
{
    auto *scroll = qobject_cast<QScrollArea *>(centralWidget());
    if (!scroll || !scroll->widget())
        return;
    const int missing = scroll->widget()->minimumSizeHint().width() - scroll->viewport()->width();
    if (missing <= 0)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int room = area.width() - frame.left() - frame.right() - width();
    const int wider = std::min(missing, room);
    if (wider <= 0)
        return;
    resize(width() + wider, height());
    const QRect outer(pos(), size().grownBy(frame));
    move(moved_inside(outer, area).topLeft());
}
