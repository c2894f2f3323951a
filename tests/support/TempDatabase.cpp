#include "TempDatabase.h"

#include "SongDatabase.h"

#include <QFile>

TempDatabase::TempDatabase(const QString &fileName)
{
    m_path = makeAnother(fileName);
    m_valid = !m_path.isEmpty();
}

bool TempDatabase::open() const
{
    return OpenDatabase(m_path);
}

QString TempDatabase::makeAnother(const QString &fileName) const
{
    const QString templatePath = ensureTemplate();
    const QString path = m_dir.filePath(fileName);
    if (!m_dir.isValid() || templatePath.isEmpty() || !QFile::copy(templatePath, path))
        return {};
    // The template may be read-only; the copy must not be.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
