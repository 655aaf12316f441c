/*
 * The constructor listens on a port the system picks, and each accepted socket's readyRead goes to
 * Read. Read collects that socket's bytes until the blank line that ends the headers, then parses
 * the request line and headers and appends the Request to the record. It looks up the reply by the
 * path without its query, then either answers at once or keeps the socket in the held list for
 * ReleaseHeld. Sockets are parented to the server, so they live until it is destroyed.
 */
#pragma once
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it records every request
// and answers it from a table of replies by path (404 for other paths). A
// reply can also be held back, so that a test sees what a client does with a
// request that does not end.
class LocalHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method, target, version;
        QList<QPair<QByteArray, QByteArray>> headers;

        // The query is cut off, so "/a?b=1" gives "/a" and a target without '?' is kept whole.
        QByteArray Path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        // The value of the header (name compared without case); every
        // occurrence is counted in `count`.
        QByteArray Header(const QByteArray &name, int *count = nullptr) const
        {
            // When the header appears more than once, the last value wins; with none, the value is
            // empty and the count is 0.
            QByteArray value;
            int n = 0;
            for (const auto &[key, v] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0) {
                    value = v;
                    ++n;
                }
            }
            if (count)
                *count = n;
            return value;
        }
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        // Keep the connection open without answering.
        bool hold = false;
    };

    LocalHttpServer()
    {
        // Port 0 lets the system choose a free port, which Port() reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                // Parenting to the server keeps held sockets alive until they are released or the
                // server goes.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnections_; });
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    QString BaseUrl(const QString &folder = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(folder);
    }

    void SetReply(const QByteArray &path, const Reply &reply) { replies_.insert(path, reply); }

    const QList<Request> &Requests() const { return requests_; }
    int Disconnections() const { return disconnections_; }
    // Answers the requests held back so far.
    void ReleaseHeld(const Reply &reply)
    {
        // std::exchange empties the held list before answering, and the QPointer skips sockets
        // already deleted.
        for (const QPointer<QTcpSocket> &socket : std::exchange(held_, {})) {
            if (socket)
                Answer(socket, reply);
        }
    }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 RefusingPort()
    {
        // The port is taken from a listen on port 0 and then released by close().
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        // Only the header block is parsed; clear() below also drops any bytes after the blank
        // line, so request bodies are never recorded.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        Request request;
        // For "GET /x HTTP/1.1" this gives the method, target and version; missing parts come back
        // empty from value().
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        request.version = first.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // A colon at index 0 or none at all means no header name, so the line is skipped.
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        requests_.append(request);
        // A path without a reply gets status 404 with the body "not here".
        const Reply reply = replies_.value(request.Path(), Reply{404, "not here"});
        if (reply.hold)
            held_.append(socket);
        else
            Answer(socket, reply);
    }

    static void Answer(QTcpSocket *socket, const Reply &reply)
    {
        // The reason phrase is always "Status", whatever the code.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        head += "Content-Type: " + reply.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Reply> replies_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    QList<Request> requests_;
    QList<QPointer<QTcpSocket>> held_;
    int disconnections_ = 0;
};
