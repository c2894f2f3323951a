#include "SongViewing.h"

#include "frmShowSong.h"

void viewSongAlone(const QString &title, const QString &key, const QString &style,
                   const QString &words, const QString &notes, QWidget *parent)
{
    ViewSong(title, key, style, words, notes, QString(), 0, 0, true, parent);
}
