#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace ledra::testing {

// An HTTP/1.1 response with a Content-Length; the connection stays open for the next request.
inline QByteArray httpResponse(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extraHeaders + "\r\n" + body;
}

// A loopback server on the calling thread. Each request's path (with its query) picks a canned
// answer; a path without one gets a 404. A "drip" answer sends headers and then one byte every
// few milliseconds without end, to stand for a server that never finishes. Keeps the request
// lines and headers it saw.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void answer(const QByteArray& pathAndQuery, QByteArray response) { m_answers.insert(pathAndQuery, response); }
    // The canned answer, sent only this long after the request arrived.
    void answerAfter(const QByteArray& pathAndQuery, QByteArray response, int delayMs) {
        m_answers.insert(pathAndQuery, response);
        m_delays.insert(pathAndQuery, delayMs);
    }
    void drip(const QByteArray& pathAndQuery) { m_drips.append(pathAndQuery); }
    // Takes the request and never says a word.
    void silence(const QByteArray& pathAndQuery) { m_silent.append(pathAndQuery); }

    [[nodiscard]] QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
    }
    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // The request heads seen so far, in arrival order.
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }
    [[nodiscard]] QList<QByteArray> requestPaths() const {
        QList<QByteArray> paths;
        for (const QByteArray& request : m_requests)
            paths.append(request.split(' ').value(1));
        return paths;
    }

private:
    void serve(QTcpSocket* socket) {
        QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0 || socket->property("dripping").toBool()) {
            socket->setProperty("request", buffer);
            return;
        }
        const QByteArray request = buffer.left(headEnd);
        socket->setProperty("request", buffer.mid(headEnd + 4));
        m_requests.append(request);
        const QByteArray path = request.split(' ').value(1);
        if (m_silent.contains(path))
            return;
        if (m_drips.contains(path)) {
            socket->setProperty("dripping", true);
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            timer->start(20);
            return;
        }
        const QByteArray response = m_answers.value(path, httpResponse(404, "not found"));
        if (m_delays.contains(path)) {
            QTimer::singleShot(m_delays.value(path), socket, [socket, response] { socket->write(response); });
            return;
        }
        socket->write(response);
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QByteArray, int> m_delays;
    QList<QByteArray> m_drips;
    QList<QByteArray> m_silent;
    QList<QByteArray> m_requests;
};

} // namespace ledra::testing
