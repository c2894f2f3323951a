// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenSongSet.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

// Goes through every start element. A <set> gives the name, and each <slide_group type="song">
// gives an item from its name and path, in document order. Other slide groups are passed over. A
// DTD with entities is refused.
std::optional<OpenSongSet> readOpenSongSet(const QByteArray &xml, QString *error)
{
    OpenSongSet set;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
            *error = QStringLiteral("it declares XML entities, which are refused");
            return std::nullopt;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // If there are several <set> elements, the name comes from the last one.
        if (reader.name() == u"set")
            set.name = attributes.value(QLatin1String("name")).toString().trimmed();
        else if (reader.name() == u"slide_group" &&
                 attributes.value(QLatin1String("type")) == u"song")
            set.songs.append({attributes.value(QLatin1String("name")).toString(),
                              attributes.value(QLatin1String("path")).toString()});
    }
    if (reader.hasError()) {
        *error = QStringLiteral("it is not well-formed XML (%1 at line %2)")
                     .arg(reader.errorString())
                     .arg(reader.lineNumber());
        return std::nullopt;
    }
    return set;
}

// Builds the path from the set file's folder. A set at "/x/Sets/Sunday" with folder "Youth/" and
// name "Amazing" gives "/x/Songs/Youth/Amazing". An empty folder gives the doubled "/", which
// cleanPath takes out along with "..".
QString setItemPath(const QString &setPath, const OpenSongSet::Item &item)
{
    const QDir sets = QFileInfo(setPath).absoluteDir();
    return QDir::cleanPath(
        sets.absoluteFilePath(QStringLiteral("../Songs/") + item.folder + u'/' + item.name));
}
