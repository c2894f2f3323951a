// SPDX-License-Identifier: GPL-3.0-or-later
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
        // The band view's certificate is its own, not one a browser would know.
        connect(&socket, &QWebSocket::sslErrors, this, [this] { socket.ignoreSslErrors(); });
    }

    void open(quint16 port, const QString &query, const QString &scheme = QStringLiteral("ws"))
    {
        closed = false;
        socket.open(
            QUrl(QStringLiteral("%1://127.0.0.1:%2/socket%3").arg(scheme).arg(port).arg(query)));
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
