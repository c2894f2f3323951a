// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainCompare.h"
#include "Rtf.h"
#include "RtfParagraphs.h"
#include "RtfRuns.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

// Real documents from many writers (the shared RTF corpus, outside the project): each must read,
// give the words other readers give, and survive being written and read again.

namespace {

QString corpusFolder()
{
    // The corpus sits one folder above the source tree that MELVANE_SOURCE_DIR names, in
    // shared/rtf-corpus/files.
    return qEnvironmentVariable("MELVANE_SOURCE_DIR") +
           QStringLiteral("/../shared/rtf-corpus/files");
}

// Gives an empty string when the file cannot be opened, so a missing reader output counts the same
// as a reader that gave up.
QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Files whose text cannot agree with the other readers', and why.
const QHash<QString, const char *> &knownDifferences()
{
    // Built once on first call; value() on a name not listed gives a null pointer, which
    // matchesOtherReaders treats as "no known difference".
    static const QHash<QString, const char *> known = {
        {QStringLiteral("pandoc__list_complex.rtf"),
         "Word's \"o\" bullets in \\listtext are read as text; the others draw list labels"},
        {QStringLiteral("pandoc__formatting.rtf"),
         "hidden text (\\v) is left out; the others show it as ordinary text"},
        {QStringLiteral("pandoc__table_nested_malformed_itap.rtf"),
         "LibreOffice gives nothing and the others run cells together; the cells stay apart"},
        {QStringLiteral("rtfde__multiple-encodings.rtf"),
         "the only other text drops the \"=AD\", \"=96\" and \".\" written in the file"},
        {QStringLiteral("rtfde__surrogate_pairs.rtf"),
         "a '?' between the halves of a surrogate pair: two replacement characters and the '?'"},
        {QStringLiteral("rtfpipe__RtfParserTest_fail_0.rtf"),
         "a stray byte before {\\rtf1: the RTF is read, the others show the raw file"},
    };
    return known;
}

} // namespace

// initTestCase sets the corpus folder, and both data functions then list every .rtf file in it,
// one row per file.
class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesOtherReaders_data();
    void matchesOtherReaders();
    void roundTrip_data();
    void roundTrip();

private:
    void addFiles();
    QDir m_dir;
};

void TestRtfCorpus::initTestCase()
{
    m_dir = QDir(corpusFolder());
    // A build server must not pass by skipping: there the corpus belongs beside the project.
    if (!m_dir.exists() && qEnvironmentVariableIsSet("CI"))
        QFAIL(qPrintable(QStringLiteral("The shared RTF corpus is missing: ") + m_dir.path()));
    if (!m_dir.exists())
        QSKIP("The shared RTF corpus is not beside the project");
    // Pins the corpus size, so an added or lost file fails the whole run here before any row is
    // tried.
    QCOMPARE(m_dir.entryList({QStringLiteral("*.rtf")}, QDir::Files).size(), 116);
}

void TestRtfCorpus::addFiles()
{
    QTest::addColumn<QString>("name");
    // Sorting by name keeps the row order the same on every machine.
    const QStringList names = m_dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestRtfCorpus::matchesOtherReaders_data()
{
    addFiles();
}

// The words must be LibreOffice's, or those two other readers agree on, or else come close to one
// reader's by the corpus's word ratio.
void TestRtfCorpus::matchesOtherReaders()
{
    QFETCH(QString, name);
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    readRtf(file.readAll(), &doc);
    const QString mine = PlainCompare::normalise(doc.toPlainText(), true);

    // An empty text means that reader gave up on the file.
    QHash<QString, QString> oracles;
    for (const char *reader : {"lo", "pandoc", "unrtf"}) {
        // Each reader's text sits beside the document, e.g. "a.rtf.lo.txt".
        const QString path = m_dir.filePath(name + QLatin1Char('.') + QLatin1String(reader) +
                                            QStringLiteral(".txt"));
        const QString text = PlainCompare::normalise(readUtf8(path), true);
        if (!text.isEmpty())
            oracles.insert(QLatin1String(reader), text);
    }
    // Nothing to compare when no reader gave text, and an exact match with LibreOffice passes at
    // once.
    if (oracles.isEmpty() || mine == oracles.value(QStringLiteral("lo")))
        return;

    // With Abort, the first failing check below is logged as expected and ends the row.
    if (const char *why = knownDifferences().value(name))
        QEXPECT_FAIL("", why, Abort);

    const QStringList readers = oracles.keys();
    // Visits each unordered pair once (x < y). If, say, pandoc and unrtf agree, the text must
    // equal theirs, and a failure there ends the row.
    for (const QString &x : readers) {
        for (const QString &y : readers) {
            if (x < y && oracles.value(x) == oracles.value(y))
                QCOMPARE(mine, oracles.value(x));
        }
    }
    // Starting at 0 and comparing with >= makes sure nearest is set even when every ratio is 0.
    double best = 0;
    QString nearest;
    for (const QString &reader : readers) {
        const double r = PlainCompare::ratio(mine, oracles.value(reader));
        if (r >= best) {
            best = r;
            nearest = oracles.value(reader);
        }
    }
    // Both texts are cut to 600 characters so that a failure message stays readable.
    QVERIFY2(best >= 0.9, qPrintable(QStringLiteral("ratio %1\nmine:   %2\nother:  %3")
                                         .arg(best)
                                         .arg(mine.left(600), nearest.left(600))));
}

void TestRtfCorpus::roundTrip_data()
{
    addFiles();
}

void TestRtfCorpus::roundTrip()
{
    QFETCH(QString, name);
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    readRtf(file.readAll(), &doc);
    const QByteArray written = writeRtf(&doc);
    // Every written byte must be below 0x80, so the written RTF is plain ASCII.
    QVERIFY(std::all_of(written.cbegin(), written.cend(), [](char c) { return uchar(c) < 0x80; }));
    QTextDocument back;
    // The first read's result is not checked, but reading the written RTF must succeed.
    QVERIFY(readRtf(written, &back));
    // Compares the reread document with the first read, not with the corpus file, so only what
    // writing and reading again change can fail here.
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(describeRuns(back), describeRuns(doc));
    QCOMPARE(describeParagraphs(back), describeParagraphs(doc));
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
