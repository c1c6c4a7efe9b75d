/*
 * Converts names in both directions by copying runs of valid text whole and treating odd bytes one
 * at a time. utf8_sequence picks those bytes out on the way in, is_escape finds their characters
 * on the way out, and both conversions share escape_base, so these must change together. In each
 * loop run marks the start of the text not copied yet.
 */
#include "settings/file_name.h"

namespace {

constexpr char16_t escape_base = 0xDC00; // + the byte, 0x80..0xFF

// The length of the valid UTF-8 sequence at `at`, 0 when there is none:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
qsizetype utf8_sequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end counts as invalid, which also keeps the reads below in bounds.
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // Only the second byte has the narrowed range: E0 80 80 fails because 80 is below A0.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// A low surrogate after a high one belongs to a real character: U+1F480 is D83D DC80, and its DC80
// must not become byte 80.
bool is_escape(QChar c, QChar before)
{
    return c.unicode() >= escape_base + 0x80 && c.unicode() <= escape_base + 0xFF && !before.isHighSurrogate();
}

} // namespace

QString file_name_from_system(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // start of the valid text not taken yet
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = utf8_sequence(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(run, at - run));
        name += QChar(static_cast<char16_t>(escape_base + static_cast<unsigned char>(bytes[at])));
        // Only one byte is skipped, since a valid sequence may start at the next.
        ++at;
        run = at;
    }
    name += QString::fromUtf8(bytes.sliced(run, at - run));
    return name;
}

QByteArray file_name_to_system(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!is_escape(name.at(i), i > 0 ? name.at(i - 1) : QChar()))
            continue;
        bytes += QStringView(name).sliced(run, i - run).toUtf8();
        bytes += static_cast<char>(name.at(i).unicode() - escape_base);
        run = i + 1;
    }
    bytes += QStringView(name).sliced(run).toUtf8();
    return bytes;
}
