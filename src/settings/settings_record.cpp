/*
 * Converts the settings record to and from its byte image. Data_in_struct and Data_in_buf walk the
 * same field table and pick the byte order from each entry's form, so an entry that moves is
 * followed in both directions. A new form needs a case in both switches.
 */
#include "settings/settings_record.h"

#include "settings/field_table.h"

namespace {

std::uint32_t read_be32(const std::uint8_t *p)
{
    // Each byte is widened to 32 bits before its shift, so a first byte of 0x80 or more never
    // passes through a signed int. Bytes 12 34 56 78 give 0x12345678.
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
    // Bits above the low 16 are dropped: 0x12345 is stored as 45 23.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

std::uint32_t read_le16(const std::uint8_t *p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}

// Field by field, as the field table lays the image out.
void Data_in_struct(Settings_struct &r, const std::uint8_t *image)
{
    for (const Field_desc &field : field_table()) {
        const std::uint8_t *at = image + field.image_offset;
        switch (field.image_form) {
        case Image_form::Byte:
            field.set(r, *at);
            break;
        case Image_form::Code:
            field.set(r, read_be32(at));
            break;
        case Image_form::Word:
            field.set(r, read_le16(at));
            break;
        }
    }
}

void Data_in_buf(Settings_struct &r, std::uint8_t *image)
{
    // Has to come before the loop, which fetches Freq through field.get like the other fields.
    r.Freq = 0;
    for (const Field_desc &field : field_table()) {
        std::uint8_t *at = image + field.image_offset;
        const std::uint32_t value = field.get(r);
        switch (field.image_form) {
        case Image_form::Byte:
            *at = static_cast<std::uint8_t>(value);
            break;
        case Image_form::Code:
            write_be32(at, value);
            break;
        case Image_form::Word:
            write_le16(at, value);
            break;
        }
    }
}

void Data_reset(Settings_struct &r)
{
    r = Settings_struct{};
}
