// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSslConfiguration>
#include <QString>

// The band view's own certificate for https: made once, self-signed, by the openssl program, and
// kept in the data folder (band-view.crt and band-view.key, the key readable by the user alone),
// so that a phone that accepted it once keeps accepting it. False with the reason in error.
bool bandCertificate(QSslConfiguration &configuration, QString &error);
