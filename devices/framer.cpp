/*
 * Collects bytes from the attached device, or from direct calls to feed, in one buffer and cuts
 * complete messages out of it. readDevice pulls from the device on each readyRead and passes
 * chunks to feed. feed drops null bytes when asked, lines the buffer up on the start text and
 * gathers finished messages, and only after its cutting loop ends does it emit packet once for
 * each message. Setting a start text, stop text or device empties the buffer.
 */
#include "devices/framer.h"

#include "host/core/guard.h"

#include <QIODevice>
#include <QSerialPort>

namespace zeran {

Framer::Framer(QObject* parent)
    : QObject(parent)
{}

void Framer::setStartString(const QString& text)
{
    // A partial message kept under the old delimiter would otherwise be matched against the new
    // one.
    m_start = text.toLatin1();
    m_buffer.clear();
}

void Framer::setStopString(const QString& text)
{
    m_stop = text.toLatin1();
    m_buffer.clear();
}

void Framer::setDevice(QIODevice* device)
{
    // Only the old device's connection is dropped; the old device itself is left untouched.
    if (m_connection)
        disconnect(m_connection);
    m_device = device;
    m_buffer.clear();
    if (device)
        m_connection =
            connectGuarded(device, &QIODevice::readyRead, this, [this] { readDevice(); });
}

void Framer::readDevice()
{
    // m_device is checked on every pass, because a slot reached through packet may detach the
    // device or delete it, and the QPointer then reads null.
    if (!m_device)
        return;
    // Bounded per event: a device that never stops talking still lets the event loop breathe.
    for (int i = 0; i < 64 && m_device && m_device->bytesAvailable() > 0; ++i)
        feed(m_device->read(4096));
}

void Framer::clearBuffers()
{
    m_buffer.clear();
    if (!m_device || !m_device->isOpen())
        return;
    // A serial port also empties its driver buffers in both directions; any other device can only
    // have its unread input read and thrown away.
    if (auto* port = qobject_cast<QSerialPort*>(m_device.data()))
        port->clear(QSerialPort::AllDirections);
    else
        m_device->readAll();
}

void Framer::feed(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // With discardNull on, "\0\0AB" adds "AB", while a chunk of nothing but nulls adds nothing and
    // returns early.
    if (m_discardNull && bytes.contains('\0')) {
        QByteArray kept = bytes;
        kept.removeIf([](char c) { return c == '\0'; });
        if (kept.isEmpty())
            return;
        m_buffer += kept;
    } else {
        m_buffer += bytes;
    }
    QList<QString> ready;
    while (!m_buffer.isEmpty()) {
        qsizetype begin = 0;
        if (!m_start.isEmpty()) {
            begin = m_buffer.indexOf(m_start);
            if (begin < 0) {
                // Keep a tail that may be the beginning of a start text split across reads.
                m_buffer = m_buffer.right(m_start.size() - 1);
                break;
            }
            m_buffer.remove(0, begin);
            begin = 0;
        }
        // After alignment the buffer begins with the start text, so the body begins at the start
        // text's length, or at 0 when there is no start text.
        const qsizetype bodyStart = m_start.size();
        if (m_stop.isEmpty()) {
            // Without a stop text, what this read brought after the start is the message.
            if (m_buffer.size() > bodyStart) {
                ready.append(QString::fromLatin1(m_include ? m_buffer : m_buffer.mid(bodyStart)));
                m_buffer.clear();
            }
            break;
        }
        const qsizetype end = m_buffer.indexOf(m_stop, bodyStart);
        if (!m_start.isEmpty()) {
            // With start "ST" and stop "\r", the buffer "ST12ST34\r" has a restart at 4, before
            // the end at 8. "ST12" is dropped and the next pass yields "ST34\r".
            const qsizetype restart = m_buffer.indexOf(m_start, bodyStart);
            if (restart >= 0 && (end < 0 || restart < end)) {
                m_buffer.remove(0, restart);
                continue;
            }
        }
        if (end < 0) {
            // With no stop text in sight, more than 65536 bytes are cleared all at once.
            if (m_buffer.size() > MaxMessage)
                m_buffer.clear();
            break;
        }
        // With delimiters excluded, "ST12\r" has bodyStart 2 and end 4. The message is "12", and
        // all 5 bytes are removed.
        const qsizetype total = end + m_stop.size();
        const QByteArray message =
            m_include ? m_buffer.left(total) : m_buffer.mid(bodyStart, end - bodyStart);
        ready.append(QString::fromLatin1(message));
        m_buffer.remove(0, total);
    }
    for (const QString& message : std::as_const(ready))
        emit packet(message);
}

} // namespace zeran
