// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"
#include "RtfParagraphs.h"
#include "RtfRuns.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Keeps every byte of the literal except its final NUL, so NUL bytes inside it survive:
// raw("a\0b") is three bytes, where the const char* constructor would stop at the first NUL.
template <qsizetype N> QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void emptyLinesKeepTheirFormat();
    void paragraphFormatting_data();
    void paragraphFormatting();
    void paragraphFormattingOfEditedDocument();
    void roundTrip_data();
    void roundTrip();
    void roundTripOfEditedDocument();
    void writerEmitsOnlyAscii();
    void plainTextFallback();
    void readsText_data();
    void readsText();
    void brokenInput_data();
    void brokenInput();
    void everyTruncation();
    void deepNesting();
    void manyTabStops();
    void hugeTokens();
    void randomGarbage();
    void fuzzFindings();
};

// Each row: an RTF document in the style of one writer, the plain text it must give (blocks
// joined by '\n') and its runs (see RtfRuns.h).
void TestRtf::reads_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");

    // The document ends with CRLF and a NUL after its closing brace. \fs22 is in half points, so
    // 11 points, and \cf0 reads as "auto". Colour 1 comes from the table's second entry, because
    // the first entry is empty.
    QTest::newRow("rich edit") << raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{"
                                      "\\fonttbl{\\f0\\fnil\\fcharset0 "
                                      "Calibri;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl "
                                      ";\\red255\\green0\\blue0;\\red0"
                                      "\\green0\\blue255;}\r\n{\\*\\generator Riched20 "
                                      "10.0.19041}\\viewkind4\\uc1 \r\n\\pard"
                                      "\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22 G\\cf0\\b0   "
                                      "D\\par\r\n\\f1\\fs20 Amazing \\i "
                                      "grace\\i0\\par\r\n}\r\n\0")
                               << QStringLiteral("G  D\nAmazing grace\n")
                               << QStringList{"G|Calibri|11|b|#ff0000", "  D\n|Calibri|11||auto",
                                              "Amazing |Arial|10||auto", "grace\n|Arial|10|i|auto"};

    // Header, footnote, picture, info, stylesheet and list-table groups add no text. The field's
    // instruction is dropped but its result "link" is kept. Table cells are joined by tabs and the
    // row ends the paragraph. \listtext gives "1." and a tab before the item.
    QTest::newRow("word")
        << QByteArray(
               "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0{\\fonttbl"
               "{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
               "{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial{\\*\\falt "
               "Helv};}}"
               "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
               "{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default "
               "Paragraph "
               "Font;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel{\\leveltext\\'02\\'00.;}"
               "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
               "\\listoverridecount0\\ls1}}{\\info{\\title Song}{\\author Me}}{\\*\\rsidtbl "
               "\\rsid1}"
               "{\\*\\themedata 01020304}{\\*\\latentstyles\\lsdstimax267{\\lsdlockedexcept "
               "Normal;}}"
               "\\paperw11906\\paperh16838\\sectd {\\header \\pard\\plain Header text\\par}"
               "\\pard\\plain \\ltrpar\\ql \\f0\\fs24 {\\rtlch \\ltrch\\insrsid1 Verse }"
               "{\\b\\cf2 one}{\\field{\\*\\fldinst { HYPERLINK \"http://x\" }}{\\fldrslt "
               "{\\ul\\cf2 "
               "link}}} end{\\footnote \\pard\\plain {\\chftn} Note.}\\par "
               "\\trowd \\cellx1000\\cellx2000\\pard\\intbl {A\\cell B\\cell }{\\row }"
               "\\pard {\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 "
               "0100}}"
               "{\\listtext 1.\\tab}Item\\par}")
        << QStringLiteral("Verse onelink end\nA\tB\n1.\tItem\n")
        << QStringList{"Verse |Times New Roman|12||auto", "one|Times New Roman|12|b|#ff0000",
                       "link|Times New Roman|12|u|#ff0000",
                       " end\nA\tB\n1.\tItem\n|Times New Roman|12||auto"};

    QTest::newRow("textedit")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0"
               "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 Menlo-Regular;}\n"
               "{\\colortbl;\\red255\\green255\\blue255;\\red251\\green0\\blue7;}\n"
               "{\\*\\expandedcolortbl;;\\csgenericrgb\\c98431\\c0\\c2745;}\n"
               "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0"
               "\n"
               "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n\n"
               "\\f0\\fs24 \\cf0 Line one\\\nLine \\cf2 two\\\n\\f1 caf\\'e9 \\uc0\\u8364 }")
        << QStringLiteral("Line one\nLine two\ncaf\u00e9 \u20ac")
        << QStringList{"Line one\nLine |Helvetica|12||auto", "two\n|Helvetica|12||#fb0007",
                       "caf\u00e9 \u20ac|Menlo-Regular|12||#fb0007"};

    QTest::newRow("converter")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}{\\f1 \\fmodern "
                      "Courier;}}\n"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                      "\n\\widowctrl\\hyphauto\n"
                      "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 Hello {\\b bold} {\\i it}\\par}\n"
                      "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 \\u8220\"quoted\\u8221\"\\par}\n}")
        << QStringLiteral("Hello bold it\n\u201cquoted\u201d\n")
        << QStringList{"Hello |Helvetica|12||auto", "bold|Helvetica|12|b|auto",
                       " |Helvetica|12||auto", "it\n|Helvetica|12|i|auto",
                       "\u201cquoted\u201d\n|Helvetica|12||auto"};

    // Control words one by one.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 "
                            "Cyr;}{\\f2\\fcharset128 Jp;}}{\\colortbl;\\red255\\green0\\blue0;}";
    // Each row is the shared head, with Arial, a charset 204 font, a charset 128 font and red as
    // colour 1, then the body and a closing brace.
    auto row = [&](const char *name, const char *body, const QString &text,
                   const QStringList &runs) {
        QTest::newRow(name) << head + body + '}' << text << runs;
    };
    // \fs40 is 20 points. \plain clears every character property at once, back to font 0 at 12
    // points.
    row("plain resets", "\\b\\i\\ul\\cf1\\fs40 a\\plain b", "ab",
        {"a|Arial|20|biu|#ff0000", "b|Arial|12||auto"});
    row("group restores", "a{\\b b{\\i c}d}e", "abcde",
        {"a|Arial|12||auto", "b|Arial|12|b|auto", "c|Arial|12|bi|auto", "d|Arial|12|b|auto",
         "e|Arial|12||auto"});
    row("half points", "\\fs21 a", "a", {"a|Arial|10.5||auto"});
    row("ulnone and ul0", "\\ul a\\ulnone b\\uldb c\\ul0 d", "abcd",
        {"a|Arial|12|u|auto", "b|Arial|12||auto", "c|Arial|12|u|auto", "d|Arial|12||auto"});
    row("b0 and i0", "\\b\\i a\\b0 b\\i0 c", "abc",
        {"a|Arial|12|bi|auto", "b|Arial|12|i|auto", "c|Arial|12||auto"});
    // \cf9 lies beyond the colour table and reads as "auto", so "b" and "c" merge into one run.
    row("auto colour", "\\cf1 a\\cf0 b\\cf9 c", "abc",
        {"a|Arial|12||#ff0000", "bc|Arial|12||auto"});
    row("par line tab", "a\\par b\\line c\\tab d", "a\nb\nc\td", {"a\nb\nc\td|Arial|12||auto"});
    row("pard keeps character format", "\\b a\\par\\pard b", "a\nb", {"a\nb|Arial|12|b|auto"});
    // "\~" becomes U+00A0, which toPlainText shows as a plain space while the run keeps it. "\_"
    // becomes U+2011, and the optional hyphen "\-" is dropped.
    row("escaped symbols", "\\{a\\}\\\\\\~b\\_c\\-d", "{a}\\ b\u2011cd",
        {"{a}\\\u00a0b\u2011cd|Arial|12||auto"});
    row("special words", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
        "\u2014\u2013\u2022\u2018\u2019\u201c\u201d",
        {"\u2014\u2013\u2022\u2018\u2019\u201c\u201d|Arial|12||auto"});
    row("unicode uc1", "\\u1046?\\u-3913?x", "\u0416\uf0b7x", {"\u0416\uf0b7x|Arial|12||auto"});
    row("unicode uc2 hex fallback", "{\\uc2\\u1046\\'c6\\'c6x}\\u1046\\'c6y", "\u0416x\u0416y",
        {"\u0416x\u0416y|Arial|12||auto"});
    row("unicode uc0", "\\uc0\\u1046 x", "\u0416x", {"\u0416x|Arial|12||auto"});
    row("fallback ends at group", "{\\uc3\\u1046?}x", "\u0416x", {"\u0416x|Arial|12||auto"});
    // -10179 and -9047 give U+D83D and U+DCA9, which together make one character above the BMP. A
    // high surrogate with no partner becomes U+FFFD.
    row("surrogate pair", "\\u-10179?\\u-9047?", "\U0001F4A9", {"\U0001F4A9|Arial|12||auto"});
    row("lone surrogate", "\\u-10179?x", "\ufffdx", {"\ufffdx|Arial|12||auto"});
    // The number ends at the letter "a", which is then taken as the one fallback character and
    // skipped, so the space before "b" stays.
    row("letter after u is fallback", "\\u945a b", "\u03b1 b", {"\u03b1 b|Arial|12||auto"});
    row("default code page", "caf\\'e9", "caf\u00e9", {"caf\u00e9|Arial|12||auto"});
    // The font's \fcharset chooses the code page for \' escapes. Switching back to \f0 returns to
    // the document's code page, where \'e9 is é.
    row("font charset", "\\f1 \\'cf\\'f0\\f0 \\'e9", "\u041f\u0440\u00e9",
        {"\u041f\u0440|Cyr|12||auto", "\u00e9|Arial|12||auto"});
    // A lead byte \'83 pairs with the next byte even when that byte is written literally, as with
    // the "e" here.
    row("double byte with literal trail", "\\f2 \\'83e\\'83\\'58\\'83g", "\u30c6\u30b9\u30c8",
        {"\u30c6\u30b9\u30c8|Jp|12||auto"});
    // After "\bin4 " the next four raw bytes "}{}\" are skipped unparsed. The following "}" then
    // closes the picture group.
    row("bin skipped", "a{\\pict\\bin4 }{}\\}b", "ab", {"ab|Arial|12||auto"});
    // \bin skips its bytes even outside a picture: "xyz" is gone.
    row("bin outside a picture", "a\\bin3 xyzb", "ab", {"ab|Arial|12||auto"});
    row("upr takes the unicode text", "{\\upr{A}{\\*\\ud{\\u1046?}}}", "\u0416",
        {"\u0416|Arial|12||auto"});
    // A starred destination the reader does not know is dropped with all the groups inside it,
    // while an unknown unstarred group keeps its text.
    row("unknown ignorable destination", "a{\\*\\foo b{c}}d", "ad", {"ad|Arial|12||auto"});
    row("unknown plain destination", "a{\\foo b}d", "abd", {"abd|Arial|12||auto"});
    // A nested cell ends a line, the text of \nonesttables is left out, and the last \cell before
    // \row leaves no tab ahead of the row's break.
    row("nested table",
        "a\\cell x\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}{\\nonesttables old}"
        "y\\cell\\row b",
        "a\tx\ny\nb", {"a\tx\ny\nb|Arial|12||auto"});
    row("backslash newline is par", "a\\\r\nb", "a\nb", {"a\nb|Arial|12||auto"});
    row("hidden text left out", "a{\\v secret}b\\v c\\v0 d", "abd", {"abd|Arial|12||auto"});
    // The \par inside hidden text still splits the paragraph, even though the hidden words are
    // dropped.
    row("hidden paragraph end kept", "a{\\v x\\par y}b", "a\nb", {"a\nb|Arial|12||auto"});
    row("plain ends hidden text", "\\v\\b a\\plain b", "b", {"b|Arial|12||auto"});
    // A raw tab is text, but raw CR and LF bytes are ignored; only control words break lines.
    row("raw tab and line ends", "a\tb\r\nc", "a\tbc", {"a\tbc|Arial|12||auto"});

    // Rows with an empty run list check only the text, because reads() skips the run comparison
    // for them.
    QTest::newRow("ansicpg 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}")
                                  << QStringLiteral("\u041f\u0440") << QStringList{};
    QTest::newRow("ansicpg 932") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}")
                                 << QStringLiteral("\u3042") << QStringList{};
    QTest::newRow("ansicpg 936") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}")
                                 << QStringLiteral("\u4f60\u597d") << QStringList{};
    QTest::newRow("ansicpg 949") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}")
                                 << QStringLiteral("\ud55c") << QStringList{};
    QTest::newRow("ansicpg 874") << QByteArray("{\\rtf1\\ansi\\ansicpg874 \\'a1}")
                                 << QStringLiteral("\u0e01") << QStringList{};
    QTest::newRow("pc 437") << QByteArray("{\\rtf1\\pc \\'82\\'b0}")
                            << QStringLiteral("\u00e9\u2591") << QStringList{};
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QStringLiteral("\u00e9")
                               << QStringList{};
    QTest::newRow("utf-8 code page") << QByteArray("{\\rtf1\\ansi\\ansicpg65001 \\'c3\\'a9}")
                                     << QStringLiteral("\u00e9") << QStringList{};
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansi\\ansicpg12345 \\'e9}")
                                       << QStringLiteral("\u00e9") << QStringList{};
    // Raw 8-bit bytes are decoded through \ansicpg just like \' escapes.
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}")
                                     << QStringLiteral("\u041f\u0440") << QStringList{};
}

void TestRtf::reads()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QTextDocument doc;
    QVERIFY(readRtf(rtf, &doc));
    QCOMPARE(doc.toPlainText(), text);
    // One block more than there are newlines, so a final \par leaves an empty last block.
    QCOMPARE(doc.blockCount(), int(text.count(QLatin1Char('\n'))) + 1);
    if (!runs.isEmpty())
        QCOMPARE(describeRuns(doc), runs);
}

// Typing into an empty line uses the line's own format: it must be the document's, not the
// editor's default.
void TestRtf::emptyLinesKeepTheirFormat()
{
    QTextDocument doc;
    readRtf(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs40\\b\\par a\\par\\par b}"), &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("\na\n\nb"));
    for (const int line : {0, 2}) {
        const QTextCharFormat format = doc.findBlockByNumber(line).charFormat();
        QCOMPARE(format.fontPointSize(), 20.0);
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QCOMPARE(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    }
}

// Each row: a body after a font table, each block's formatting (see RtfParagraphs.h; the
// measures in document units, twips / 15) and the words the writer must give back for it.
void TestRtf::paragraphFormatting_data()
{
    // Worked through the rows: \li1440 is 1440/15 = 96 units and \fi-360 is -24. \sa283 is 18.8667
    // and \tx566 is 37.7333. The writer gives back the original whole twips, such as \li7, so odd
    // values do not drift.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QByteArray>("written");

    // clang-format off
    QTest::newRow("centred lines until pard")
        << QByteArray("\\qc G\\par Amazing\\par\\pard grace")
        << QStringList{"c|0|0|0|0|0|", "c|0|0|0|0|0|", "l|0|0|0|0|0|"}
        << QByteArray("\\qc \\f0\\fs24\\cf0 G\\par\nAmazing\\par\n\\pard grace}\n");
    QTest::newRow("right and justified")
        << QByteArray("\\qr a\\par\\qj b\\par\\ql c")
        << QStringList{"r|0|0|0|0|0|", "j|0|0|0|0|0|", "l|0|0|0|0|0|"}
        << QByteArray("\\qr \\f0\\fs24\\cf0 a\\par\n\\pard\\qj b\\par\n\\pard c}\n");
    QTest::newRow("indents")
        << QByteArray("\\li1440\\ri720\\fi-360 a")
        << QStringList{"l|96|48|-24|0|0|"}
        << QByteArray("\\li1440\\ri720\\fi-360 \\f0\\fs24\\cf0 a}\n");
    QTest::newRow("spacing")
        << QByteArray("\\sb240\\sa120 a\\par\\sa0 b")
        << QStringList{"l|0|0|0|16|8|", "l|0|0|0|16|0|"}
        << QByteArray("\\sb240\\sa120 \\f0\\fs24\\cf0 a\\par\n\\pard\\sb240 b}\n");
    QTest::newRow("twips that are not whole units")
        << QByteArray("\\li7\\fi-1\\sa283\\tx566 a")
        << QStringList{"l|0.466667|0|-0.0666667|0|18.8667|l37.7333"}
        << QByteArray("\\li7\\fi-1\\sa283\\tx566 \\f0\\fs24\\cf0 a}\n");
    QTest::newRow("tab stops of each kind")
        << QByteArray("\\tx720\\tqr\\tx9360\\tqc\\tx4680\\tqdec\\tx3000\\tx60 a")
        << QStringList{"l|0|0|0|0|0|l48,r624,c312,d200,l4"}
        << QByteArray("\\tx720\\tqr\\tx9360\\tqc\\tx4680\\tqdec\\tx3000\\tx60 \\f0\\fs24\\cf0 a}\n");
    QTest::newRow("pard resets tabs and indents, not characters")
        << QByteArray("\\b\\li720\\tx1440 a\\par\\pard b")
        << QStringList{"l|48|0|0|0|0|l96", "l|0|0|0|0|0|"}
        << QByteArray("\\li720\\tx1440 \\f0\\fs24\\b\\cf0 a\\par\n\\pard b}\n");
    QTest::newRow("a group restores its paragraph's formatting")
        << QByteArray("{\\qc\\sa100 a\\par}b")
        << QStringList{"c|0|0|0|0|6.66667|", "l|0|0|0|0|0|"}
        << QByteArray("\\qc\\sa100 \\f0\\fs24\\cf0 a\\par\n\\pard b}\n");
    QTest::newRow("formatting at the paragraph end counts")
        << QByteArray("a\\qc\\par\\pard b")
        << QStringList{"c|0|0|0|0|0|", "l|0|0|0|0|0|"}
        << QByteArray("\\qc \\f0\\fs24\\cf0 a\\par\n\\pard b}\n");
    QTest::newRow("the empty line after the last par")
        << QByteArray("\\qc a\\par")
        << QStringList{"c|0|0|0|0|0|", "c|0|0|0|0|0|"}
        << QByteArray("\\qc \\f0\\fs24\\cf0 a\\par\n}\n");
    // Out-of-range measures are clamped to ±31680 twips (2112 units). The negative \sb is dropped,
    // and a negative tab stop becomes 0.
    QTest::newRow("measures out of range")
        << QByteArray("\\li99999999\\ri-99999999\\sb-40\\tx-5 a")
        << QStringList{"l|2112|-2112|0|0|0|l0"}
        << QByteArray("\\li31680\\ri-31680\\tx0 \\f0\\fs24\\cf0 a}\n");
    QTest::newRow("ignored in the font table and skipped groups")
        << QByteArray("{\\*\\foo\\qc}{\\fonttbl\\qr}a")
        << QStringList{"l|0|0|0|0|0|"}
        << QByteArray("\\f0\\fs24\\cf0 a}\n");
    // clang-format on
}

void TestRtf::paragraphFormatting()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, paragraphs);
    QFETCH(QByteArray, written);

    QTextDocument doc;
    QVERIFY(readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + body + '}', &doc));
    QCOMPARE(describeParagraphs(doc), paragraphs);

    // The body as the writer gives it, after its head.
    const QByteArray rtf = writeRtf(&doc);
    // The writer's body begins after this marker. It is compared byte for byte, including the
    // closing brace and newline.
    const QByteArray head = "\\viewkind4\\pard\\plain ";
    QCOMPARE(rtf.mid(rtf.indexOf(head) + head.size()), written);
    QTextDocument back;
    QVERIFY(readRtf(rtf, &back));
    QCOMPARE(describeParagraphs(back), paragraphs);
    QCOMPARE(describeRuns(back), describeRuns(doc));
    // Writing the re-read document gives the same bytes again, so repeated saves do not change the
    // file.
    QCOMPARE(writeRtf(&back), rtf);
}

// Formatting set in the editor, in document units: whole twips come back exactly.
void TestRtf::paragraphFormattingOfEditedDocument()
{
    // Units times 15 give twips: top margin 12 is \sb180, left margin 40 is \li600, indent -20 is
    // \fi-300, bottom margin 2.4 is \sa36 and a right tab at 100 is \tqr\tx1500.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("C     G"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(12);
    cursor.setBlockFormat(centred);
    QTextBlockFormat indented;
    indented.setLeftMargin(40);
    indented.setTextIndent(-20);
    indented.setBottomMargin(2.4);
    indented.setTabPositions({QTextOption::Tab(100, QTextOption::RightTab)});
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("Amazing\tgrace"));

    const QByteArray rtf = writeRtf(&doc);
    QVERIFY2(rtf.contains("\\pard\\plain \\qc\\sb180 "), rtf.constData());
    QVERIFY2(rtf.contains("\\pard\\li600\\fi-300\\sa36\\tqr\\tx1500 "), rtf.constData());
    QTextDocument back;
    readRtf(rtf, &back);
    QCOMPARE(describeParagraphs(back), describeParagraphs(doc));
    QCOMPARE(describeParagraphs(back), (QStringList{"c|0|0|0|12|0|", "l|40|0|-20|0|2.4|r100"}));
}

void TestRtf::roundTrip_data()
{
    // The same rows as reads; only the rtf column is used.
    reads_data();
}

void TestRtf::roundTrip()
{
    QFETCH(QByteArray, rtf);
    QTextDocument first;
    readRtf(rtf, &first);
    const QByteArray written = writeRtf(&first);
    QTextDocument second;
    QVERIFY(readRtf(written, &second));
    QCOMPARE(second.toPlainText(), first.toPlainText());
    QCOMPARE(describeRuns(second), describeRuns(first));
    QCOMPARE(describeParagraphs(second), describeParagraphs(first));
    QCOMPARE(writeRtf(&second), written);
}

// A document made by editing rather than reading: text with no font, Unicode beyond the BMP,
// the pane separator, markup characters and a font whose name needs escaping.
void TestRtf::roundTripOfEditedDocument()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // A run with no font of its own is written so that it reads back as the document's default
    // family and size.
    cursor.insertText(QStringLiteral("plain {x} \\ \u00ac \U0001F3B5\t"));
    QTextCharFormat chord;
    chord.setForeground(QColor(0, 0, 255));
    chord.setFontWeight(QFont::Bold);
    chord.setFontFamilies({QStringLiteral("Caf\u00e9; Sans {1}")});
    chord.setFontPointSize(13.5);
    cursor.insertText(QStringLiteral("Am7"), chord);
    cursor.insertBlock();
    cursor.insertBlock();
    QTextCharFormat under;
    under.setFontUnderline(true);
    under.setFontItalic(true);
    cursor.insertText(QStringLiteral("last"), under);

    // The two block breaks attach to the end of the "Am7" run before them, and the middle block is
    // empty.
    QTextDocument back;
    readRtf(writeRtf(&doc), &back);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(back.blockCount(), 3);
    const QString family = doc.defaultFont().family();
    const QString size = QString::number(doc.defaultFont().pointSizeF());
    QCOMPARE(describeRuns(back),
             (QStringList{
                 QStringLiteral("plain {x} \\ \u00ac \U0001F3B5\t|%1|%2||auto").arg(family, size),
                 QStringLiteral("Am7\n\n|Caf\u00e9; Sans {1}|13.5|b|#0000ff"),
                 QStringLiteral("last|%1|%2|iu|auto").arg(family, size)}));
}

void TestRtf::writerEmitsOnlyAscii()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("\u00ac\u00e9\u4f60\U0001F3B5\u00a0\x7f"));
    const QByteArray rtf = writeRtf(&doc);
    // Every byte must be printable ASCII or '\n', and DEL is excluded. Non-ASCII text, including
    // characters beyond the BMP, must therefore come out as escapes.
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80 && uchar(c) != 0x7f && (uchar(c) >= 0x20 || c == '\n'),
                 rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1"));
}

void TestRtf::plainTextFallback()
{
    QTextDocument doc;
    // readRtf returns false for input that is not RTF but still fills the document as plain text:
    // valid UTF-8 is decoded as UTF-8.
    QVERIFY(!readRtf(QByteArray("just words\nsecond \xc3\xa9"), &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("just words\nsecond \u00e9"));
    // Invalid UTF-8 still gives é for the byte 0xe9, the control byte 0x01 is dropped, the tab is
    // kept and CRLF becomes one line break.
    QVERIFY(!readRtf(QByteArray("caf\xe9\x01\tx\r\n"), &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("caf\u00e9\tx\n"));
    QVERIFY(!readRtf(QByteArray(), &doc));
    QCOMPARE(doc.toPlainText(), QString());
}

// RTF kept as text: characters outside ASCII are themselves, whatever the code page says.
void TestRtf::readsText_data()
{
    // The QString overload: characters already beyond ASCII are used as they are, while \' escapes
    // still go through the code page.
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isRtf");

    QTest::newRow("escapes and raw text")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 caf\u00e9 \\'cf \u4f60\U0001F3B5}")
        << QStringLiteral("caf\u00e9 \u041f \u4f60\U0001F3B5") << true;
    QTest::newRow("raw fallback character")
        << QStringLiteral("{\\rtf1 \\u1046\u0436 x{\\uc2\\u1046\u0436\u0436y}}")
        << QStringLiteral("\u0416 x\u0416y") << true;
    QTest::newRow("raw font name") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Caf\u00e9;}}\\f0 a}")
                                   << QStringLiteral("a") << true;
    QTest::newRow("not rtf") << QStringLiteral("\u00ac words") << QStringLiteral("\u00ac words")
                             << false;
}

void TestRtf::readsText()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QFETCH(bool, isRtf);
    QTextDocument doc;
    QCOMPARE(readRtf(rtf, &doc), isRtf);
    QCOMPARE(doc.toPlainText(), text);
    // Rows with a font table also check that a raw non-ASCII font name is read as it is.
    if (rtf.contains(QStringLiteral("fonttbl")))
        QCOMPARE(doc.begin().charFormat().fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Caf\u00e9")});
}

void TestRtf::brokenInput_data()
{
    // Whatever the damage, reading gives the text shown. Text after an extra closing brace is
    // still read, but "-\n" after a proper end is not.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing closing brace") << QByteArray("{\\rtf1 a{\\b b") << "ab";
    QTest::newRow("extra closing brace then text")
        << QByteArray("{\\rtf1 a}}{\\b b}\\par c}") << "ab\nc";
    QTest::newRow("trailing junk after the end") << QByteArray("{\\rtf1 a}-\n") << "a";
    QTest::newRow("leading noise") << QByteArray("/{\\rtf1 a}") << "a";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("hex cut short") << QByteArray("{\\rtf1 a\\'e") << "a";
    // A bad hex escape is dropped and the letters after it stay text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("bin past the end") << QByteArray("{\\rtf1 a\\bin999999 xyz") << "a";
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("bin without count") << QByteArray("{\\rtf1 a{\\pict\\bin 0102}b}") << "ab";
    QTest::newRow("unicode out of range")
        << QByteArray("{\\rtf1 \\u99999999?a\\u-99999?b}") << "ab";
    QTest::newRow("unicode beyond the BMP")
        << QByteArray("{\\rtf1 \\u127925?}") << QStringLiteral("\U0001F3B5");
    QTest::newRow("huge uc") << QByteArray("{\\rtf1 \\uc2000000000\\u65 abcdefghijklmnopqrstu}")
                             << "Aqrstu";
    QTest::newRow("font table never closed") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;") << "";
    // Negative and too-large colour indexes read as "auto".
    QTest::newRow("colour index out of range") << QByteArray("{\\rtf1\\cf-3 a\\cf99999 b}") << "ab";
    QTest::newRow("code page zero")
        << QByteArray("{\\rtf1\\ansi\\ansicpg0 \\'e9}") << QStringLiteral("\u00e9");
    // NUL and control bytes are dropped, and the space is kept.
    QTest::newRow("nul and control bytes") << raw("{\\rtf1 a\0\x01\x1f b}") << "a b";
    // A lead byte with no trail byte before the end gives no character.
    QTest::newRow("lead byte at the end") << QByteArray("{\\rtf1\\ansicpg932 a\\'83}") << "a";
    QTest::newRow("only an opening") << QByteArray("{\\rtf") << "";
}

void TestRtf::brokenInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    readRtf(rtf, &doc);
    QCOMPARE(doc.toPlainText(), text);
}

// Every prefix of a word processor's document reads, and gives a prefix of the whole text.
void TestRtf::everyTruncation()
{
    QByteArray rtf;
    QString whole;
    {
        QFile file(QFINDTESTDATA("fixtures/word-song.rtf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        rtf = file.readAll();
        QTextDocument doc;
        QVERIFY(readRtf(rtf, &doc));
        whole = doc.toPlainText();
        QVERIFY(whole.contains(QStringLiteral("Amazing grace")));
    }
    // Every cut from five bytes up to the whole file is read, with no check on the return value.
    for (qsizetype n = 5; n < rtf.size(); ++n) {
        QTextDocument doc;
        readRtf(rtf.left(n), &doc);
        const QString text = doc.toPlainText();
        // A cut can fall inside a double-byte or escaped character: compare all but the tail.
        QVERIFY2(whole.startsWith(text.left(text.size() - 1)), qPrintable(QString::number(n)));
    }
}

void TestRtf::deepNesting()
{
    // 100000 nested groups are read, and the bold inside them does not leak into "c". The same
    // depth is also tried never closed.
    const int depth = 100000;
    QByteArray rtf = "{\\rtf1 a";
    rtf += QByteArray(depth, '{') + "\\b b" + QByteArray(depth, '}') + "c}";
    QTextDocument doc;
    readRtf(rtf, &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("abc"));
    QCOMPARE(describeRuns(doc).constLast(),
             QStringLiteral("c|%1|12||auto").arg(doc.defaultFont().family()));

    QTextDocument unclosed;
    readRtf("{\\rtf1 a" + QByteArray(depth, '{') + "b", &unclosed);
    QCOMPARE(unclosed.toPlainText(), QStringLiteral("ab"));
}

// Tab stops past a paragraph's limit are dropped, so many paragraphs with many tab stops each
// stay quick to read.
void TestRtf::manyTabStops()
{
    // No \pard comes between the paragraphs, so each one inherits the tab stops before it and adds
    // one more.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        rtf += "\\tx" + QByteArray::number(i) + "\\par";
    QTextDocument doc;
    readRtf(rtf + '}', &doc);
    // There are 20001 blocks because the last \par leaves an empty block. Only the first 64 stops
    // are kept, at 0 to 63 twips, so the last one is 63/15 units.
    QCOMPARE(doc.blockCount(), 20001);
    QCOMPARE(doc.lastBlock().blockFormat().tabPositions().size(), 64);
    QCOMPARE(doc.lastBlock().blockFormat().tabPositions().constLast().position, 63.0 / 15);
}

void TestRtf::hugeTokens()
{
    QTextDocument doc;
    readRtf("{\\rtf1 a\\" + QByteArray(1 << 20, 'x') + " b\\fs" + QByteArray(100000, '9') +
                " c\\u" + QByteArray(5000, '7') + "?d}",
            &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("abcd"));
}

void TestRtf::randomGarbage()
{
    // The fixed seed makes every run produce the same inputs.
    QRandomGenerator random(20261212);
    // The backslash appears three times, so it is drawn more often. The last two bytes are above
    // 0x7f, which exercises code page decoding.
    const QByteArray alphabet = "{}\\\\\\'abcdefu0123456789-;? \r\n\x83\xe9";
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1";
        for (int i = 0; i < 2000; ++i) {
            // About one token in eight is a whole control word; the rest are single bytes.
            const bool word = random.bounded(8) == 0;
            static const char *words[] = {
                "\\bin", "\\u",   "\\uc", "\\'",  "\\*",   "\\fonttbl", "\\colortbl",  "\\pict",
                "\\ud",  "\\upr", "\\f",  "\\cf", "\\par", "\\cell",    "\\ansicpg932"};
            if (word)
                rtf += words[random.bounded(int(std::size(words)))];
            else
                rtf += alphabet.at(random.bounded(int(alphabet.size())));
        }
        QTextDocument doc;
        readRtf(rtf, &doc);
        QTextDocument back;
        readRtf(writeRtf(&doc), &back);
        // Only the text is compared: reading the written form must give back what the garbage read
        // as.
        QCOMPARE(back.toPlainText(), doc.toPlainText());
    }
}

// Inputs the fuzzer found faults with: each reads, and its written form reads back the same text
// and formatting.
void TestRtf::fuzzFindings()
{
    // Every file in the fixture folder must read and round-trip its text, runs and paragraphs, and
    // a failure names the file.
    const QDir dir(QFINDTESTDATA("fixtures/fuzz"));
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument doc;
        readRtf(file.readAll(), &doc);
        QTextDocument back;
        readRtf(writeRtf(&doc), &back);
        QVERIFY2(back.toPlainText() == doc.toPlainText(), qPrintable(name));
        QVERIFY2(describeRuns(back) == describeRuns(doc), qPrintable(name));
        QVERIFY2(describeParagraphs(back) == describeParagraphs(doc), qPrintable(name));
    }
}

// QTEST_MAIN supplies main, and the moc include is needed because TestRtf is declared in this
// .cpp.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
