// SPDX-License-Identifier: GPL-3.0-or-later
#include "RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Colours are ints with red in the low byte: "#ff0000" reads 255, and "#0000ff" reads 0xFF0000 in
// the attribute rows below.
constexpr int Red = 255;

// The document's blocks joined by "|"; runs in red are put in braces.
QString redRuns(const QTextDocument *doc)
{
    QStringList blocks;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            // A fragment counts as red only when a foreground brush is set to exactly (255, 0, 0);
            // text of default colour has none.
            const bool red = format.hasProperty(QTextFormat::ForegroundBrush) &&
                             format.foreground().color() == QColor(255, 0, 0);
            line += red ? u'{' + f.text() + u'}' : f.text();
        }
        // Neighbouring red fragments that differ in another attribute would print as "{A}{#}".
        // Dropping "}{" joins them into "{A#}", so runs compare colour alone.
        line.replace(QStringLiteral("}{"), QString());
        blocks << line;
    }
    return blocks.join(u'|');
}

// Makes folder read-only for this process: by its mode, or, for root, whom modes do not stop, by
// a read-only bind mount in a mount namespace of the test's own. Returns the error's number, or
// 0 with why in reason when there is no way.
int makeReadOnly(const QString &folder, QString *reason)
{
    if (geteuid() != 0) {
        // In a folder of mode r-x for its owner nothing can be created, so the save fails with
        // EACCES.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return EACCES;
    }
    const QByteArray path = QFile::encodeName(folder);
    // unshare gives the process its own mount namespace, and making "/" recursively private keeps
    // the next mounts out of the rest of the system. The folder is then bind-mounted onto itself
    // and remounted read-only, since a bind mount takes the read-only flag only on that remount.
    // The first failing call stops the chain, leaving errno set.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) ||
        mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)) {
        *reason = QStringLiteral("running as root without a way to mount: ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return 0;
    }
    // Creating or writing files under a read-only mount fails with EROFS.
    return EROFS;
}

void undoReadOnly(const QString &folder)
{
    // The owner's write bit comes back, or the bind mount is removed, so the temporary folder can
    // be deleted afterwards.
    if (geteuid() != 0)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    else
        umount(QFile::encodeName(folder).constData());
}

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT
private slots:
    void plainTextHasCrLfBetweenLines();
    void richTextIn();
    void richTextRoundTrip();
    void insertedTextSelectedByItsLength_data();
    void insertedTextSelectedByItsLength();
    void selectionIsClampedToTheText();
    void selectionsAroundLineBreaks_data();
    void selectionsAroundLineBreaks();
    void findAroundLineBreaks_data();
    void findAroundLineBreaks();
    void editingAroundLineBreaks();
    void attributesOverSelection_data();
    void attributesOverSelection();
    void settingAttributesFormatsEverySelectedCharacter();
    void settingAttributesAtCaretFormatsTypedText();
    void replacedTextTakesFormatOfFirstReplacedCharacter();
    void insertAtCaretTakesCaretFormat();
    void find_data();
    void find();
    void findMissSelectsNothingNew();
    void saveFile();
    void saveFileRefusesSymbolicLink_data();
    void saveFileRefusesSymbolicLink();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void events();
    void appearance();
};

void TestRichTextBox::plainTextHasCrLfBetweenLines()
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("one\ntwo\u2028two b\n\nfour"));
    // Each paragraph break and each U+2028 soft break reads as CR LF; the empty line gives two
    // pairs in a row.
    QCOMPARE(box.Text(), QStringLiteral("one\r\ntwo\r\ntwo b\r\n\r\nfour"));
    // The end of the text is its plain length, soft breaks included.
    box.setSelStart(0);
    // A length past the end stops at the end: 1000 becomes the size of Text(), with each break
    // counted as two.
    box.setSelLength(1000);
    QCOMPARE(box.SelLength(), int(box.Text().size()));
    QCOMPARE(box.SelText(), box.Text());
}

void TestRichTextBox::richTextIn()
{
    RichTextBox box;
    // The colour table makes \cf1 red, \fs20 is in half points (so 10 points), and \line is a soft
    // break inside the paragraph.
    QVERIFY(box.setTextRTF(QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs20 G\\cf0\\b0  Amazing\\line grace\\par\r\n"
        "\\i how sweet\\par\r\n}")));
    // The closing \par ends a paragraph: an empty last line follows.
    QCOMPARE(box.Text(), QStringLiteral("G Amazing\r\ngrace\r\nhow sweet\r\n"));
    QCOMPARE(box.SelStart(), 0);
    box.setSelLength(1);
    QCOMPARE(box.SelColor(), Red);
    QCOMPARE(box.SelBold(), true);
    QCOMPARE(box.SelFontName(), QStringLiteral("Arial"));
    QCOMPARE(box.SelFontSize(), 10.0);
    // "G Amazing" with its CR LF is 11 characters, and "grace" with its CR LF 7 more, so "how"
    // starts at 18. Find selects it, so SelItalic reads the italic words.
    QCOMPARE(box.Find(QStringLiteral("HOW"), 0), 18);
    QCOMPARE(box.SelItalic(), true);

    // Input that is not RTF returns false yet still lands in the box as plain text.
    QVERIFY(!box.setTextRTF(QByteArrayLiteral("just words")));
    QCOMPARE(box.Text(), QStringLiteral("just words"));

    // Stored words are text: a character outside ASCII written into them raw stays itself.
    QVERIFY(box.setTextRTF(QStringLiteral("{\\rtf1\\ansi Caf\u00e9 \u00fcber}")));
    QCOMPARE(box.Text(), QStringLiteral("Caf\u00e9 \u00fcber"));
}

void TestRichTextBox::richTextRoundTrip()
{
    RichTextBox box;
    box.setHtml(
        QStringLiteral("<p style='font-family:Arial;font-size:10pt'>"
                       "<span style='color:#ff0000;font-weight:bold'>D/F#</span> Caf\u00e9 \u00ac "
                       "<i>it</i> <u>under</u> <span style='font-family:Courier "
                       "New;font-size:14pt'>mono</span></p>"
                       "<p align='center' style='font-family:Arial;font-size:10pt'>second</p>"));
    const QByteArray rtf = box.TextRTF();
    // The RTF holds only 7-bit bytes, though the text has é and ¬.
    QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));

    RichTextBox copy;
    QVERIFY(copy.setTextRTF(rtf));
    QCOMPARE(copy.Text(), box.Text());
    QCOMPARE(copy.document()->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
    // Each run reads back with the same attributes.
    for (const auto &[start, length] : {std::pair{0, 4}, std::pair{5, 4}, std::pair{12, 2},
                                        std::pair{15, 5}, std::pair{21, 4}, std::pair{27, 6}}) {
        // The runs of "D/F# Café ¬ it under mono" CR LF "second" are "D/F#" 0-3, "Café" 5-8, "it"
        // 12-13, "under" 15-19, "mono" 21-24, and after the break at 25-26 "second" from 27. Both
        // boxes get the same selection before each comparison.
        for (RichTextBox *b : {&box, &copy}) {
            b->setSelStart(start);
            b->setSelLength(length);
        }
        QCOMPARE(copy.SelText(), box.SelText());
        QCOMPARE(copy.SelColor(), box.SelColor());
        QCOMPARE(copy.SelBold(), box.SelBold());
        QCOMPARE(copy.SelItalic(), box.SelItalic());
        QCOMPARE(copy.SelUnderline(), box.SelUnderline());
        QCOMPARE(copy.SelFontName(), box.SelFontName());
        QCOMPARE(copy.SelFontSize(), box.SelFontSize());
    }
}

void TestRichTextBox::insertedTextSelectedByItsLength_data()
{
    // clang-format off
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    // The redRuns expected once the inserted text alone is coloured red.
    QTest::addColumn<QString>("runs");

    const QString text = QStringLiteral("<p>Hello</p><p>World</p>");
    const QString heading = QStringLiteral("Title\r\nBy someone\r\n");
    // The trailing CR LF ends a paragraph, leaving an empty last block after "By someone".
    QTest::newRow("at start of empty box")
        << QString() << 0 << heading << QStringLiteral("{Title}|{By someone}|");
    QTest::newRow("at start")
        << text << 0 << heading << QStringLiteral("{Title}|{By someone}|Hello|World");
    // "Hello" CR LF is 7 plain characters; the second line starts at 7.
    QTest::newRow("at second line")
        << text << 7 << heading << QStringLiteral("Hello|{Title}|{By someone}|World");
    // "Hello" and its soft break end at 7. "x" joins the soft-broken block, the inserted CR LF
    // becomes a paragraph break, and "y" runs into "World".
    QTest::newRow("after a soft break")
        << QStringLiteral("<p>Hello<br>World</p>") << 7 << QStringLiteral("x\r\ny")
        << QStringLiteral("Hello\u2028{x}|{y}World");
    // "Hello", its break and "World" are 5 + 2 + 5 = 12, the end of the text.
    QTest::newRow("at end")
        << text << 12 << QStringLiteral("\r\nEnd") << QStringLiteral("Hello|World|{End}");
    QTest::newRow("bare LF and CR are breaks too")
        << text << 0 << QStringLiteral("a\nb\rc") << QStringLiteral("{a}|{b}|{c}Hello|World");
    // At 5 the caret is before "Hello"'s own break. The inserted CR LF ends "Hello", and "x" keeps
    // the old break before "World".
    QTest::newRow("before a line's break")
        << text << 5 << QStringLiteral("\r\nx") << QStringLiteral("Hello|{x}|World");
    // Only a break is inserted, so nothing turns red, and "Hello" splits after "He".
    QTest::newRow("a lone break")
        << text << 2 << QStringLiteral("\r\n") << QStringLiteral("He|llo|World");
    QTest::newRow("breaks only, at the start")
        << text << 0 << QStringLiteral("\r\n\r\n") << QStringLiteral("||Hello|World");
    // clang-format on
}

void TestRichTextBox::insertedTextSelectedByItsLength()
{
    QFETCH(QString, html);
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(QString, runs);

    RichTextBox box;
    box.setHtml(html);
    box.setSelStart(at);
    box.setSelText(inserted);
    // The inserted text is counted as Text() will show it. CR LF first becomes LF so its CR is not
    // counted twice, a lone CR becomes LF, and then every LF becomes CR LF. For example, "a\nb\rc"
    // becomes "a\r\nb\r\nc", 7 characters.
    QString asPlain = inserted;
    asPlain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // After setSelText the caret sits after the inserted text, its plain length past at.
    QCOMPARE(box.SelStart(), at + int(asPlain.size()));
    QCOMPARE(box.Text().mid(at, asPlain.size()), asPlain);

    box.setSelStart(at);
    box.setSelLength(int(asPlain.size()));
    QCOMPARE(box.SelText(), asPlain);
    // Colouring exactly that length red must cover the inserted text and nothing else, which runs
    // checks.
    box.setSelColor(Red);
    QCOMPARE(redRuns(box.document()), runs);
    QCOMPARE(box.SelColor(), std::optional<int>(Red));
}

void TestRichTextBox::selectionIsClampedToTheText()
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("ab\ncd"));
    // "ab" CR LF "cd" is 6 long, so 6 is the end. A length from there stays 0 and the selected
    // text empty.
    box.setSelStart(6);
    QCOMPARE(box.SelStart(), 6);
    QCOMPARE(box.SelLength(), 0);
    box.setSelLength(3);
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(box.SelText(), QString());

    // Starts clamp into 0 to 6, and negative lengths clamp to 0.
    box.setSelStart(99);
    QCOMPARE(box.SelStart(), 6);
    box.setSelStart(-5);
    QCOMPARE(box.SelStart(), 0);
    box.setSelLength(-2);
    QCOMPARE(box.SelLength(), 0);
    box.setSelStart(1);
    // From 1, the largest int is cut to the 5 characters left.
    box.setSelLength(std::numeric_limits<int>::max());
    QCOMPARE(box.SelLength(), 5);
}

// Every selection of each text, whatever its ends, reads back as set and as the same characters
// of Text(): on the CR or the LF of a break alone too.
void TestRichTextBox::selectionsAroundLineBreaks_data()
{
    // clang-format off
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("one break") << "ab\ncd" << "ab\r\ncd";
    QTest::newRow("breaks at start and end") << "\nab\n" << "\r\nab\r\n";
    QTest::newRow("an empty line") << "a\n\nb" << "a\r\n\r\nb";
    // U+2028 and \n both read as CR LF.
    QTest::newRow("a soft break and a paragraph break")
        << QStringLiteral("a\u2028b\nc") << "a\r\nb\r\nc";
    QTest::newRow("only a break") << "\n" << "\r\n";
    // clang-format on
}

void TestRichTextBox::selectionsAroundLineBreaks()
{
    QFETCH(QString, lines);
    QFETCH(QString, text);

    RichTextBox box;
    box.setPlainText(lines);
    QCOMPARE(box.Text(), text);
    const int n = int(text.size());
    for (int start = 0; start <= n; ++start) {
        // Every start and length that fits in the text, including those that split a CR LF pair.
        for (int length = 0; start + length <= n; ++length) {
            const QString at = QStringLiteral("start %1, length %2").arg(start).arg(length);
            box.setSelStart(start);
            QVERIFY2(box.SelStart() == start, qPrintable(at));
            // Setting the start drops any earlier selection.
            QVERIFY2(box.SelLength() == 0 && box.SelText().isEmpty(), qPrintable(at));
            box.setSelLength(length);
            QVERIFY2(box.SelStart() == start, qPrintable(at));
            QVERIFY2(box.SelLength() == length, qPrintable(at));
            QVERIFY2(box.SelText() == text.mid(start, length), qPrintable(at));
            // Reading attributes keeps the selection.
            box.SelColor();
            QVERIFY2(box.SelStart() == start && box.SelLength() == length, qPrintable(at));
        }
    }
}

void TestRichTextBox::findAroundLineBreaks_data()
{
    // clang-format off
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");

    // Text: "ab" CR LF "cd" CR LF CR LF "ef"; CRs at 2, 6, 8, LFs at 3, 7, 9.
    QTest::newRow("from the LF") << "\ncd" << 0 << 3;
    QTest::newRow("the CR alone") << "\r" << 0 << 2;
    QTest::newRow("the LF alone") << "\n" << 0 << 3;
    QTest::newRow("the next LF") << "\n" << 4 << 7;
    // "d" is at 5 and the CR after it at 6, so "d\r" matches from 5.
    QTest::newRow("up to the CR") << "d\r" << 0 << 5;
    QTest::newRow("an empty line") << "\r\n\r\n" << 0 << 6;
    // LF 7, CR 8, LF 9 and "e" at 10 match, with "E" meeting "e" as case is ignored.
    QTest::newRow("across the empty line") << "\n\r\nE" << 0 << 7;
    QTest::newRow("from between CR and LF") << "cd" << 3 << 4;
    QTest::newRow("at the start") << "AB" << 0 << 0;
    QTest::newRow("at the end") << "\nef" << 0 << 9;
    // Text() has CR LF after "b", so a bare LF in the search text matches no break.
    QTest::newRow("a lone LF is no CR LF") << "b\nc" << 0 << -1;
    // clang-format on
}

// Printing finds each line in the box and reads the colour of what was found: the selection must
// be the match, whatever line ends it holds.
void TestRichTextBox::findAroundLineBreaks()
{
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, found);

    RichTextBox box;
    // This gives the 12-character text laid out above the rows.
    box.setPlainText(QStringLiteral("ab\ncd\n\nef"));
    QCOMPARE(box.Find(what, start), found);
    if (found < 0)
        return;
    QCOMPARE(box.SelStart(), found);
    // The selection covers exactly the found characters, including a half break.
    QCOMPARE(box.SelLength(), int(what.size()));
    QCOMPARE(box.SelText(), box.Text().mid(found, what.size()));
    QCOMPARE(box.SelText().toLower(), what.toLower());
}

// The document holds a break as one character: what covers half of it acts on all of it.
void TestRichTextBox::editingAroundLineBreaks()
{
    RichTextBox box;
    box.setHtml(QStringLiteral("<p>ab</p><p><span style='color:#ff0000'>cd</span></p>"));
    QSignalSpy selection(&box, &RichTextBox::SelChange);
    // Positions 2 and 3 are the CR and LF of one break, yet moving between them emits SelChange
    // once.
    box.setSelStart(2);
    selection.clear();
    box.setSelStart(3);
    QCOMPARE(selection.size(), 1);

    // A selection from the LF reads the colour of the words after it.
    box.setSelLength(3);
    QCOMPARE(box.SelColor(), Red);

    // A caret between CR and LF inserts before the break.
    box.setSelStart(3);
    // Text is now "abx" CR LF "cd".
    box.setSelText(QStringLiteral("x"));
    QCOMPARE(box.Text(), QStringLiteral("abx\r\ncd"));

    // Replacing the CR alone replaces the break.
    box.setSelStart(3);
    // The CR is now at 3; replacing it alone replaces the whole break with "-", LF included.
    box.setSelLength(1);
    QCOMPARE(box.SelText(), QStringLiteral("\r"));
    box.setSelText(QStringLiteral("-"));
    QCOMPARE(box.Text(), QStringLiteral("abx-cd"));
}

void TestRichTextBox::attributesOverSelection_data()
{
    // clang-format off
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // -1 stands for no value.
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<QString>("font"); // empty: no value
    QTest::addColumn<double>("size");  // 0: no value

    // Plain positions are "Am" 0-1, "7" 2, "word" 3-6, "x" 7, the break 8-9 and "G" 10. Sizes come
    // from the paragraph's 10 pt, except 14 pt on "7".
    const QString song = QStringLiteral(
        "<p style='font-family:Arial;font-size:10pt'>"
        "<span style='color:#ff0000;font-weight:bold'>Am</span>"
        "<span style='color:#ff0000;font-weight:bold;font-size:14pt'>7</span>"
        "<span style='color:#0000ff;font-style:italic;text-decoration:underline'>word</span>"
        "<span style='font-family:Courier New'>x</span></p>"
        "<p style='font-family:Arial;font-size:10pt'><span style='color:#ff0000;font-weight:bold'>"
        "G</span></p>");
    QTest::newRow("one run") << song << 0 << 2 << Red << 1 << 0 << 0 << "Arial" << 10.0;
    // "Am7" agrees on colour and weight but not on size.
    QTest::newRow("size differs") << song << 0 << 3 << Red << 1 << 0 << 0 << "Arial" << 0.0;
    // "7w" sets red bold 14 pt against blue italic underlined 10 pt, so only the font agrees.
    QTest::newRow("colour and weight differ")
        << song << 2 << 2 << -1 << -1 << -1 << -1 << "Arial" << 0.0;
    // Blue "#0000ff" reads as 0xFF0000.
    QTest::newRow("blue words") << song << 3 << 4 << 0xFF0000 << 0 << 1 << 1 << "Arial" << 10.0;
    // "d" is in Arial and "x" in Courier New. Both take the paragraph's 10 pt, and neither is
    // bold.
    QTest::newRow("font differs") << song << 6 << 2 << -1 << 0 << -1 << -1 << "" << 10.0;
    // 0 to 4 spans "C", the break and "D". A break between two red runs of one format keeps every
    // value.
    QTest::newRow("same format across a break")
        << QStringLiteral("<p style='font-family:Arial;font-size:10pt'>"
                          "<span style='color:#ff0000'>C</span></p>"
                          "<p style='font-family:Arial;font-size:10pt'>"
                          "<span style='color:#ff0000'>D</span></p>")
        << 0 << 4 << Red << 0 << 0 << 0 << "Arial" << 10.0;
    // A caret at 2, after "Am", reads the red bold 10 pt of the character before it.
    QTest::newRow("caret reads the format before it")
        << song << 2 << 0 << Red << 1 << 0 << 0 << "Arial" << 10.0;
    // clang-format on
}

void TestRichTextBox::attributesOverSelection()
{
    QFETCH(QString, html);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, colour);
    QFETCH(int, bold);
    QFETCH(int, italic);
    QFETCH(int, underline);
    QFETCH(QString, font);
    QFETCH(double, size);

    RichTextBox box;
    box.setHtml(html);
    box.setSelStart(start);
    box.setSelLength(length);
    // -1 becomes no value, and 0 and 1 become false and true.
    const auto flag = [](int v) { return v < 0 ? std::optional<bool>() : std::optional<bool>(v); };
    QCOMPARE(box.SelColor(), colour < 0 ? std::optional<int>() : std::optional<int>(colour));
    QCOMPARE(box.SelBold(), flag(bold));
    QCOMPARE(box.SelItalic(), flag(italic));
    QCOMPARE(box.SelUnderline(), flag(underline));
    QCOMPARE(box.SelFontName(),
             font.isEmpty() ? std::optional<QString>() : std::optional<QString>(font));
    QCOMPARE(box.SelFontSize(), size == 0 ? std::optional<double>() : std::optional<double>(size));
}

void TestRichTextBox::settingAttributesFormatsEverySelectedCharacter()
{
    RichTextBox box;
    // Plain positions are "a" 0, "b" 1, bold "cd" 2-3, italic "ef" 4-5, "g" 6 and "h" 7, so 1 to 6
    // covers "b" to "g".
    box.setHtml(QStringLiteral("<p>ab<b>cd</b><i>ef</i>gh</p>"));
    box.setSelStart(1);
    box.setSelLength(6);
    // The selection mixes bold and plain, so SelBold has no value.
    QCOMPARE(box.SelBold(), std::nullopt);
    box.setSelBold(true);
    box.setSelItalic(false);
    box.setSelUnderline(true);
    box.setSelColor(0x00FF00);
    box.setSelFontName(QStringLiteral("Courier New"));
    box.setSelFontSize(18);
    QCOMPARE(box.SelBold(), true);
    QCOMPARE(box.SelItalic(), false);
    QCOMPARE(box.SelUnderline(), true);
    QCOMPARE(box.SelColor(), 0x00FF00);
    QCOMPARE(box.SelFontName(), QStringLiteral("Courier New"));
    QCOMPARE(box.SelFontSize(), 18.0);

    // The characters on either side are untouched.
    for (int at : {0, 7}) {
        box.setSelStart(at);
        box.setSelLength(1);
        QCOMPARE(box.SelBold(), false);
        QCOMPARE(box.SelUnderline(), false);
        // Text with no colour of its own reads 0.
        QCOMPARE(box.SelColor(), 0);
        QVERIFY(box.SelFontSize() != 18.0);
    }
}

void TestRichTextBox::settingAttributesAtCaretFormatsTypedText()
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("ab"));
    // With no selection at 1, the attributes apply at the caret, and typed text takes them.
    box.setSelStart(1);
    box.setSelBold(true);
    box.setSelColor(Red);
    QCOMPARE(box.SelBold(), true);
    QCOMPARE(box.SelColor(), Red);
    QTest::keyClicks(&box, QStringLiteral("XY"));
    QCOMPARE(box.Text(), QStringLiteral("aXYb"));
    QCOMPARE(redRuns(box.document()), QStringLiteral("a{XY}b"));
    box.setSelStart(1);
    box.setSelLength(2);
    QCOMPARE(box.SelBold(), true);
    // The "b" after the typed "XY" stays plain.
    box.setSelStart(3);
    box.setSelLength(1);
    QCOMPARE(box.SelBold(), false);
}

void TestRichTextBox::replacedTextTakesFormatOfFirstReplacedCharacter()
{
    RichTextBox box;
    // "B" is red, bold and 14 pt, while "bm7" is 9 pt.
    box.setHtml(QStringLiteral("<p><span style='color:#ff0000;font-weight:bold;font-size:14pt'>"
                               "B</span><span style='font-size:9pt'>bm7</span></p>"));
    box.setSelStart(0);
    box.setSelLength(2);
    // Replacing "Bb" takes the format of "B", and leaves the caret after "A#" with nothing
    // selected.
    box.setSelText(QStringLiteral("A#"));
    QCOMPARE(box.Text(), QStringLiteral("A#m7"));
    QCOMPARE(redRuns(box.document()), QStringLiteral("{A#}m7"));
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(box.SelStart(), 2);
    box.setSelStart(0);
    box.setSelLength(2);
    QCOMPARE(box.SelBold(), true);
    QCOMPARE(box.SelFontSize(), 14.0);
    // "m7" keeps its own 9 pt.
    box.setSelStart(2);
    box.setSelLength(2);
    QCOMPARE(box.SelFontSize(), 9.0);
}

void TestRichTextBox::insertAtCaretTakesCaretFormat()
{
    RichTextBox box;
    box.setHtml(QStringLiteral("<p><span style='color:#ff0000'>C</span>word</p>"));
    // The caret right after the red "C" gives the inserted "m" red too.
    box.setSelStart(1);
    box.setSelText(QStringLiteral("m"));
    QCOMPARE(redRuns(box.document()), QStringLiteral("{Cm}word"));
}

void TestRichTextBox::find_data()
{
    // clang-format off
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");

    // Text: "Hello World" CR LF "second wORLD"
    QTest::newRow("ignores case") << "world" << 0 << 6;
    // Plain positions are "Hello World" 0-10, CR LF 11-12, "second" 13-18 and "wORLD" 20-24. From
    // 7 the "World" at 6 is passed, so the match is at 20.
    QTest::newRow("from a start") << "world" << 7 << 20;
    QTest::newRow("at the start itself") << "World" << 6 << 6;
    QTest::newRow("inside a word") << "ell" << 0 << 1;
    // "d" is at 10 and the break at 11-12, so "d" CR LF "s" starts at 10.
    QTest::newRow("across the line break") << "d\r\ns" << 0 << 10;
    QTest::newRow("on the next line") << "SECOND" << 0 << 13;
    QTest::newRow("absent") << "xyz" << 0 << -1;
    // The search does not wrap: from 1, the "Hello" at 0 lies behind it.
    QTest::newRow("after the last match") << "hello" << 1 << -1;
    QTest::newRow("start past the end") << "d" << 100 << -1;
    // A negative start reads as 0.
    QTest::newRow("negative start") << "h" << -3 << 0;
    // An empty search string finds nothing.
    QTest::newRow("empty text") << "" << 0 << -1;
    // clang-format on
}

void TestRichTextBox::find()
{
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, found);

    RichTextBox box;
    box.setPlainText(QStringLiteral("Hello World\nsecond wORLD"));
    QCOMPARE(box.Find(what, start), found);
    // On a hit, Find selects the match, compared with case ignored.
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        QCOMPARE(box.SelText().toLower(), what.toLower());
    }
}

void TestRichTextBox::findMissSelectsNothingNew()
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("Hello World"));
    box.setSelStart(2);
    box.setSelLength(3);
    // A miss returns -1 and keeps the old selection.
    QCOMPARE(box.Find(QStringLiteral("zz"), 0), -1);
    QCOMPARE(box.SelStart(), 2);
    QCOMPARE(box.SelLength(), 3);
}

void TestRichTextBox::saveFile()
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setHtml(QStringLiteral("<p>Caf\u00e9 <span style='color:#ff0000'>G</span></p><p>two</p>"));

    const QString plain = dir.filePath(QStringLiteral("song.txt"));
    // Plain text is written as UTF-8, with CR LF between lines and no break after the last.
    QVERIFY(box.SaveFile(plain, RichTextBox::PlainText));
    QFile p(plain);
    QVERIFY(p.open(QIODevice::ReadOnly));
    QCOMPARE(p.readAll(), QStringLiteral("Caf\u00e9 G\r\ntwo").toUtf8());

    const QString rich = dir.filePath(QStringLiteral("song.rtf"));
    QVERIFY(box.SaveFile(rich, RichTextBox::RichText));
    QFile r(rich);
    QVERIFY(r.open(QIODevice::ReadOnly));
    // The rich file holds the same bytes that TextRTF returns.
    QCOMPARE(r.readAll(), box.TextRTF());

    QString error;
    // A folder that does not exist fails the save, with errno ENOENT and strerror's message for it
    // as the error.
    QVERIFY(!box.SaveFile(dir.filePath(QStringLiteral("missing/song.rtf")), RichTextBox::RichText,
                          &error));
    QCOMPARE(errno, ENOENT);
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

void TestRichTextBox::saveFileRefusesSymbolicLink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to nothing yet") << false;
}

// A link planted where the song's file goes: neither the link nor what it points to is written.
void TestRichTextBox::saveFileRefusesSymbolicLink()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString link = dir.filePath(QStringLiteral("song.rtf"));
    // On Unix QFile::link makes a symbolic link; without the target the link dangles.
    QVERIFY(QFile::link(target, link));

    RichTextBox box;
    box.setPlainText(QStringLiteral("words"));
    QString error;
    QVERIFY(!box.SaveFile(link, RichTextBox::RichText, &error));
    // The refusal sets errno to ELOOP and gives an error naming the link.
    QCOMPARE(errno, ELOOP);
    QCOMPARE(error, link + QStringLiteral(" is a symbolic link; it was not saved over"));

    // The link still points at the target, which still holds "precious" or is still absent.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
    // Two files with the target, one without: the save left nothing else behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), targetExists ? 2 : 1);
}

void TestRichTextBox::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder not writable") << QStringLiteral("folder");
    QTest::newRow("write cut short") << QStringLiteral("size");
}

// The old file stays whole when the new one cannot be written: in a folder where nothing can be
// made, or when the writing stops halfway (a file size limit of the process).
void TestRichTextBox::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("songs"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/song.txt");
    // old is what every failed save must leave intact.
    const QByteArray old = "old words\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    RichTextBox box;
    // 4096 bytes, more than the 1024-byte limit set in the size case.
    box.setPlainText(QString(4096, QLatin1Char('x')));

    QString error;
    bool saved = true;
    int expected = 0;
    if (failure == QLatin1String("folder")) {
        QString reason;
        expected = makeReadOnly(folder, &reason);
        // 0 means root has no way to mount, and reason says why.
        if (expected == 0)
            QSKIP(qPrintable(reason));
        saved = box.SaveFile(path, RichTextBox::PlainText, &error);
        // Undone before any check, since a failing QVERIFY or QCOMPARE returns at once and would
        // leave the folder read-only.
        undoReadOnly(folder);
    } else {
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        // The soft limit drops to 1024 bytes, and the hard limit is kept so the old limit can be
        // restored.
        const rlimit small{1024, limit.rlim_max};
        // Past the limit the process gets SIGXFSZ, which by default ends it. With the signal
        // ignored, the write fails with EFBIG instead.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        saved = box.SaveFile(path, RichTextBox::PlainText, &error);
        // errno is saved because the restoring calls may change it, then put back for the checks
        // below.
        const int number = errno;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, signal);
        errno = number;
        expected = EFBIG;
    }
    QVERIFY(!saved);
    QCOMPARE(errno, expected);
    // The error text is strerror's message for the same number.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(expected)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Hidden entries are listed too, so a leftover dotted temporary file would show.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("song.txt")});
}

void TestRichTextBox::events()
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("some words"));
    QSignalSpy keys(&box, &RichTextBox::KeyDown);
    QSignalSpy clicks(&box, &RichTextBox::Click);
    QSignalSpy focus(&box, &RichTextBox::GotFocus);
    QSignalSpy selection(&box, &RichTextBox::SelChange);

    // Shift then A, then Control, Alt and Tab: five key downs in all.
    QTest::keyClick(&box, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    // The modifier keys raise key down events of their own first.
    QCOMPARE(keys.size(), 5);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Shift));
    QCOMPARE(keys.at(1).at(0).toInt(), int(Qt::Key_A));
    // The second argument is the held modifiers: 1 with Shift, 6 with Control and Alt.
    QCOMPARE(keys.at(1).at(1).toInt(), 1);
    QCOMPARE(keys.at(4).at(0).toInt(), int(Qt::Key_Tab));
    QCOMPARE(keys.at(4).at(1).toInt(), 6);

    QTest::mouseClick(box.viewport(), Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);

    // The focus event is sent directly, so GotFocus does not depend on the window being active.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&box, &in);
    QCOMPARE(focus.size(), 1);

    box.setSelStart(2);
    selection.clear();
    box.setSelStart(4);
    QCOMPARE(selection.size(), 1);
    // Changing the length emits SelChange, while setting the same length again does not.
    box.setSelLength(3);
    QCOMPARE(selection.size(), 2);
    box.setSelLength(3);
    QCOMPARE(selection.size(), 2);
    // Reloading the RTF puts the caret at 0 and emits SelChange once.
    box.setTextRTF(box.TextRTF());
    QCOMPARE(selection.size(), 3);
    QCOMPARE(box.SelStart(), 0);
}

void TestRichTextBox::appearance()
{
    RichTextBox box;
    // The colour reads back as the same int.
    box.setBackColor(0x123456);
    QCOMPARE(box.BackColor(), 0x123456);
    box.setBaseFontName(QStringLiteral("Arial"));
    box.setBaseFontSize(10);
    QCOMPARE(box.BaseFontName(), QStringLiteral("Arial"));
    QCOMPARE(box.BaseFontSize(), 10.0);
    // Text without a font of its own reads as the base font.
    box.setPlainText(QStringLiteral("abc"));
    box.setSelStart(0);
    box.setSelLength(3);
    QCOMPARE(box.SelFontName(), QStringLiteral("Arial"));
    QCOMPARE(box.SelFontSize(), 10.0);
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
