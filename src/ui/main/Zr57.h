// The main window: the settings of one display module in four groups, the
// measured frequency and firmware version, and the menu of all commands.
//
// The window shows, reads and forwards. The settings record it works on is
// owned by the caller; the module link and the file format live outside it.
// The window is the link's view: it lights the lamp, switches the menus,
// shows what the module reports and asks the user's questions.
#pragma once

#include "link/com_port.h"
#include "link/link_driver.h"
#include "link/link_view.h"
#include "link/module_link.h"
#include "settings/settings_record.h"
#include "ui/main/field_controls.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class ComboBox;
class MaskEdit;
class ServiceWindows;
class Picture;
class UpperEdit;
class TForm1;
class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

class TMain : public QMainWindow, public LinkView {
    Q_OBJECT
public:
    // Without a port of the caller's, the window opens the ports of this
    // machine by name ("COM1".."COM4").
    explicit TMain(Settings_struct &settings, ComPort *port = nullptr, QWidget *parent = nullptr);
    ~TMain() override;

    Settings_struct &Settings;

private:
    std::unique_ptr<ComPort> ownPort_;

public:
    // The serial port to the adapter and the link that talks over it.
    ComPort &VaComm1;
    ModuleLink Link;
    // The link's clock: Timer1 ticks it, Timer_TimeOut guards the opening.
    LinkDriver Driver{Link};

    // The pattern editor, opened by the four "Настроить" buttons; none until
    // one is given.
    QPointer<TForm1> Form1;
    void set_pattern_editor(TForm1 &editor);

    // Firmware version word as the module last reported it, in hundredths;
    // bit 0 set means the firmware supports CAN2.0B. Not part of the record:
    // the link keeps it and calls out_data_version when it changes.
    std::uint32_t &Version = Link.Version;

    // The controls of a field of the record (its label, control, button and
    // separator), made from the field table.
    const Field_controls &controls_of(const Field_desc &field) const;

    // Record and window (Zr57_transfers.cpp)
    void Data_out_form() override;       // shows the whole record and the version
    void out_data_freq() override;       // shows Freq only
    void out_data_version() override;    // shows Version and the CAN warning
    int Data_form_in_struct() override;  // reads the window into the record: 1 done, 0 failed

    // The rest of the link's view (Zr57_link.cpp)
    void Image_flash_visible(bool visible) override;
    void Menu_enabled(LinkMenu item, bool enabled) override;
    void Message(const QString &text, const QString &caption) override;
    bool Question(const QString &text, const QString &caption) override;

    // Top strip
    QLabel *Label10;
    MaskEdit *MaskEdit_Number_board;
    QLabel *Label9;
    MaskEdit *MaskEdit_Version;
    QLabel *Label_CAN2_0B;
    Picture *Image1;

    // «Параметры индикатора»
    QGroupBox *GroupBox4;
    QLabel *Label2;
    QPushButton *Button_Set_LED_Start;
    UpperEdit *Edit_LED_Start;
    QLabel *Label6;
    MaskEdit *MaskEdit_Time_start;
    QFrame *Bevel1;
    QLabel *Label3;
    QPushButton *Button_Set_LED_Wait;
    UpperEdit *Edit_LED_Wait;
    QFrame *Bevel2;
    QLabel *Label7;
    QCheckBox *CheckBox_Enable_out_error;
    QLabel *Label5;
    MaskEdit *MaskEdit_Time_out_interf;
    QLabel *Label4;
    QPushButton *Button__Set_LED_Err;
    UpperEdit *Edit_LED_Err;
    QFrame *Bevel3;
    QLabel *Label8;
    ComboBox *ComboBox_LED_bright;

    // «Интерфейс RS-485»
    QGroupBox *GroupBox2;
    QLabel *Label11;
    MaskEdit *MaskEdit_RS485_adres;
    QLabel *Label12;
    ComboBox *ComboBox_RS485_rate;
    QLabel *Label1;
    QCheckBox *CheckBox_RS485_set_param;

    // «Измерение частоты»
    QGroupBox *GroupBox1;
    QLabel *Label13;
    QCheckBox *CheckBox_Enable_measur_freq;
    QLabel *Label14;
    ComboBox *ComboBox_Front_activ;
    QLabel *Label15;
    MaskEdit *MaskEdit_Time_measur;
    QLabel *Label16;
    MaskEdit *MaskEdit_Time_out_stop;
    QLabel *Label17;
    ComboBox *ComboBox_Format_out;
    QLabel *Label18;
    QPushButton *Button__Set_LED_Stop;
    UpperEdit *Edit_LED_Stop;
    QFrame *Bevel4;
    QLabel *Label19;
    Picture *Image2;
    Picture *Image_flash;
    MaskEdit *MaskEdit_Freq_out;

    // «Интерфейс CAN2.0B»
    QGroupBox *GroupBox3;
    QLabel *Label27;
    QCheckBox *CheckBox_CAN_Enable;
    QLabel *Label20;
    ComboBox *ComboBox_CAN_speed;
    QLabel *Label21;
    MaskEdit *MaskEdit_CAN_Code_modul;
    QLabel *Label22;
    MaskEdit *MaskEdit_CAN_Number_modul;
    QLabel *Label23;
    MaskEdit *MaskEdit_CAN_Data_code;
    QLabel *Label24;
    MaskEdit *MaskEdit_CAN_byte_offset;
    QLabel *Label25;
    ComboBox *ComboBox_CAN_Data_type;
    QLabel *Label26;
    ComboBox *ComboBox_CAN_Data_format;

    // Main menu
    QMenuBar *MainMenu1;
    QMenu *N1;
    QAction *N2;
    QAction *N3;
    QAction *N17;
    QAction *N4;
    QMenu *Main_menu_control;
    QAction *N6;
    QAction *N7;
    QAction *N18;
    QAction *N8;
    QAction *N19;
    QAction *N9;
    QMenu *N10;
    QAction *MainMenu_connect;
    QAction *Main_menu_discon;
    QAction *N20;
    QMenu *MainMenu_COM1_sel;
    QAction *Menu_sel_COM1;
    QAction *Menu_sel_COM2;
    QAction *Menu_sel_COM3;
    QAction *Menu_sel_COM4;
    QMenu *N14;
    QAction *N15;
    QAction *N21;
    QAction *N16;

    // Non-visual components: the link's timers (LinkDriver)
    QTimer *Timer1 = &Driver.Timer1();
    QTimer *Timer_TimeOut = &Driver.Timer_TimeOut();
    // The file dialogs of "Открыть" and "Сохранить", made the first time
    // they are asked for: a file dialog builds its whole widget tree and
    // starts reading its folder, which would be most of the window's
    // start-up, for dialogs that many sessions never open.
    QFileDialog *OpenDialog1();
    QFileDialog *SaveDialog1();

    // Menu handlers
    void N2Click();
    void open_file(const QString &name); // "Открыть" once the name is chosen
    void N3Click();
    void N4Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void MainMenu_connectClick();
    void Main_menu_disconClick();
    void Menu_sel_COMClick(int n); // "COM 1" .. "COM 4"
    void show_com_devices();       // names each COM item's device in its tips

    // The other ports of «Выбор COM порта» (Zr57_ports.cpp), below a line
    // under COM 4: the serial ports found now, renewed whenever the menu
    // opens, the port typed last, and «Другой порт...» to type a device or
    // a network address. Choosing one moves the check mark as the COM
    // items do; «Подключить» opens the marked port.
    QAction *Menu_sel_other = nullptr; // «Другой порт...»
    void Menu_sel_portClick(const QString &port);
    void Menu_sel_otherClick();
    void show_found_ports();
    // The port the check mark is on, as the link is told it: "COM1".."COM4",
    // a device or a network address.
    QString chosen_port() const;

    // "Настроить" buttons
    void Button_Set_LED_StartClick();
    void Button_Set_LED_WaitClick();
    void Button__Set_LED_ErrClick();
    void Button__Set_LED_StopClick();
    // The editor's "OK": pattern `select` (its Led_select) becomes `code`, in
    // the record and in its field.
    void store_pattern(int select, std::uint32_t code);
    // The editor has closed: the window takes input and the focus again.
    void pattern_editor_closed();

    // «Сервис» (Zr57_service.cpp): the exchange log and the frequency chart,
    // recording from the start; between «Соединение» and «Помощь». Made
    // after Timer1, which paces them.
    std::unique_ptr<ServiceWindows> Service;
    QMenu *Menu_service;
    QAction *Menu_exchange_log; // "Журнал обмена", Ctrl+J
    QAction *Menu_freq_chart;   // "График частоты", Ctrl+G

    // Widens the window, within `area` (the screen's available area, in
    // desktop coordinates, frame included), by as much as its content needs
    // beyond what it shows: where the screen is not high enough for the
    // window, the vertical scroll bar takes its width from the content, and
    // a horizontal one would appear while the screen has room beside the
    // window. The window moves left where it would cross the area's right
    // edge. Done when the window is first shown.
    void fit_width_to_content(const QRect &area);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildTopStrip();
    void buildGroups();
    QWidget *buildPollLamp();
    void layOut();
    void bindControls();
    void buildMenu();
    void setFocusOrder();
    QAction *comItem(int n) const; // "COM n", n from 1 to 4
    void buildPortItems();
    void show_port_in_use(bool connected);

    QAction *portsLine_ = nullptr;          // the line under COM 4
    std::vector<QAction *> portItems_;      // the found and typed ports, renewed with the menu
    QString otherPort_;                     // the marked port when no COM item is marked
    std::unique_ptr<LinkListener> titleListener_;
    void buildServiceMenu();

    std::vector<Field_controls> fields_; // in the order of field_table()
    const Field_controls *freq_ = nullptr;
    std::vector<QGroupBox *> groups_;    // in the order of field_groups()
    QTimer pollQuiet_; // from the lamp's last poll to "нет опроса" for a screen reader
    bool outerSizeFitted_ = false;
    bool framedFitted_ = false;
    void fit_width_soon();
    QFileDialog *openDialog_ = nullptr;
    QFileDialog *saveDialog_ = nullptr;
};
