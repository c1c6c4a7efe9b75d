// Writing a whole file so that a failure never leaves it half written.
#pragma once

#include <QByteArrayView>
#include <QString>

// Writes `bytes` as the whole contents of the file `path`: afterwards the file
// holds either what it held before or all of `bytes`, never a part, whatever
// fails on the way (a full disk, a file size limit, an I/O error).
//
// The bytes go to a new temporary file beside the target; every write is
// checked, the file is flushed to the disk and closed, and only then renamed
// over the target. A link is followed to the file it names, which is
// replaced; an existing file keeps its permissions, a new one gets the usual
// ones. An existing target that is not a plain file (a folder, a pipe, a
// device) or that may not be written is refused.
//
// `path` is a name as file_name.h keeps it. False on any failure, with the
// system's reason for it in `error` when given (in Russian, base/system_errors.h);
// the target is then untouched and no temporary file is left behind.
bool write_file_atomically(const QString &path, QByteArrayView bytes, QString *error = nullptr);
