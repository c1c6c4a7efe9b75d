// The system's reasons for a failure in the program's language whatever the
// locale: Russian unless English is chosen (a C or English locale would give
// the system's own texts in English to a program that speaks Russian).
#pragma once

#include <QString>

// The reason for the system's error code (errno), e.g. "нет места на
// устройстве" for ENOSPC. A code the program has no text for gets the
// system's own text with its number. On Windows, where the code is
// GetLastError's, the system's own text.
QString system_error_text(int code);
