#include "SampleLibrary.h"

#include "Rtf.h"
#include "SongDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Public-domain hymns. In the words, a line that begins with "^" holds the chords of the line
// below it; "|" splits the song into its two panes.
struct SampleSong
{
    const char *title;
    const char *key;
    const char *style;
    const char *notes;
    const char *words;
};

const SampleSong Songs[] = {
    {"AMAZING GRACE", "G Major", "HYMN", "John Newton, 1779",
     "^G                G7          C           G\n"
     "Amazing grace, how sweet the sound\n"
     "^G                              D\n"
     "That saved a wretch like me!\n"
     "^G               G7           C            G\n"
     "I once was lost, but now am found,\n"
     "^G              D            G\n"
     "Was blind, but now I see.\n"
     "\n"
     "^G                    G7             C              G\n"
     "'Twas grace that taught my heart to fear,\n"
     "^G                           D\n"
     "And grace my fears relieved;\n"
     "^G                   G7           C              G\n"
     "How precious did that grace appear\n"
     "^G                   D          G\n"
     "The hour I first believed.\n"
     "|"
     "^G                    G7             C              G\n"
     "Through many dangers, toils and snares,\n"
     "^G                           D\n"
     "I have already come;\n"
     "^G                   G7           C              G\n"
     "'Tis grace hath brought me safe thus far,\n"
     "^G                   D          G\n"
     "And grace will lead me home.\n"
     "\n"
     "^G                    G7             C              G\n"
     "When we've been there ten thousand years,\n"
     "^G                           D\n"
     "Bright shining as the sun,\n"
     "^G                   G7           C              G\n"
     "We've no less days to sing God's praise\n"
     "^G                   D          G\n"
     "Than when we'd first begun.\n"},
    {"BE THOU MY VISION", "D Major", "TRADITIONAL", "Irish, tr. Mary Byrne 1905",
     "^D          G        D        Bm      G        A\n"
     "Be Thou my Vision, O Lord of my heart;\n"
     "^D          G          D           Bm     G         D\n"
     "Naught be all else to me, save that Thou art.\n"
     "^D       G          D        Bm       G       A\n"
     "Thou my best Thought, by day or by night,\n"
     "^G          A          Bm        G        A      D\n"
     "Waking or sleeping, Thy presence my light.\n"
     "\n"
     "^D          G          D        Bm      G         A\n"
     "Be Thou my Wisdom, and Thou my true Word;\n"
     "^D          G          D           Bm     G       D\n"
     "I ever with Thee and Thou with me, Lord;\n"
     "^D       G          D        Bm       G       A\n"
     "Thou my great Father, I Thy true son;\n"
     "^G          A          Bm        G        A      D\n"
     "Thou in me dwelling, and I with Thee one.\n"},
    {"HOLY, HOLY, HOLY", "D Major", "HYMN", "Reginald Heber, 1826",
     "^D        D        Bm       Bm        G              D\n"
     "Holy, holy, holy! Lord God Almighty!\n"
     "^A           D            Bm       E                      A\n"
     "Early in the morning our song shall rise to Thee;\n"
     "^D        D        Bm       Bm          G             D\n"
     "Holy, holy, holy, merciful and mighty!\n"
     "^G            D               Bm            G    A     D\n"
     "God in three Persons, blessed Trinity!\n"
     "\n"
     "^D        D        Bm       Bm        G              D\n"
     "Holy, holy, holy! All the saints adore Thee,\n"
     "^A           D            Bm       E                      A\n"
     "Casting down their golden crowns around the glassy sea;\n"
     "^D        D        Bm       Bm          G             D\n"
     "Cherubim and seraphim falling down before Thee,\n"
     "^G            D               Bm            G    A     D\n"
     "Which wert, and art, and evermore shalt be.\n"},
    {"COME THOU FOUNT", "D Major", "HYMN", "Robert Robinson, 1758",
     "^D                                    G           D\n"
     "Come, Thou Fount of every blessing,\n"
     "^                                     A\n"
     "Tune my heart to sing Thy grace;\n"
     "^D                                  G           D\n"
     "Streams of mercy, never ceasing,\n"
     "^                                 A          D\n"
     "Call for songs of loudest praise.\n"
     "^A                                        D\n"
     "Teach me some melodious sonnet,\n"
     "^A                                      D\n"
     "Sung by flaming tongues above;\n"
     "^D                                  G          D\n"
     "Praise the mount! I'm fixed upon it,\n"
     "^                            A            D\n"
     "Mount of Thy redeeming love.\n"},
    {"O GOD, OUR HELP IN AGES PAST", "C Major", "HYMN", "Isaac Watts, 1719",
     "^C        F       C          G\n"
     "O God, our help in ages past,\n"
     "^C         F        G       C\n"
     "Our hope for years to come,\n"
     "^C          Am          Dm     G\n"
     "Our shelter from the stormy blast,\n"
     "^C         F       G        C\n"
     "And our eternal home.\n"
     "\n"
     "^C        F       C          G\n"
     "A thousand ages in Thy sight\n"
     "^C         F        G       C\n"
     "Are like an evening gone;\n"
     "^C          Am          Dm     G\n"
     "Short as the watch that ends the night\n"
     "^C         F       G        C\n"
     "Before the rising sun.\n"},
};

// One pane as the editor writes it: chords bold in the chord colour, words plain in black.
QString paneRtf(const QString &text)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    QTextCharFormat words;
    words.setFontFamilies({QStringLiteral("Arial")});
    words.setFontPointSize(10);
    words.setForeground(QColor(0, 0, 0));
    QTextCharFormat chords = words;
    chords.setForeground(QColor(255, 0, 0));
    chords.setFontWeight(QFont::Bold);

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        const QString &line = lines[i];
        if (line.startsWith(QLatin1Char('^')))
            cursor.insertText(line.mid(1), chords);
        else
            cursor.insertText(line, words);
    }
    return QString::fromLatin1(writeRtf(&doc));
}

int styleId(const QString &description)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.prepare(QStringLiteral("SELECT SongStyleID FROM SongStyles WHERE Description = ?"));
    query.addBindValue(description);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

} // namespace

bool createSampleLibrary(const QString &path)
{
    const QString blank = ensureTemplate();
    if (blank.isEmpty() || !QFile::copy(blank, path))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    if (!OpenDatabase(path))
        return false;
    for (const char *style : {"HYMN", "TRADITIONAL"})
        AddStyle(QLatin1String(style));

    // The pane separator.
    const QChar separator(0x00AC);
    for (const SampleSong &song : Songs) {
        const QStringList panes = QString::fromUtf8(song.words).split(QLatin1Char('|'));
        QStringList rtf;
        for (const QString &pane : panes)
            rtf << paneRtf(pane.chopped(pane.endsWith(QLatin1Char('\n')) ? 1 : 0));
        SaveSong(QLatin1String(song.title), QLatin1String(song.key), rtf.join(separator),
                 QLatin1String(song.notes), styleId(QLatin1String(song.style)), 0);
    }
    return true;
}
