#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QWebSocket>

// A device on the band view's socket that keeps every message it is sent, in order.
class BandClient : public QObject
{
public:
    explicit BandClient(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        connect(&socket, &QWebSocket::disconnected, this, [this] { closed = true; });
    }

    void open(quint16 port, const QString &query)
    {
        closed = false;
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket%2").arg(port).arg(query)));
    }

    QString lastType() const
    {
        return messages.isEmpty() ? QString()
                                  : messages.last().value(QStringLiteral("type")).toString();
    }
    int lastCurrent() const
    {
        return messages.isEmpty() ? -2 : messages.last().value(QStringLiteral("current")).toInt();
    }

    QWebSocket socket;
    QList<QJsonObject> messages;
    bool closed = false;
};
