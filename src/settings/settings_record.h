// The module's settings record and its 40-byte parameter image.
//
// The image is at once the layout of the module's parameter memory
// (addresses 0x00..0x27) and the body of a settings file. Pattern codes are
// stored most significant byte first (digit 1 first), the two 16-bit numbers
// least significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

// One complete configuration of the display module; every field is 0 at
// start. The field table (field_table.h) has an entry for each member, in
// this order, and lays the parameter image out from them: it does not
// compile unless it has every member once and in order.
struct Settings_struct {
    std::uint8_t RS485_set_param = 0;    // parameters may be changed over RS-485
    std::uint32_t LED_Start = 0;         // pattern after power-on
    std::uint32_t LED_Wait = 0;          // pattern while waiting for first data
    std::uint32_t LED_Err = 0;           // pattern when data stay away
    std::uint8_t Time_out_interf = 0;    // (n + 1) * 0.5 s
    std::uint8_t Time_start = 0;         // n * 0.03 s
    std::uint8_t Enable_out_error = 0;   // show the missing-data message
    std::uint8_t LED_bright = 0;         // index into the brightness list
    std::uint8_t RS485_adres = 0;        // 1..247
    std::uint8_t RS485_rate = 0;         // index into the bit-rate list
    std::uint8_t Number_board = 0;       // module number (type), 1..255
    std::uint8_t Enable_measur_freq = 0; // frequency measurement on
    std::uint8_t Front_activ = 0;        // 0 leading, 1 trailing edge
    std::uint8_t Time_measur = 0;        // (n + 1) * 0.5 s
    std::uint8_t Time_out_stop = 0;      // n + 1 measuring periods
    std::uint8_t Format_out = 0;         // 0 rpm, 1 thousands of rpm
    std::uint32_t LED_Stop = 0;          // pattern on a shaft stop
    std::uint32_t Freq = 0;              // last measured frequency (16 bits used)
    std::uint8_t CAN_Enable = 0;         // receive data over CAN
    std::uint8_t CAN_speed = 0;          // index into the CAN bit-rate list
    std::uint8_t CAN_Code_modul = 0;     // transmitter code, 0..255
    std::uint32_t CAN_Number_modul = 0;  // transmitter number (16 bits used)
    std::uint8_t CAN_Data_code = 0;      // data code, 0..255
    std::uint8_t CAN_byte_offset = 0;    // data offset in the message, 0..6
    std::uint8_t CAN_Data_type = 0;      // index into the data-type list
    std::uint8_t CAN_Data_format = 0;    // index into the display-format list

    friend bool operator==(const Settings_struct &, const Settings_struct &) = default;
};

// Size of the parameter image.
inline constexpr std::size_t Settings_buf_size = 40;

// Byte offsets of the multi-byte fields inside the image (also their
// addresses in the module's parameter memory), as the field table counts
// them (held to it when the table is compiled).
namespace image_offset {
inline constexpr std::size_t LED_Start = 1;
inline constexpr std::size_t LED_Wait = 5;
inline constexpr std::size_t LED_Err = 9;
inline constexpr std::size_t LED_Stop = 25;
inline constexpr std::size_t Freq = 29;
inline constexpr std::size_t CAN_Number_modul = 34;
} // namespace image_offset

// A word as the module keeps it: two bytes, low byte first.
std::uint32_t read_le16(const std::uint8_t *p);

// Overwrites every field of the record from a 40-byte image, laid out as
// the field table has it. Nothing is
// range-checked: values from a file or from the module are kept as they are.
void Data_in_struct(Settings_struct &record, const std::uint8_t *image);

// Writes the record into exactly 40 bytes of image. Clears the record's Freq
// first, so image bytes 29 and 30 always come out 0.
void Data_in_buf(Settings_struct &record, std::uint8_t *image);

// Sets every field of the record to 0.
void Data_reset(Settings_struct &record);
