// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colours.h"
#include "ComboBox.h"
#include "KeyTable.h"
#include "RichTextBox.h"
#include "Transpose.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The colour value setWords() writes for chords and words() reads back. Only this exact value
// marks a chord run, as the rows with <> show.
constexpr int ChordCol = 255;
// One off the chord colour, used to show that a near colour is left as words.
constexpr int NearChordCol = 254;

// Song words in a small markup: [C] chord colour and bold, {C} chord colour not bold, <C> bold in
// a colour next to the chord colour, anything else words; "\n" ends a paragraph.
void setWords(QTextDocument *doc, const QString &markup)
{
    // Starts from an empty document, so each call holds exactly the markup's content.
    doc->clear();
    QTextCursor c(doc);
    QTextCharFormat words;
    words.setForeground(fromWinColour(0));
    words.setFontWeight(QFont::Normal);
    // The running format: an opening mark changes it and any closing mark puts back the words
    // format, so marks need not match ({G] acts like {G}).
    QTextCharFormat format = words;
    for (const QChar ch : markup) {
        QTextCharFormat coloured;
        switch (ch.unicode()) {
        case '[':
        case '{':
        case '<':
            format.setForeground(fromWinColour(ch == u'<' ? NearChordCol : ChordCol));
            format.setFontWeight(ch == u'{' ? QFont::Normal : QFont::Bold);
            break;
        case ']':
        case '}':
        case '>':
            format = words;
            break;
        case '\n':
            // A newline starts a new block instead of inserting a character, so each markup line
            // becomes one paragraph.
            c.insertBlock();
            break;
        default:
            // Each character is inserted alone in the running format. Neighbouring characters of
            // equal format merge into one fragment, as Qt does.
            c.insertText(QString(ch), format);
        }
    }
}

// Reads a document back into the markup of setWords(), so a document written from markup gives the
// same markup again and a transposition's result can be compared as text.
QString words(const QTextDocument *doc)
{
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString line;
        QChar open;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            // A fragment is a chord run when its colour is exactly ChordCol, bold or not. The near
            // colour is marked whatever its weight, and every other colour counts as words.
            const int colour = toWinColour(format.foreground().color());
            const bool bold = format.fontWeight() >= QFont::Bold;
            QChar mark;
            if (colour == ChordCol)
                mark = bold ? u'[' : u'{';
            else if (colour == NearChordCol)
                mark = u'<';
            // Marks are written only where the kind changes, so fragments of one kind print as one
            // run. A root and suffix in different sizes still read "[Bbm7]", while "[B]{b}" stays
            // two runs because the weight differs.
            if (mark != open) {
                if (!open.isNull())
                    line += open == u'[' ? u']' : open == u'{' ? u'}' : u'>';
                if (!mark.isNull())
                    line += mark;
                open = mark;
            }
            line += f.text();
        }
        // Closes a run still open at the end of the block, so each line's markup is complete on
        // its own.
        if (!open.isNull())
            line += open == u'[' ? u']' : open == u'{' ? u'}' : u'>';
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace

class TestMusic : public QObject
{
    Q_OBJECT
private slots:
    void tables();
    void noteOfKey_data();
    void noteOfKey();
    void fillKeyAndNoteCombos();
    void fillSizeCombo();
    void fillFontCombo();
    void transposeChord_data();
    void transposeChord();
    void transposeDocument_data();
    void transposeDocument();
    void transposedRootKeepsItsFormat();
    void transposeIsOneUndoStep();
    void transposeWordsOnBothPanes();
    void transposeWordsWithoutChords();
};

void TestMusic::tables()
{
    // There are 31 names: "Unknown Key" first, then fifteen majors ending with G Major at 15, then
    // fifteen minors starting with Ab Minor at 16.
    const QStringList &keys = KeyNames();
    QCOMPARE(keys.size(), 31);
    QCOMPARE(keys.first(), QStringLiteral("Unknown Key"));
    QCOMPARE(keys.at(5), QStringLiteral("Cb Major"));
    QCOMPARE(keys.at(15), QStringLiteral("G Major"));
    QCOMPARE(keys.at(16), QStringLiteral("Ab Minor"));
    QCOMPARE(keys.last(), QStringLiteral("G# Minor"));
    QCOMPARE(keys.filter(QStringLiteral(" Major")).size(), 15);
    QCOMPARE(keys.filter(QStringLiteral(" Minor")).size(), 15);

    QStringList notes;
    // Semitones count up from A at 0. The sharp and flat names of one note share a number, and Cb,
    // Fb, E# and B# are not in the table.
    for (const NoteRow &row : NoteTable)
        notes << row.Note + u'=' + QString::number(row.Semitone);
    QCOMPARE(notes.join(u' '), QStringLiteral("A=0 A#=1 Bb=1 B=2 C=3 C#=4 Db=4 D=5 D#=6 Eb=6 E=7 "
                                              "F=8 F#=9 Gb=9 G=10 G#=11 Ab=11"));

    QCOMPARE(FontSizes().size(), 11);
    QCOMPARE(FontSizes().join(u','), QStringLiteral("2,4,6,8,10,12,14,16,18,20,24"));
}

void TestMusic::noteOfKey_data()
{
    // clang-format off
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::newRow("natural") << "C Major" << "C";
    QTest::newRow("sharp") << "C# Major" << "C#";
    QTest::newRow("flat minor") << "Ab Minor" << "Ab";
    QTest::newRow("Gb") << "Gb Major" << "Gb";
    // The result is not checked against the note table: "Unknown Key" gives "Un" and "Cb Major"
    // gives "Cb".
    QTest::newRow("unknown") << "Unknown Key" << "Un";
    QTest::newRow("Cb is no note name") << "Cb Major" << "Cb";
    // A leading blank is dropped before the name is taken.
    QTest::newRow("blanks") << " D" << "D";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TestMusic::noteOfKey()
{
    QFETCH(QString, key);
    QFETCH(QString, note);
    QCOMPARE(NoteOfKey(key), note);
}

void TestMusic::fillKeyAndNoteCombos()
{
    ComboBox keys;
    // A stale entry comes first, to show that filling replaces what was there.
    keys.addEntry(QStringLiteral("stale"));
    QSignalSpy keyClicks(&keys, &ComboBox::entryClicked);
    FillKeyCombo(&keys);
    // Filled twice, the count stays 31, and the spy sees one entryClicked per fill.
    FillKeyCombo(&keys);
    QCOMPARE(keys.count(), 31);
    QCOMPARE(keys.currentText(), QStringLiteral("Unknown Key"));
    QCOMPARE(keys.itemText(30), QStringLiteral("G# Minor"));
    QCOMPARE(keyClicks.size(), 2);

    ComboBox notes;
    QSignalSpy noteClicks(&notes, &ComboBox::entryClicked);
    FillNoteCombo(&notes);
    QCOMPARE(notes.count(), 17);
    // C stands at index 4, after A, A#, Bb and B, and filling emits one entryClicked.
    QCOMPARE(notes.currentIndex(), 4);
    QCOMPARE(notes.currentText(), QStringLiteral("C"));
    QCOMPARE(notes.itemText(16), QStringLiteral("Ab"));
    QCOMPARE(noteClicks.size(), 1);
}

void TestMusic::fillSizeCombo()
{
    ComboBox sizes;
    sizes.addEntry(QStringLiteral("stale"));
    FillSizeCombo(&sizes);
    QCOMPARE(sizes.count(), 11);
    QCOMPARE(sizes.itemText(9), QStringLiteral("20"));
    QCOMPARE(sizes.itemText(10), QStringLiteral("24"));
    // Unlike the note combo, the size combo is left with nothing selected.
    QCOMPARE(sizes.currentIndex(), -1);
}

void TestMusic::fillFontCombo()
{
    const QStringList families = QFontDatabase::families();
    // At least two families are needed, so that the chosen last family and the first entry used as
    // fallback differ.
    QVERIFY(families.size() >= 2);
    ComboBox fonts(nullptr, true);

    const QString chosen = families.last();
    FillFontCombo(&fonts, chosen);
    QCOMPARE(fonts.count(), families.size());
    QCOMPARE(fonts.currentText(), chosen);
    // The entries must be in the order compareEntryTexts gives.
    for (int i = 1; i < fonts.count(); ++i)
        QVERIFY(compareEntryTexts(fonts.itemText(i - 1), fonts.itemText(i)) <= 0);

    // Exact text only: another case, or no such font, selects the first entry.
    for (const QString &name : {chosen.toUpper() == chosen ? chosen.toLower() : chosen.toUpper(),
                                QStringLiteral("No Such Font")}) {
        // Refilling keeps the full count even when the name matches nothing.
        FillFontCombo(&fonts, name);
        QCOMPARE(fonts.count(), families.size());
        QCOMPARE(fonts.currentIndex(), 0);
    }
}

void TestMusic::transposeChord_data()
{
    // clang-format off
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("result");

    // The worked examples.
    QTest::newRow("C-D A") << "C" << "D" << "A" << "B";
    QTest::newRow("C-D Bb") << "C" << "D" << "Bb" << "C";
    QTest::newRow("C-D F#m7") << "C" << "D" << "F#m7" << "G#m7";
    QTest::newRow("C-Eb G") << "C" << "Eb" << "G" << "Bb";
    QTest::newRow("C-Eb E") << "C" << "Eb" << "E" << "G";
    // A downward shift works the same way: G is 10 and F is 8, so F# at 9 moves to 7, E.
    QTest::newRow("G-F D") << "G" << "F" << "D" << "C";
    QTest::newRow("G-F F#") << "G" << "F" << "F#" << "E";
    QTest::newRow("C-C Bb renamed sharp") << "C" << "C" << "Bb" << "A#";
    QTest::newRow("C-F A") << "C" << "F" << "A" << "D";
    QTest::newRow("D-C C#") << "D" << "C" << "C#" << "B";
    // Wrapping both ways, flat naming.
    QTest::newRow("G#-A G") << "G#" << "A" << "G" << "G#";
    // A at 0 to Ab at 11 takes A to 11, Ab. Ab to A, in the next row, takes G# from 11 past the
    // octave to 0, A.
    QTest::newRow("A-Ab A") << "A" << "Ab" << "A" << "Ab";
    QTest::newRow("Ab-A G#") << "Ab" << "A" << "G#" << "A";
    // With the same note as source and target, the root is still respelled: A# under Bb gives Bb,
    // and Db under C# gives C#.
    QTest::newRow("Bb-Bb A#") << "Bb" << "Bb" << "A#" << "Bb";
    QTest::newRow("C#-C# Db") << "C#" << "C#" << "Db" << "C#";
    // Suffixes stay as they are.
    QTest::newRow("Esus4") << "C" << "D" << "Esus4" << "F#sus4";
    QTest::newRow("Gmaj7") << "C" << "D" << "Gmaj7" << "Amaj7";
    QTest::newRow("Cadd9") << "C" << "D" << "Cadd9" << "Dadd9";
    QTest::newRow("Bdim") << "C" << "D" << "Bdim" << "C#dim";
    QTest::newRow("Bb(b9)") << "C" << "Eb" << "Bb(b9)" << "Db(b9)";
    QTest::newRow("slash chord as one text") << "C" << "D" << "D/F#" << "E/F#";
    // Roots outside the table are taken by their semitone.
    QTest::newRow("Cb as B") << "C" << "D" << "Cb" << "C#";
    QTest::newRow("Fb as E") << "C" << "D" << "Fb" << "F#";
    QTest::newRow("E# as F") << "C" << "D" << "E#" << "G";
    QTest::newRow("B# as C") << "C" << "D" << "B#m" << "Dm";
    QTest::newRow("Cb with no shift") << "C" << "C" << "Cb" << "B";
    // Names outside the table count as semitone 0, "A".
    QTest::newRow("unknown from") << "H" << "C" << "A" << "C";
    QTest::newRow("unknown to") << "C" << "X" << "C" << "A";
    QTest::newRow("names are case-sensitive") << "c" << "D" << "A" << "D";
    // An unknown root comes out as A with no shift and its suffix kept: H7 gives A7, and
    // lower-case bb gives A.
    QTest::newRow("unknown root") << "C" << "Eb" << "H7" << "A7";
    QTest::newRow("lower-case bb is no root") << "C" << "D" << "bb" << "A";
    QTest::newRow("empty chord") << "C" << "D" << "" << "";
    // clang-format on
}

void TestMusic::transposeChord()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, chord);
    QFETCH(QString, result);
    QCOMPARE(TransposeChord(from, to, chord), result);
}

void TestMusic::transposeDocument_data()
{
    // clang-format off
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Only runs in the chord colour change: "Amazing Grace" keeps its capitals under the chords.
    QTest::newRow("chords over words") << "C" << "D"
        << "[C]     [Am7]    [F]\nAmazing Grace how [G]sweet"
        << "[D]     [Bm7]    [G]\nAmazing Grace how [A]sweet";
    // In a document both roots of a slash chord move: D/F# from G to F gives C/E.
    QTest::newRow("slash chord has two roots") << "G" << "F" << "[D/F#]" << "[C/E]";
    QTest::newRow("flats") << "C" << "Eb" << "[G] [E] [Bb]" << "[Bb] [G] [Db]";
    // Every chord on the line grows by one character, and each must still be found after the text
    // before it has grown.
    QTest::newRow("longer roots up to the last") << "C" << "Db" << "[A] [A] [A]" << "[Bb] [Bb] [Bb]";
    // The roots get shorter, with a word-coloured x between the chord runs.
    QTest::newRow("shorter roots") << "C" << "D" << "[Bb Bb]x[Bb]" << "[C C]x[C]";
    QTest::newRow("root at end of pane") << "C" << "D" << "end [F#]" << "end [G#]";
    QTest::newRow("lower case never a chord") << "C" << "D" << "[am] [bdim] [e]" << "[am] [bdim] [e]";
    QTest::newRow("suffix letters stay") << "C" << "D"
        << "[Cadd9 Gmaj7 Esus4 E(b9)]" << "[Dadd9 Amaj7 F#sus4 F#(b9)]";
    QTest::newRow("word colour letters stay") << "C" << "D" << "A Great Day [G]" << "A Great Day [A]";
    QTest::newRow("only the exact chord colour") << "C" << "D" << "<G> [G]" << "<G> [A]";
    QTest::newRow("Bb in chord colour") << "C" << "D" << "[Bb]" << "[C]";
    // A b in words after a B is no accidental. A b in a chord run right after is one, so B{b}
    // reads as Bb, becomes C, and the two runs merge.
    QTest::newRow("B chord then b in words") << "C" << "D" << "[B]b" << "[C#]b";
    QTest::newRow("accidental in next chord run") << "C" << "D" << "[B]{b}" << "[C]";
    // D with b is Db, renamed C# in the sharp naming of C. The m in words stays as it was.
    QTest::newRow("accidental in next run renamed") << "C" << "C" << "[D]{b}m" << "[C#]m";
    QTest::newRow("sharp in words") << "C" << "D" << "[C]#" << "[D]#";
    // The lower-case b starts a new paragraph, so it is no accidental of the B before it, and it
    // stays.
    QTest::newRow("no root across a paragraph") << "C" << "D" << "[B]\n[b]" << "[C#]\n[b]";
    // Alone in their line, narrower chords keep their places.
    QTest::newRow("Cb mended") << "C" << "C" << "[Cb] [Fb] [E#] [B#]" << "[B]   [E]   [F]   [C]";
    // With D as both source and target, sharps stay and flats become sharps. With Eb as both,
    // sharps become flats.
    QTest::newRow("same note keeps sharps, renames flats")
        << "D" << "D" << "[F#] [Bb] [C#m]" << "[F#] [A#] [C#m]";
    QTest::newRow("flat target renames sharps") << "Eb" << "Eb" << "[F#] [Bb] [C#m]" << "[Gb] [Bb] [Dbm]";
    QTest::newRow("no chords") << "C" << "D" << "Just words\nA B C" << "Just words\nA B C";
    // Chord-coloured words that do not parse as chords are left alone, even when they start with
    // capitals that could be roots.
    QTest::newRow("a word in the chord colour stays") << "C" << "D" << "[Bridge] [Chorus] [x2]" << "[Bridge] [Chorus] [x2]";
    QTest::newRow("words coloured by mistake stay")
        << "C" << "Db" << "[Come, Thou Fount] [G]" << "[Come, Thou Fount] [Ab]";
    // The 9 after 6/ is no bass note and does not move, while G/B moves both its roots.
    QTest::newRow("six-nine is no bass") << "C" << "D" << "[C6/9] [G/B]" << "[D6/9] [A/C#]";
    QTest::newRow("empty") << "C" << "D" << "" << "";
    // clang-format on
}

void TestMusic::transposeDocument()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QTextDocument doc;
    setWords(&doc, before);
    QCOMPARE(words(&doc), before);
    ::transposeDocument(&doc, {}, from, to);
    QCOMPARE(words(&doc), after);
}

void TestMusic::transposedRootKeepsItsFormat()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat chord;
    chord.setForeground(fromWinColour(ChordCol));
    chord.setFontWeight(QFont::Bold);
    chord.setFontPointSize(14);
    chord.setFontFamilies({QStringLiteral("Arial")});
    // A root and a suffix in different sizes. C to Db shifts by one, so A becomes Bb in flat
    // naming.
    c.insertText(QStringLiteral("A"), chord);
    QTextCharFormat suffix = chord;
    suffix.setFontPointSize(8);
    c.insertText(QStringLiteral("m7"), suffix);

    ::transposeDocument(&doc, {}, QStringLiteral("C"), QStringLiteral("Db"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Bbm7"));
    // QTextCursor::charFormat() gives the format of the character before the position, so position
    // 2 reads the new root's second letter and 3 reads the m.
    c.setPosition(2);
    // The grown root keeps the whole format of the old one, size and family included.
    QCOMPARE(c.charFormat(), chord);
    c.setPosition(3);
    QCOMPARE(c.charFormat().fontPointSize(), 8.0);
}

void TestMusic::transposeIsOneUndoStep()
{
    QTextDocument doc;
    setWords(&doc, QStringLiteral("[G] [D/F#]\n[Em] words"));
    const QString before = words(&doc);
    ::transposeDocument(&doc, {}, QStringLiteral("G"), QStringLiteral("Ab"));
    QCOMPARE(words(&doc), QStringLiteral("[Ab] [Eb/G]\n[Fm] words"));
    // One undo puts back every block the transposition changed.
    doc.undo();
    QCOMPARE(words(&doc), before);
}

void TestMusic::transposeWordsOnBothPanes()
{
    RichTextBox left, right;
    // Both panes hold chords. The b after [B] is in words and stays.
    setWords(left.document(), QStringLiteral("[G]Amazing [C]grace\n[B]b [Bb] [D/F#]"));
    setWords(right.document(), QStringLiteral("A [Em]verse [G]"));
    for (RichTextBox *pane : {&left, &right}) {
        // The selections are set first, to show that transposing clears them.
        pane->setSelStart(3);
        pane->setSelLength(4);
    }
    ComboBox from, to;
    FillNoteCombo(&from);
    FillNoteCombo(&to);
    from.selectEntry(from.findText(QStringLiteral("G")));
    to.selectEntry(to.findText(QStringLiteral("Bb")));
    QSignalSpy fromClicks(&from, &ComboBox::entryClicked);

    // G is 10 and Bb is 1, so the shift is 1 - 10 = -9, which wraps to +3. The naming follows the
    // flat target: B becomes D, Bb becomes Db, and D/F# becomes F/A.
    TransposeWords(&left, &right, {}, &from, &to);
    QCOMPARE(words(left.document()), QStringLiteral("[Bb]Amazing [Eb]grace\n[D]b [Db] [F/A]"));
    QCOMPARE(words(right.document()), QStringLiteral("A [Gm]verse [Bb]"));
    for (RichTextBox *pane : {&left, &right}) {
        QCOMPARE(pane->SelStart(), 0);
        QCOMPARE(pane->SelLength(), 0);
    }
    // After transposing, the source combo is moved to the target, with one entryClicked.
    QCOMPARE(from.currentIndex(), to.currentIndex());
    QCOMPARE(from.currentText(), QStringLiteral("Bb"));
    QCOMPARE(fromClicks.size(), 1);

    // A second press with the same target only renames by the target's naming.
    to.selectEntry(to.findText(QStringLiteral("A#")));
    // Bb and A# are one semitone, so the shift is zero and only the spelling changes: Bb to A#, Eb
    // to D#, Db to C#. D and F/A keep their names.
    from.selectEntry(from.findText(QStringLiteral("Bb")));
    TransposeWords(&left, &right, {}, &from, &to);
    QCOMPARE(words(left.document()), QStringLiteral("[A#]Amazing [D#]grace\n[D]b [C#] [F/A]"));
    QCOMPARE(from.currentText(), QStringLiteral("A#"));
}

void TestMusic::transposeWordsWithoutChords()
{
    // The right pane is left empty.
    RichTextBox left, right;
    setWords(left.document(), QStringLiteral("Amazing Grace\nG C D"));
    left.setSelStart(5);
    ComboBox from, to;
    FillNoteCombo(&from);
    FillNoteCombo(&to);
    // Index 9 is Eb in the note order that tables() checks.
    to.selectEntry(9);

    TransposeWords(&left, &right, {}, &from, &to);
    // Nothing is in the chord colour, so the capitals G C D in the words stay.
    QCOMPARE(words(left.document()), QStringLiteral("Amazing Grace\nG C D"));
    QCOMPARE(right.Text(), QString());
    // The selection start is reset to 0 even though nothing changed.
    QCOMPARE(left.SelStart(), 0);
    // The source combo follows the target even though no chord moved.
    QCOMPARE(from.currentIndex(), 9);
}

QTEST_MAIN(TestMusic)
#include "tst_music.moc"
