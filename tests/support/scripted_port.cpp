/*
 * Written bytes are grouped in writes_ by tick and port state, while arriving bytes queue in
 * waiting until ReadChar takes them from the front. Callbacks run inside the call that raises
 * them, so what a handler does directly is done when arrive, announce or fail returns.
 */
#include "support/scripted_port.h"

void ScriptedPort::Open(const QString &device_name)
{
    opened << device_name;
    if (!fail_open.isEmpty())
        throw ComPortError(fail_open.toStdString());
    is_open = true;
}

void ScriptedPort::Close()
{
    if (!is_open)
        return;
    is_open = false;
    ++closes;
}

void ScriptedPort::WriteChar(std::uint8_t byte)
{
    // Bytes written at ticks 51, 51 and 52 on an open port give two entries, the first holding two
    // bytes.
    if (writes_.empty() || writes_.back().stamp != stamp || writes_.back().open != is_open)
        writes_.push_back({stamp, is_open, {}});
    writes_.back().bytes.append(static_cast<char>(byte));
    if (on_write)
        on_write(byte);
}

bool ScriptedPort::ReadChar(std::uint8_t &byte)
{
    if (waiting.isEmpty())
        return false;
    byte = static_cast<std::uint8_t>(waiting.front());
    waiting.remove(0, 1);
    return true;
}

void ScriptedPort::arrive(const QByteArray &bytes)
{
    if (!is_open)
        return;
    waiting += bytes;
    announce(static_cast<std::int32_t>(waiting.size()));
}

void ScriptedPort::announce(std::int32_t count)
{
    if (OnRxChar)
        OnRxChar(count);
}

QStringList ScriptedPort::sent() const
{
    QStringList out;
    for (const Write &w : writes_)
        out << QStringLiteral("%1%2: %3")
                   .arg(w.stamp)
                   .arg(w.open ? QString() : QStringLiteral(" closed"))
                   .arg(QString::fromLatin1(w.bytes.toHex(' ')));
    return out;
}

void ScriptedPort::fail(const QString &why, PortProblem problem)
{
    if (!is_open)
        return;
    // Closed before OnFailure runs, so a handler that calls Close adds nothing to closes.
    is_open = false;
    ++closes;
    if (OnFailure)
        OnFailure(why, problem);
}
