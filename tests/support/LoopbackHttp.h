#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A web server on 127.0.0.1 that answers every request with one response and records the
// request lines ("GET /path HTTP/1.1") and the connections it was asked for.
class LoopbackHttp : public QObject
{
public:
    explicit LoopbackHttp(QByteArray response = {})
        : m_response(std::move(response))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    requests << request.left(request.indexOf("\r\n"));
                    socket->write(m_response);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // An HTTP response with the body and extra header lines (each ending in "\r\n").
    static QByteArray response(const QByteArray &contentType, const QByteArray &body, const QByteArray &headers = {})
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

    void setResponse(const QByteArray &response) { m_response = response; }

    QString address(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    int connections = 0;
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    QByteArray m_response;
};
