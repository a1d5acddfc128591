#pragma once

#include <string>
#include <string_view>

// One TCP connection to 127.0.0.1 that sends exactly the bytes it is given,
// for requests no well-behaved client library would send (conflicting
// lengths, half-sent headers, bodies that must not be read).
class RawHttpConnection
{
public:
    explicit RawHttpConnection(int port);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection &) = delete;
    RawHttpConnection &operator=(const RawHttpConnection &) = delete;

    bool isConnected() const { return m_fd >= 0; }
    // False when not everything could be sent.
    bool send(std::string_view bytes);
    // Everything the server sends until it closes the connection or stays
    // silent for quietMs; closedByPeer() tells which.
    std::string readAll(int quietMs = 5000);
    bool closedByPeer() const { return m_closedByPeer; }

    // The status of the first answer in text ("HTTP/1.1 413 ..."), or -1.
    static int statusOf(const std::string &text);
    // How many answers the text holds.
    static int answerCount(const std::string &text);

private:
    int m_fd = -1;
    bool m_closedByPeer = false;
};
