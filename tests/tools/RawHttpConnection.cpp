/*
 * Opens one TCP connection to the loopback address in the constructor; if that fails, m_fd stays
 * -1 and every method treats it as not connected. send() loops until all bytes are written, and
 * readAll() gathers what arrives until the server closes the connection or stays silent for
 * quietMs. Once the peer has closed, later readAll() calls return empty. The two static helpers
 * only inspect text already read.
 */
#include "RawHttpConnection.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawHttpConnection::RawHttpConnection(int port)
{
    // SOCK_CLOEXEC keeps the descriptor from being inherited across exec by processes the tests
    // start.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure the descriptor is closed and reset to -1, which isConnected() and the other
    // methods check.
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawHttpConnection::~RawHttpConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawHttpConnection::send(std::string_view bytes)
{
    while (m_fd >= 0 && !bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a connection the server closed fail with an error instead
        // of raising SIGPIPE and killing the test. A send may write only part of the bytes, so the
        // loop drops the written prefix and tries again.
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // Returns false when never connected, even for empty input.
    return m_fd >= 0;
}

std::string RawHttpConnection::readAll(int quietMs)
{
    std::string out;
    char buffer[65536];
    while (m_fd >= 0 && !m_closedByPeer) {
        pollfd p { m_fd, POLLIN, 0 };
        // A timeout or poll error ends the read with m_closedByPeer still false, which is how
        // silence is told apart from a close.
        if (::poll(&p, 1, quietMs) <= 0)
            break;
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // Zero means an orderly close, and a negative value means an error such as a reset.
        if (n <= 0) {
            // A reset after the answer counts as closing too.
            m_closedByPeer = true;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

int RawHttpConnection::statusOf(const std::string &text)
{
    // The text must start with "HTTP/1.1 " (9 characters) and hold 3 more, so at least 12. For
    // "HTTP/1.1 413 Payload", substr(9, 3) is "413" and the result is 413.
    if (text.rfind("HTTP/1.1 ", 0) != 0 || text.size() < 12)
        return -1;
    return std::atoi(text.substr(9, 3).c_str());
}

int RawHttpConnection::answerCount(const std::string &text)
{
    int count = 0;
    // Every "HTTP/1.1 " anywhere in the text is counted, including one inside a body. The next
    // search starts at at + 1, so two pipelined answers give 2.
    for (size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1))
        ++count;
    return count;
}
