// The simulator's input as the tests' tables write it: bytes in hexadecimal,
// command lines as words. For tests that link the simulator's library.
#pragma once

#include "ux40-sim/bytes.h"
#include "ux40-sim/options.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

// "44 80 00 10 00" as bytes; a malformed text stops the test program.
inline ux40::Bytes hex(const QString &text)
{
    const std::optional<ux40::Bytes> bytes = ux40::from_hex(text.trimmed().toStdString());
    if (!bytes)
        qFatal("bad hex in the test table: %s", qPrintable(text));
    return *bytes;
}

// The simulator's reading of these arguments (the program name left out).
inline ux40::ParsedOptions parse(const QStringList &args)
{
    std::vector<std::string> words;
    for (const QString &a : args)
        words.push_back(a.toStdString());
    const std::vector<std::string_view> views(words.begin(), words.end());
    return ux40::parse_options(views);
}
