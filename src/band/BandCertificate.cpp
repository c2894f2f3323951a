// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandCertificate.h"

#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace {

bool makeCertificate(const QString &certificate, const QString &key, QString &error)
{
    // Runs openssl req -x509 to make a self-signed certificate for ten years (3650 days), with a
    // new 2048-bit RSA key written unencrypted because of -nodes.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("3650"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Melvane band view"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate});
    // Waits at most 60 seconds. A program that never started also fails waitForFinished.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        // openssl's own error output is preferred. When it is empty, for example because the
        // program was not found, QProcess's errorString is used instead.
        const QString said = QString::fromLocal8Bit(openssl.readAllStandardError()).trimmed();
        error = QStringLiteral("The certificate for https could not be made with openssl: %1")
                    .arg(said.isEmpty() ? openssl.errorString() : said);
        // Any partly written files are removed, so the next call makes a new pair instead of
        // reading a broken one.
        QFile::remove(certificate);
        QFile::remove(key);
        return false;
    }
    // The key is left readable and writable by its owner alone.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

bool bandCertificate(QSslConfiguration &configuration, QString &error)
{
    const QDir folder(dataFolder());
    const QString certificatePath = folder.filePath(QStringLiteral("band-view.crt"));
    const QString keyPath = folder.filePath(QStringLiteral("band-view.key"));
    // If either file is missing, both are made again, so a certificate never pairs with another
    // run's key.
    if ((!QFile::exists(certificatePath) || !QFile::exists(keyPath)) &&
        !makeCertificate(certificatePath, keyPath, error))
        return false;
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The certificate for https could not be read: %1")
                    .arg(certificateFile.isOpen() ? keyFile.errorString()
                                                  : certificateFile.errorString());
        return false;
    }
    // Both files are read as PEM. A damaged file, or a key that is not RSA, gives a null value.
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull()) {
        error = QStringLiteral("The certificate for https in %1 is damaged: remove band-view.crt "
                               "and band-view.key there and a new one is made.")
                    .arg(folder.path());
        return false;
    }
    // Starts from the default configuration. VerifyNone means connecting clients are not asked for
    // certificates of their own.
    configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return true;
}
