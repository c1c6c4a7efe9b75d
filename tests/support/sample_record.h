// Settings records for tests.
#pragma once

#include "settings/settings_record.h"

// A record inside every range of the window, different from 0 and from the
// defaults nearly everywhere.
inline Settings_struct sample_record()
{
    Settings_struct r;
    r.RS485_set_param = 1;
    r.LED_Start = 0x12345678;
    r.LED_Wait = 0x9ABCDEF0;
    r.LED_Err = 0x00003F06;
    r.Time_out_interf = 13;
    r.Time_start = 200;
    r.Enable_out_error = 1;
    r.LED_bright = 7;
    r.RS485_adres = 247;
    r.RS485_rate = 2;
    r.Number_board = 19;
    r.Enable_measur_freq = 1;
    r.Front_activ = 1;
    r.Time_measur = 198;
    r.Time_out_stop = 254;
    r.Format_out = 1;
    r.LED_Stop = 0xFFFFFFFF;
    r.CAN_Enable = 1;
    r.CAN_speed = 6;
    r.CAN_Code_modul = 255;
    r.CAN_Number_modul = 65535;
    r.CAN_Data_code = 36;
    r.CAN_byte_offset = 6;
    r.CAN_Data_type = 3;
    r.CAN_Data_format = 2;
    return r;
}

// A record whose every field differs from 0, its frequency included; not
// every value lies inside the window's ranges.
inline Settings_struct varied_record()
{
    Settings_struct r;
    r.RS485_set_param = 1;
    r.LED_Start = 0x12345678;
    r.LED_Wait = 0x9ABCDEF0;
    r.LED_Err = 0x0F1E2D3C;
    r.Time_out_interf = 13;
    r.Time_start = 14;
    r.Enable_out_error = 1;
    r.LED_bright = 8;
    r.RS485_adres = 17;
    r.RS485_rate = 3;
    r.Number_board = 19;
    r.Enable_measur_freq = 1;
    r.Front_activ = 1;
    r.Time_measur = 22;
    r.Time_out_stop = 23;
    r.Format_out = 1;
    r.LED_Stop = 0xA1B2C3D4;
    r.Freq = 1234;
    r.CAN_Enable = 1;
    r.CAN_speed = 6;
    r.CAN_Code_modul = 33;
    r.CAN_Number_modul = 4660;
    r.CAN_Data_code = 36;
    r.CAN_byte_offset = 5;
    r.CAN_Data_type = 2;
    r.CAN_Data_format = 3;
    return r;
}
