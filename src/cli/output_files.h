// read -o: the settings file each port's settings go to, all known and
// checked before any port is opened.
#pragma once

#include <QString>
#include <QStringList>

namespace cli {

struct Output_files {
    QStringList files; // one per port, in the order of the ports
    QString error;     // why there are none: the command line cannot be done
};

// With one port, the name given (with ".z57" appended unless the name holds
// it, as the window does), or a file named after the port in the folder
// given. With several ports, files in the folder given named after their
// ports: the last part of the port's path, or as many of its last parts
// (joined with "_") as it takes for no two ports to share a file. The
// folder must exist and take new files, and a file already there in a
// port's place must be a plain file that may be written (not a named pipe,
// a device or a folder). "-" is standard output, for one port only.
Output_files output_files(const QString &output, const QStringList &ports);

// Whether the name is an existing folder (names as file_name.h keeps them).
bool is_folder(const QString &name);

} // namespace cli
