#include "settings/settings_file.h"

#include "settings/atomic_file.h"
#include "settings/crc8.h"

#include <QFile>

QString settings_file_name(const QString &chosen)
{
    static const QString extension = QStringLiteral(".z57");
    return chosen.contains(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}

Settings_file_bytes settings_file_bytes(Settings_struct &record)
{
    Settings_file_bytes bytes{};
    Data_in_buf(record, bytes.data());
    Crc8 crc; // a new accumulator starts cleared
    crc.crc8_compute(bytes.data(), Settings_buf_size);
    bytes[Settings_buf_size] = crc.crc8_acc;
    return bytes;
}

bool settings_file_intact(const std::uint8_t *bytes, std::size_t count)
{
    if (count != Settings_file_size)
        return false;
    // Over the image and its own CRC the CRC comes out 0.
    Crc8 crc;
    crc.crc8_compute(bytes, Settings_file_size);
    return crc.crc8_acc == 0;
}

bool write_settings_file(const QString &path, Settings_struct &record)
{
    const Settings_file_bytes bytes = settings_file_bytes(record);
    return write_file_atomically(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

Open_result read_settings_file(const QString &path, Settings_struct &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Open_result::Cannot_open;
    Settings_file_bytes bytes{};
    std::size_t count = 0;
    while (count < bytes.size()) {
        const qint64 got = file.read(reinterpret_cast<char *>(bytes.data() + count),
                                     static_cast<qint64>(bytes.size() - count));
        if (got <= 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    file.close();
    if (!settings_file_intact(bytes.data(), count))
        return Open_result::Damaged;
    Data_in_struct(record, bytes.data());
    return Open_result::Loaded;
}
