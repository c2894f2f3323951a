// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyTable.h"
#include "SongEditorRules.h"
#include "SongPanes.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the editor's rules as plain functions on strings, numbers and rectangles; no window,
// database or prompter is built, so the non-GUI test main is enough.
class TestSongEditorRules : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void storedShape_data();
    void storedShape();
    void previewAlwaysPassesBothPanes();
    void keyEntries();
    void presetNote_data();
    void presetNote();
    void keyAfterTransposition_data();
    void keyAfterTransposition();
    void fontSize_data();
    void fontSize();
    void chordToggleComesBack();
    void selectionFeedback();
    void designLayoutIsTheLeast();
    void wordsTakeTheExtraRoom();
};

void TestSongEditorRules::checks_data()
{
    QTest::addColumn<QString>("typedTitle");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("title");
    QTest::addColumn<SongProblem>("save");
    QTest::addColumn<SongProblem>("preview");

    // The title is trimmed of spaces and tabs at both ends and put in capitals: "  amazing grace
    // \t" becomes "AMAZING GRACE", and both checks pass.
    QTest::newRow("spaces around small letters")
        << u"  amazing grace \t"_s << u"words"_s << QString() << u"AMAZING GRACE"_s
        << SongProblem::None << SongProblem::None;
    // A title of spaces only trims to empty, so it counts as missing even though there are words.
    QTest::newRow("blank title") << u"   "_s << u"words"_s << QString() << QString()
                                 << SongProblem::MissingTitle << SongProblem::MissingTitle;
    // With neither title nor words only MissingTitle is reported: the title is checked first and
    // its problem wins.
    QTest::newRow("title checked before words")
        << QString() << QString() << QString() << QString() << SongProblem::MissingTitle
        << SongProblem::MissingTitle;
    QTest::newRow("no words") << u"a"_s << QString() << QString() << u"A"_s
                              << SongProblem::MissingWords << SongProblem::MissingWords;
    // Any non-empty left text counts as words, even a lone space or a CR LF pair; the words are
    // not trimmed the way the title is.
    QTest::newRow("a space is words")
        << u"a"_s << u" "_s << QString() << u"A"_s << SongProblem::None << SongProblem::None;
    QTest::newRow("a line break is words")
        << u"a"_s << u"\r\n"_s << QString() << u"A"_s << SongProblem::None << SongProblem::None;
    // Saving looks at both panes while the preview check is given only the left one, so words
    // typed only in the right box pass one check and fail the other.
    QTest::newRow("right box only: saved, not previewed")
        << u"a"_s << QString() << u"words"_s << u"A"_s << SongProblem::None
        << SongProblem::MissingWords;
}

void TestSongEditorRules::checks()
{
    QFETCH(QString, typedTitle);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, title);
    QFETCH(SongProblem, save);
    QFETCH(SongProblem, preview);
    // The normalised title, not the typed one, goes into both checks, so a title of spaces reaches
    // them as empty.
    QCOMPARE(normalTitle(typedTitle), title);
    QCOMPARE(checkForSave(normalTitle(typedTitle), left, right), save);
    QCOMPARE(checkForPreview(normalTitle(typedTitle), left), preview);
}

void TestSongEditorRules::storedShape_data()
{
    // The right pane's RTF passed beside this text always holds something, so only this plain text
    // decides whether a right pane is stored.
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<bool>("split");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("spaces") << u"   "_s << false;
    // Whitespace of any kind, spaces, line breaks or tabs, still counts as an empty right pane.
    QTest::newRow("blank lines") << u" \r\n\r\n\t"_s << false;
    QTest::newRow("text") << u"  x "_s << true;
}

void TestSongEditorRules::storedShape()
{
    QFETCH(QString, rightText);
    QFETCH(bool, split);
    const QString words = wordsForSave(u"{\\rtf1 L}"_s, u"{\\rtf1 R}"_s, rightText);
    // The stored words are the left RTF alone, or left RTF, a U+00AC sign and right RTF when the
    // right pane has non-blank text.
    QCOMPARE(words, split ? u"{\\rtf1 L}\u00AC{\\rtf1 R}"_s : u"{\\rtf1 L}"_s);
    // splitSongWords cuts at that sign; with no sign the right part comes back as a null string,
    // so both stored shapes round-trip.
    const SongPanes panes = splitSongWords(words);
    QCOMPARE(panes.left, u"{\\rtf1 L}"_s);
    QCOMPARE(panes.right, split ? u"{\\rtf1 R}"_s : QString());
}

// Unlike saving, the preview always joins both panes with the U+00AC sign, so an empty right pane
// still leaves the sign at the end.
void TestSongEditorRules::previewAlwaysPassesBothPanes()
{
    QCOMPARE(wordsForPreview(u"{\\rtf1 L}"_s, QString()), u"{\\rtf1 L}\u00AC"_s);
    QCOMPARE(wordsForPreview(u"L"_s, u"R"_s), u"L\u00ACR"_s);
}

void TestSongEditorRules::keyEntries()
{
    // A key already on the list, and an empty key, leave the entries exactly as KeyNames gives
    // them.
    QCOMPARE(keyEntriesFor(u"F# Minor"_s), KeyNames());
    QCOMPARE(keyEntriesFor(QString()), KeyNames());
    // A key not on the list is added after the listed ones, giving 32 entries that start with
    // "Unknown Key" and end with the song's own key.
    const QStringList odd = keyEntriesFor(u"D Dorian"_s);
    QCOMPARE(odd.size(), 32);
    QCOMPARE(odd.first(), u"Unknown Key"_s);
    QCOMPARE(odd.last(), u"D Dorian"_s);
    // Case matters: "c major" is not "C Major".
    QCOMPARE(keyEntriesFor(u"c major"_s).last(), u"c major"_s);
}

void TestSongEditorRules::presetNote_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note"); // empty: both lists stay as they were
    QTest::newRow("Unknown Key") << u"Unknown Key"_s << QString();
    QTest::newRow("F# Minor") << u"F# Minor"_s << u"F#"_s;
    // "Cb Major" gives no note although it is a listed key; the other listed keys expect the part
    // before the space as their note.
    QTest::newRow("Cb Major is no note") << u"Cb Major"_s << QString();
    QTest::newRow("Gb Major") << u"Gb Major"_s << u"Gb"_s;
    QTest::newRow("C Major") << u"C Major"_s << u"C"_s;
    QTest::newRow("Ab Minor") << u"Ab Minor"_s << u"Ab"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestSongEditorRules::presetNote()
{
    QFETCH(QString, key);
    QFETCH(QString, note);
    // value_or turns "no note" into an empty string to match the empty column; the global :: is
    // needed because this slot is itself named presetNote and would hide the free function.
    QCOMPARE(::presetNote(key).value_or(QString()), note);
}

void TestSongEditorRules::keyAfterTransposition_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("moved"); // empty: the key stays
    // The key moves by the interval from "from" to "to", not to "to" itself: C to D is two
    // semitones up, so G Major becomes A Major.
    QTest::newRow("up a tone") << u"C Major"_s << u"C"_s << u"D"_s << u"D Major"_s;
    QTest::newRow("minor, flat target") << u"A Minor"_s << u"A"_s << u"Bb"_s << u"Bb Minor"_s;
    QTest::newRow("key moves by the interval") << u"G Major"_s << u"C"_s << u"D"_s << u"A Major"_s;
    // The new key takes the spelling of the key list whatever spelling "to" has: C moved to A#
    // gives "Bb Major", and C Minor moved to Db gives "C# Minor".
    QTest::newRow("A# Major is named Bb Major")
        << u"C Major"_s << u"C"_s << u"A#"_s << u"Bb Major"_s;
    QTest::newRow("Db Minor is named C# Minor")
        << u"C Minor"_s << u"C"_s << u"Db"_s << u"C# Minor"_s;
    // D down to A moves B Minor by the same interval, landing on F# Minor.
    QTest::newRow("down across A") << u"B Minor"_s << u"D"_s << u"A"_s << u"F# Minor"_s;
    // Cb Major is moved from its pitch, that of B, so one semitone up gives C Major.
    QTest::newRow("Cb Major by its semitone") << u"Cb Major"_s << u"B"_s << u"C"_s << u"C Major"_s;
    // C# and Db are the same pitch, so a zero move returns no key and the song keeps "Db Major".
    QTest::newRow("no move") << u"Db Major"_s << u"C#"_s << u"Db"_s << QString();
    QTest::newRow("Unknown Key") << u"Unknown Key"_s << u"C"_s << u"D"_s << QString();
    // Keys outside the list, such as "D Dorian" and "Unknown Key", are never moved.
    QTest::newRow("a key of the song's own") << u"D Dorian"_s << u"D"_s << u"E"_s << QString();
}

void TestSongEditorRules::keyAfterTransposition()
{
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, moved);
    QCOMPARE(::keyAfterTransposition(key, from, to).value_or(QString()), moved);
}

void TestSongEditorRules::fontSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points"); // 0: refused
    // Accepted text is trimmed and may hold a fraction; letters, empty text, zero, negative
    // numbers, 2000 and a number followed by "pt" are all refused.
    QTest::newRow("listed") << u"12"_s << 12.0;
    QTest::newRow("spaces around") << u" 9 "_s << 9.0;
    QTest::newRow("fraction") << u"10.5"_s << 10.5;
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("zero") << u"0"_s << 0.0;
    QTest::newRow("negative") << u"-4"_s << 0.0;
    QTest::newRow("too large") << u"2000"_s << 0.0;
    QTest::newRow("number then letters") << u"12pt"_s << 0.0;
}

void TestSongEditorRules::fontSize()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    // value_or(0) maps refusal onto 0.0, which works only because 0 is itself refused and so is
    // never a real result.
    QCOMPARE(parseFontSize(text).value_or(0), points);
}

void TestSongEditorRules::chordToggleComesBack()
{
    // The arguments after the caption are the chord colour and the words colour: caption "Chords"
    // offers chords, so the result is colour 255 and bold, and the caption turns to "Words".
    const ChordToggle chords = toggleChords(u"Chords"_s, 255, 0);
    QCOMPARE(chords.caption, u"Words"_s);
    QCOMPARE(chords.colour, 255);
    QVERIFY(chords.bold);
    // Feeding the new caption back switches to words, colour 0 and not bold, so two presses return
    // to the start.
    const ChordToggle words = toggleChords(chords.caption, 255, 0);
    QCOMPARE(words.caption, u"Chords"_s);
    QCOMPARE(words.colour, 0);
    QVERIFY(!words.bold);
}

void TestSongEditorRules::selectionFeedback()
{
    // A bar that currently shows chord formatting: caption "Words", bold, chord colour 255.
    FormatBar before;
    before.quickCaption = u"Words"_s;
    before.bold = true;
    before.swatch = 255;
    before.fontName = u"Arial"_s;
    before.sizeText = u"10"_s;

    // Nothing has a single value: the bar stays exactly as it was.
    const FormatBar mixed = followSelection(before, {}, 255);
    QCOMPARE(mixed.quickCaption, u"Words"_s);
    QCOMPARE(mixed.swatch, 255);
    QVERIFY(mixed.bold);
    QCOMPARE(mixed.fontName, u"Arial"_s);
    QCOMPARE(mixed.sizeText, u"10"_s);

    SelectionFormat words;
    words.colour = 0;
    words.bold = false;
    words.italic = true;
    words.underline = true;
    words.fontName = u"Liberation Serif"_s;
    words.fontSize = 14.5;
    // The last argument is the chord colour; colour 0 differs from it, so the caption offers
    // "Chords" and every other field takes the selection's single value.
    const FormatBar after = followSelection(before, words, 255);
    QCOMPARE(after.quickCaption, u"Chords"_s);
    QCOMPARE(after.swatch, 0);
    QVERIFY(!after.bold);
    QVERIFY(after.italic);
    QVERIFY(after.underline);
    QCOMPARE(after.fontName, u"Liberation Serif"_s);
    QCOMPARE(after.sizeText, u"14.5"_s);

    // Only the colour is set; the unset fields leave the bar alone, so only the caption is
    // compared.
    SelectionFormat chord;
    chord.colour = 255;
    // A colour equal to the chord colour counts as chords, so the caption offers "Words".
    QCOMPARE(followSelection(after, chord, 255).quickCaption, u"Words"_s);
    // A colour near the chord colour is words.
    chord.colour = 254;
    QCOMPARE(followSelection(before, chord, 255).quickCaption, u"Chords"_s);
}

void TestSongEditorRules::designLayoutIsTheLeast()
{
    const int w = EditorDesignSize.width();
    const int h = EditorDesignSize.height();
    for (bool split : {false, true}) {
        const EditorLayout design = arrangeEditor(w, h, split);
        // Unsplit, the left pane spans both panes: 960 + 10335 = 11295 = 6120 + 5175, where the
        // right pane ends.
        QCOMPARE(design.rtfWords[0], QRect(960, 1320, split ? 5175 : 10335, 6375));
        // The right pane keeps its rectangle even when the words are not split.
        QCOMPARE(design.rtfWords[1], QRect(6120, 1320, 5175, 6375));
        QCOMPARE(design.txtNotes, QRect(960, 7800, 10335, 285));
        QCOMPARE(design.cmdCancel, QRect(10080, 8160, 1215, 375));
        // A window 500 narrower and 300 shorter than the design gives the same layout: nothing is
        // laid out below the design size.
        QCOMPARE(arrangeEditor(w - 500, h - 300, split), design);
    }
}

void TestSongEditorRules::wordsTakeTheExtraRoom()
{
    const int w = EditorDesignSize.width() + 1001;
    const int h = EditorDesignSize.height() + 700;
    const EditorLayout whole = arrangeEditor(w, h, false);
    // All the extra width and height go to the single words pane.
    QCOMPARE(whole.rtfWords[0], QRect(960, 1320, 10335 + 1001, 6375 + 700));
    QCOMPARE(whole.txtTitle.right(), whole.rtfWords[0].right());
    // The notes move down by the extra height and widen by the extra width but keep their height.
    QCOMPARE(whole.txtNotes, QRect(960, 7800 + 700, 10335 + 1001, 285));
    QCOMPARE(whole.Label5.top(), whole.txtNotes.top());
    // cmdTranspose keeps its left edge and only moves down, while cmdOK moves right by the whole
    // extra width.
    QCOMPARE(whole.cmdTranspose, QRect(1800, 8160 + 700, 1215, 375));
    QCOMPARE(whole.cmdOK, QRect(8760 + 1001, 8160 + 700, 1215, 375));
    // Below the words as far as in the design.
    QCOMPARE(h - whole.rtfWords[0].bottom(), EditorDesignSize.height() - (1320 + 6375 - 1));

    const EditorLayout split = arrangeEditor(w, h, true);
    // Split, the odd 1001 is shared as 500 to each pane's width and 501 to the right pane's left
    // edge.
    QCOMPARE(split.rtfWords[0], QRect(960, 1320, 5175 + 500, 6375 + 700));
    QCOMPARE(split.rtfWords[1], QRect(6120 + 501, 1320, 5175 + 500, 6375 + 700));
    // The right edges agree: 6621 + 5675 = 12296 = 960 + 11336.
    QCOMPARE(split.rtfWords[1].right(), whole.rtfWords[0].right());
}

QTEST_GUILESS_MAIN(TestSongEditorRules)
#include "tst_songeditorrules.moc"
