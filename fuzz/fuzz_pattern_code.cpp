// Fuzz target: the pattern editor's reading of a typed code.
//
// Whatever the text, the code read from it, written out again, is the text's
// first eight characters with every character other than "0".."9" and
// "A".."F" as "0" (and "A".."F" in lower case), filled up with "0" to eight.
// The input is read as bytes, as UTF-8 through the editor's upper-case field,
// and as raw 32-bit characters (any value, not only valid code points). A
// code the editor shows reads back as itself.
#include "fuzz_input.h"

#include "settings/pattern_code.h"

#include <QString>

#include <cstring>
#include <string>
#include <string_view>

namespace {

template <class CharT>
std::string expected_text(std::basic_string_view<CharT> text)
{
    std::string out(8, '0');
    for (std::size_t i = 0; i < 8 && i < text.size(); ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c >= U'0' && c <= U'9')
            out[i] = static_cast<char>(c);
        else if (c >= U'A' && c <= U'F')
            out[i] = static_cast<char>(c - U'A' + 'a');
    }
    return out;
}

template <class CharT>
void check_reading(std::basic_string_view<CharT> text)
{
    fuzz_check(pattern_code_text(pattern_code_from_text(text)) == expected_text(text),
               "the code read is the text's first eight hexadecimal digits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    check_reading(bytes);

    // Typed into the editor's field, which holds its text in capitals.
    const QString typed = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUpper();
    const std::u32string characters = typed.toStdU32String();
    check_reading(std::u32string_view(characters));

    std::u32string units(size / sizeof(char32_t), U'\0');
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char32_t));
    check_reading(std::u32string_view(units));

    // The editor shows a code in its field and reads the field back.
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        code = (code << 8) | data[i];
    const QString shown = QString::fromStdString(pattern_code_text(code)).toUpper();
    fuzz_check(pattern_code_from_text(shown.toStdU32String()) == code, "a shown code reads back as itself");
    return 0;
}
