// A bare TCP client on 127.0.0.1 that writes exactly the bytes a test gives and reads exactly what comes.
#pragma once

#include "EventLoopTurns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

// Blocking POSIX sockets, so that it never runs on the event loop it talks to. While it waits for bytes,
// the event loop of the thread it waits on turns: the server's, where the server runs on that thread; a
// peer on a thread of its own has none to turn.
class RawPeer {
public:
    // `source` is the loopback address it connects from (any of 127.0.0.0/8 reaches the server), or the
    // one the system picks.
    explicit RawPeer(quint16 port, const char* source = nullptr)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &from.sin_addr);
            ::bind(m_socket, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { ::close(m_socket); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return m_connected; }
    bool closedByServer() const { return m_closed; }

    // One write of all the bytes.
    void send(std::string_view bytes) const
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // Nothing more will be sent; the server reads what was sent before it learns so.
    void finishSending() const { ::shutdown(m_socket, SHUT_WR); }

    // What arrives until `count` bytes came, the server closed the connection, or the time is up.
    std::string receive(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        std::string bytes;
        RunEventsUntil([&] {
            takeArrived(bytes, count);
            return bytes.size() >= count || m_closed;
        }, timeout);
        return bytes;
    }

    // True when nothing at all arrives for the whole time.
    bool silentFor(std::chrono::milliseconds time) { return receive(1, time).empty(); }

private:
    // Appends what has arrived to `bytes`, up to `count` in all.
    void takeArrived(std::string& bytes, std::size_t count)
    {
        pollfd readable{m_socket, POLLIN, 0};
        while (bytes.size() < count && !m_closed && ::poll(&readable, 1, 0) > 0) {
            char buffer[65536];
            const ssize_t got = ::recv(m_socket, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0)
                m_closed = true;
            else
                bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int m_socket = -1;
    bool m_connected = false;
    bool m_closed = false;
};
