// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapoChords.h"
#include "ComboBox.h"
#include "KeyTable.h"
#include "PerformanceValues.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "ShownKey.h"
#include "ShownSong.h"
#include "SongPanes.h"
#include "Transpose.h"
#include "frmShowSong.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Two panes of chords in red over words in black, with the roots transposition finds hard:
// Cb, Fb, E#, B#, minor and slash chords, a bass after the slash, and a word in the chord colour
// that is no chord.
const QString Words =
    u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0"
    "\\blue0;}\\f0\\fs20"
    "\\cf2\\b Chorus\\par "
    "Cb    Fb/Ab   E#m7   B#dim\\par "
    "\\cf1\\b0 Sing to the Lord a new song\\par "
    "\\cf2\\b Am  F#m  Bbm7  C/G  Dsus4  G#\\par "
    "\\cf1\\b0 All the earth\\par}"
    "\u00ac"
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0"
    "\\blue0;}\\f0\\fs20"
    "\\cf2\\b Eb   Ab/C   Gm\\par "
    "\\cf1\\b0 Bless his name\\par}"_s;

// The plain text of the panes as the editor's transpose command would store them: both panes
// from the stored key's note to the target key's, written and read back; without a target, as
// stored. A key whose note the editor's lists lack (Cb) is chosen there by its pitch (B).
QStringList editorStores(const QString &storedKey, const QString &targetKey)
{
    const SongPanes panes = splitSongWords(Words);
    QTextEdit left;
    QTextEdit right;
    readRtf(panes.left, left.document());
    readRtf(panes.right, right.document());
    ComboBox from;
    ComboBox to;
    FillNoteCombo(&from);
    FillNoteCombo(&to);
    from.selectEntry(from.findText(transpositionNote(storedKey)));
    to.selectEntry(to.findText(transpositionNote(targetKey)));
    if (!targetKey.isEmpty())
        TransposeWords(&left, &right, ChordMarking{}, &from, &to);
    QStringList stored;
    for (const QTextEdit *pane : {&left, &right}) {
        QTextDocument back;
        readRtf(writeRtf(pane->document()), &back);
        stored.append(back.toPlainText());
    }
    return stored;
}

} // namespace

// A set-list row sung in another key: the song view shows its chords moved exactly as the
// editor's transposition would store them, and the stored words stay as they are.
class TestSungKeys : public QObject
{
    Q_OBJECT
private slots:
    void everyStoredKeyInEveryKey();
    void capoShapesFollowTheSungKey();
    void longSongMovesTheRestOnceShown();
    void storedWordsInAKeyOfTheirOwn();
    void keySteps_data();
    void keySteps();
    void transpositionNotes();
};

void TestSungKeys::everyStoredKeyInEveryKey()
{
    PerformanceValues values;
    frmShowSong view(values);
    const QStringList keys = KeyNames().mid(1);
    const QStringList asStored = editorStores(keys.first(), QString());
    int moved = 0;
    for (const QString &stored : keys) {
        for (const QString &target : keys) {
            ShownSong song;
            song.SongTitle = u"PSALM 96"_s;
            song.SongKey = target;
            song.StoredKey = stored;
            song.SongWords = Words;
            const QString before = song.SongWords;
            view.fill(song);
            const QStringList shown = {view.rtfWords()->document()->toPlainText(),
                                       view.rtfWords2()->document()->toPlainText()};
            // Its own key is no change: the words show as stored.
            const QStringList expected = stored == target ? asStored : editorStores(stored, target);
            if (shown != expected)
                QFAIL(qPrintable(stored + u" in "_s + target + u":\n"_s + shown.join(u"|"_s) +
                                 u"\nexpected:\n"_s + expected.join(u"|"_s)));
            QCOMPARE(song.SongWords, before);
            if (shown != asStored)
                ++moved;
        }
    }
    // The chords moved in nearly every pair of the 30 x 30 (not where the key stays).
    QVERIFY2(moved > 800, qPrintable(QString::number(moved)));
}

// With a capo the shapes are those of the sung key, not of the stored one.
void TestSungKeys::capoShapesFollowTheSungKey()
{
    PerformanceValues values;
    frmShowSong view(values);
    ShownSong song;
    song.SongKey = u"A Major"_s;
    song.StoredKey = u"G Major"_s;
    song.Capo = 2;
    song.SongWords = Words;
    view.fill(song);
    QTextDocument expected;
    readRtf(splitSongWords(wordsInKey(Words, u"G Major"_s, u"A Major"_s)).right, &expected);
    showCapoChords(&expected, u"A Major"_s, 2, false);
    QCOMPARE(view.rtfWords2()->document()->toPlainText(), expected.toPlainText());
    // Eb sounds as F in A; with the capo on 2 it is played as D#.
    QVERIFY(expected.toPlainText().startsWith(u"D# "_s));
}

// A long song shows its first screen moved at once and the rest once it has been painted; in
// the end it reads as the editor would store it.
void TestSungKeys::longSongMovesTheRestOnceShown()
{
    const SongPanes panes = splitSongWords(Words);
    const QString verse = panes.left.mid(panes.left.indexOf(u"\\cf2"_s)).chopped(1);
    QString left = panes.left.chopped(1);
    for (int i = 0; i < 200; ++i)
        left += verse;
    left += u"}"_s;
    const QString words = joinSongWords(left, panes.right);
    QTextDocument expected;
    readRtf(splitSongWords(wordsInKey(words, u"G Major"_s, u"Bb Major"_s)).left, &expected);

    PerformanceValues values;
    frmShowSong view(values);
    ShownSong song;
    song.SongKey = u"Bb Major"_s;
    song.StoredKey = u"G Major"_s;
    song.SongWords = words;
    view.fill(song);
    QTextDocument *shown = view.rtfWords()->document();
    QVERIFY(shown->blockCount() > ShownKey::FirstBlocks + ShownKey::PieceBlocks);
    const auto line = [](const QTextDocument *doc, int block) {
        return doc->findBlockByNumber(block).text();
    };
    for (int block = 0; block < ShownKey::FirstBlocks; ++block)
        QCOMPARE(line(shown, block), line(&expected, block));
    QVERIFY(shown->toPlainText() != expected.toPlainText());

    view.show();
    for (int turn = 0; turn < 100 && shown->toPlainText() != expected.toPlainText(); ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(shown->toPlainText(), expected.toPlainText());
    // The last chord moved keeps the colour the first screen's chords show in.
    const QTextCursor lastMoved =
        shown->find(u"Fsus4"_s, shown->characterCount(), QTextDocument::FindBackward);
    const QTextCursor firstMoved = shown->find(u"Fsus4"_s);
    QVERIFY(!lastMoved.isNull() && lastMoved.position() > firstMoved.position());
    QCOMPARE(lastMoved.charFormat().foreground(), firstMoved.charFormat().foreground());
}

void TestSungKeys::storedWordsInAKeyOfTheirOwn()
{
    QCOMPARE(wordsInKey(Words, u"G Major"_s, u"G Major"_s), Words);
    QCOMPARE(wordsInKey(Words, QString(), u"A Major"_s), Words);
    const SongPanes moved = splitSongWords(wordsInKey(Words, u"G Major"_s, u"A Major"_s));
    QTextDocument left;
    QTextDocument right;
    readRtf(moved.left, &left);
    readRtf(moved.right, &right);
    QCOMPARE(QStringList({left.toPlainText(), right.toPlainText()}),
             editorStores(u"G Major"_s, u"A Major"_s));
}

void TestSungKeys::keySteps_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("G up") << u"G Major"_s << 1 << u"Ab Major"_s;
    QTest::newRow("Ab up past the octave") << u"Ab Major"_s << 1 << u"A Major"_s;
    QTest::newRow("C down") << u"C Major"_s << -1 << u"B Major"_s;
    QTest::newRow("Cb is B") << u"Cb Major"_s << 0 << u"B Major"_s;
    QTest::newRow("F# stays sharp") << u"F# Major"_s << 0 << u"F# Major"_s;
    QTest::newRow("Gb spelt F#") << u"Gb Major"_s << 0 << u"F# Major"_s;
    QTest::newRow("C up is Db") << u"C Major"_s << 1 << u"Db Major"_s;
    QTest::newRow("minor stays minor") << u"A Minor"_s << 1 << u"Bb Minor"_s;
    QTest::newRow("minor sharps") << u"F# Minor"_s << 2 << u"G# Minor"_s;
    QTest::newRow("A# minor down") << u"A# Minor"_s << -1 << u"A Minor"_s;
    QTest::newRow("a whole octave") << u"Eb Minor"_s << -12 << u"Eb Minor"_s;
    QTest::newRow("no key") << u"Unknown Key"_s << 1 << QString();
    QTest::newRow("not a key name") << u"H Major"_s << 1 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
}

void TestSungKeys::transpositionNotes()
{
    QCOMPARE(transpositionNote(u"Bb Major"_s), u"Bb"_s);
    QCOMPARE(transpositionNote(u"A# Minor"_s), u"A#"_s);
    // The editor's lists have no Cb: the same pitch.
    QCOMPARE(transpositionNote(u"Cb Major"_s), u"B"_s);
    QCOMPARE(transpositionNote(u"Unknown Key"_s), QString());
}

void TestSungKeys::keySteps()
{
    QFETCH(QString, key);
    QFETCH(int, semitones);
    QFETCH(QString, stepped);
    QCOMPARE(keyStepped(key, semitones), stepped);
    // Every key it gives is one a song can have.
    if (!stepped.isEmpty())
        QVERIFY(KeyNames().contains(stepped));
}

QTEST_MAIN(TestSungKeys)
#include "tst_sungkeys.moc"
