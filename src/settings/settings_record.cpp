#include "settings/settings_record.h"

namespace {

std::uint32_t read_be32(const std::uint8_t *p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8)
           | std::uint32_t{p[3]};
}

void write_be32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void write_le16(std::uint8_t *p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

std::uint32_t read_le16(const std::uint8_t *p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}

void Data_in_struct(Settings_struct &r, const std::uint8_t *image)
{
    r.RS485_set_param = image[0];
    r.LED_Start = read_be32(image + image_offset::LED_Start);
    r.LED_Wait = read_be32(image + image_offset::LED_Wait);
    r.LED_Err = read_be32(image + image_offset::LED_Err);
    r.Time_out_interf = image[13];
    r.Time_start = image[14];
    r.Enable_out_error = image[15];
    r.LED_bright = image[16];
    r.RS485_adres = image[17];
    r.RS485_rate = image[18];
    r.Number_board = image[19];
    r.Enable_measur_freq = image[20];
    r.Front_activ = image[21];
    r.Time_measur = image[22];
    r.Time_out_stop = image[23];
    r.Format_out = image[24];
    r.LED_Stop = read_be32(image + image_offset::LED_Stop);
    r.Freq = read_le16(image + image_offset::Freq);
    r.CAN_Enable = image[31];
    r.CAN_speed = image[32];
    r.CAN_Code_modul = image[33];
    r.CAN_Number_modul = read_le16(image + image_offset::CAN_Number_modul);
    r.CAN_Data_code = image[36];
    r.CAN_byte_offset = image[37];
    r.CAN_Data_type = image[38];
    r.CAN_Data_format = image[39];
}

void Data_in_buf(Settings_struct &r, std::uint8_t *image)
{
    r.Freq = 0;
    image[0] = r.RS485_set_param;
    write_be32(image + image_offset::LED_Start, r.LED_Start);
    write_be32(image + image_offset::LED_Wait, r.LED_Wait);
    write_be32(image + image_offset::LED_Err, r.LED_Err);
    image[13] = r.Time_out_interf;
    image[14] = r.Time_start;
    image[15] = r.Enable_out_error;
    image[16] = r.LED_bright;
    image[17] = r.RS485_adres;
    image[18] = r.RS485_rate;
    image[19] = r.Number_board;
    image[20] = r.Enable_measur_freq;
    image[21] = r.Front_activ;
    image[22] = r.Time_measur;
    image[23] = r.Time_out_stop;
    image[24] = r.Format_out;
    write_be32(image + image_offset::LED_Stop, r.LED_Stop);
    write_le16(image + image_offset::Freq, r.Freq);
    image[31] = r.CAN_Enable;
    image[32] = r.CAN_speed;
    image[33] = r.CAN_Code_modul;
    write_le16(image + image_offset::CAN_Number_modul, r.CAN_Number_modul);
    image[36] = r.CAN_Data_code;
    image[37] = r.CAN_byte_offset;
    image[38] = r.CAN_Data_type;
    image[39] = r.CAN_Data_format;
}

void Data_reset(Settings_struct &r)
{
    r = Settings_struct{};
}
