// Texts and facts that the window and the command line both show: what
// opening or saving a settings file came to, and the module's firmware
// version with its CAN2.0B support. One home, so that the two front ends say
// the same.
#pragma once

#include <QString>

#include <cstdint>

namespace common_text {

// Settings files: the window's messages and their caption.
QString file_error_caption(); // "Ошибка!"
QString cannot_open();        // "Файл не удается открыть."
QString damaged();            // "Файл поврежден, загрузка данных не выполнена."
QString cannot_save();        // "Файл не удается сохранить."

// The firmware version word: hundredths in bits 1.., bit 0 set when the
// firmware supports CAN2.0B.
bool version_has_can(std::uint32_t version);
// As the window's version field shows it ("01.01"), and plainly ("1.01").
QString version_shown(std::uint32_t version);
QString version_plain(std::uint32_t version);
// The window's warning for firmware without CAN2.0B, typo included.
QString can_unsupported(); // "Интерфей CAN2.0B не поддерживается"

} // namespace common_text
