#include "worker_channel.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace relay {

namespace {

// A record holds a drawing's small work files and messages; anything longer is not a record.
constexpr quint32 kMaxFrame = 512u * 1024u * 1024u;

quint32 lengthOf(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

bool sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool receiveAll(int fd, char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool sendFrame(int fd, const QByteArray& payload)
{
    const auto size = quint32(payload.size());
    const char header[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return sendAll(fd, header, 4) && sendAll(fd, payload.constData(), payload.size());
}

std::optional<QByteArray> receiveFrame(int fd)
{
    char header[4];
    if (!receiveAll(fd, header, 4))
        return std::nullopt;
    const quint32 size = lengthOf(header);
    if (size > kMaxFrame)
        return std::nullopt;
    QByteArray payload(qsizetype(size), Qt::Uninitialized);
    if (!receiveAll(fd, payload.data(), payload.size()))
        return std::nullopt;
    return payload;
}

QByteArray encodeIndex(qint32 index)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << index;
    return bytes;
}

std::optional<qint32> decodeIndex(const QByteArray& payload)
{
    QDataStream in(payload);
    qint32 index = -1;
    in >> index;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return index;
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_broken || m_buffer.size() - m_start < 4)
        return std::nullopt;
    const quint32 size = lengthOf(m_buffer.constData() + m_start);
    if (size > kMaxFrame) {
        m_broken = true;
        return std::nullopt;
    }
    if (m_buffer.size() - m_start - 4 < qsizetype(size)) {
        m_buffer.remove(0, m_start);  // keep only the frame still coming
        m_start = 0;
        return std::nullopt;
    }
    QByteArray frame = m_buffer.mid(m_start + 4, qsizetype(size));
    m_start += 4 + qsizetype(size);
    // The bytes of whole frames are dropped once nothing else waits behind them.
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    return frame;
}

}  // namespace relay
