#pragma once
// Cuts the byte stream of a serial port into messages between a start text and a stop text.
//
// Bytes before the start text are discarded; a message split over several reads is joined and
// several messages in one read are delivered one by one, in order. The start and stop texts stay
// in the message when includeDelimiters is set (the scale's parser counts positions from the
// start character). Without a stop text, whatever arrives after the start text in one read is a
// message; without a start text a message starts at the first byte. A start text seen again
// before the stop text drops the unfinished message (a frame cut by noise is not glued to the
// next one). Bytes are Latin-1: every byte is one character.
//
// A reader that sends null characters while the station is not listening (a paused reader) has
// them dropped with discardNull; clearBuffers forgets what the framer holds and what the device
// still has to deliver, so a resumed reader starts from its next message.

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zeran {

class Framer : public QObject
{
    Q_OBJECT
public:
    explicit Framer(QObject* parent = nullptr);

    void setStartString(const QString& text);
    void setStopString(const QString& text);
    QString startString() const { return QString::fromLatin1(m_start); }
    QString stopString() const { return QString::fromLatin1(m_stop); }
    void setIncludeDelimiters(bool include) { m_include = include; }
    bool includeDelimiters() const { return m_include; }

    // Reads the device on every readyRead; nullptr detaches. The framer does not own it.
    void setDevice(QIODevice* device);
    QIODevice* device() const { return m_device; }

    // Feeds bytes as if they had been read; the device path uses the same entry.
    void feed(const QByteArray& bytes);
    void clear() { m_buffer.clear(); }
    // The unfinished message and the device's input and output buffers (a serial port's both
    // directions; any other device's unread input).
    void clearBuffers();
    qsizetype pending() const { return m_buffer.size(); }

    // While on, null bytes are dropped from what is fed, before framing.
    void setDiscardNull(bool discard) { m_discardNull = discard; }
    bool discardNull() const { return m_discardNull; }

    // An unfinished message longer than this is noise: it is dropped.
    static constexpr qsizetype MaxMessage = 64 * 1024;

signals:
    void packet(const QString& message);

private:
    void readDevice();

    QByteArray m_start;
    QByteArray m_stop;
    bool m_include = true;
    bool m_discardNull = false;
    QByteArray m_buffer;
    QPointer<QIODevice> m_device;
    QMetaObject::Connection m_connection;
};

} // namespace zeran
