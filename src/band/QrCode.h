// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// text as a QR code, black on white with the quiet zone around it, each module scale pixels
// square; a null image when text cannot be encoded.
QImage qrCodeImage(const QString &text, int scale);
