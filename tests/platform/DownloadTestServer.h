// A tiny HTTP server on 127.0.0.1 for download tests: fixed answers per path, requests recorded.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>

class DownloadTestServer : public QObject {
public:
    DownloadTestServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    // Answers GET <path> with status 200 and the body; other paths get 404.
    void answer(const QString& path, const QByteArray& body) { m_bodies[path] = body; }
    // Accepts requests for <path> but never answers them.
    void stall(const QString& path) { m_stalled = path; }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // Request targets (path and query) in the order they came.
    const QStringList& requests() const { return m_requests; }

    // An address on which nothing listens.
    static QString closedAddress()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
    }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray target = pending.split(' ').value(1);
        m_requests << QString::fromUtf8(target);
        const QString path = QUrl(QString::fromUtf8(target)).path();
        if (path == m_stalled)
            return;
        const auto found = m_bodies.find(path);
        const QByteArray status = found == m_bodies.end() ? "404 Not Found" : "200 OK";
        const QByteArray body = found == m_bodies.end() ? QByteArray("not here") : found->second;
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, QByteArray> m_bodies;
    std::map<QTcpSocket*, QByteArray> m_pending;
    QString m_stalled;
    QStringList m_requests;
};
