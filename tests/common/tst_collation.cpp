// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collation.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

// The short path for ASCII titles must give exactly the collator's own order.
class TestCollation : public QObject
{
    Q_OBJECT
private slots:
    void sameOrderAsTheCollator_data();
    void sameOrderAsTheCollator();
};

// The titles row mixes upper and lower case forms of the same words, leading digits, apostrophes,
// hyphens, brackets, a tilde and an empty string. This tests both case order and punctuation
// against the collator.
void TestCollation::sameOrderAsTheCollator_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("titles") << QStringList{"ZION",
                                           "amazing grace",
                                           "Amazing Grace",
                                           "AMAZING LOVE",
                                           "A MIGHTY",
                                           "10,000 REASONS",
                                           "1 SONG",
                                           "O GOD",
                                           "O'ER THE HILLS",
                                           "O-HAPPY DAY",
                                           "(IT'S) ALRIGHT",
                                           "~END",
                                           "a",
                                           "A",
                                           ""};
    // This row puts a non-ASCII capital among ASCII texts. The expected order still comes from the
    // collator alone, so whatever sortByCollation does with such a text must agree with it.
    QTest::newRow("accents take the collator's own path")
        << QStringList{"\u00c9GLISE", "EGLISE", "EAGLE", "FAITH", "eglise"};
    // Every printable ASCII character, alone and after a letter.
    QStringList every;
    for (char16_t c = 0x20; c <= 0x7e; ++c) {
        // Each character c adds two texts: c alone and "B", c, "x". For 0x41 these are "A" and
        // "BAx", so the 95 characters from 0x20 to 0x7e give 190 texts.
        every << QString(QChar(c)) << QStringLiteral("B") + QChar(c) + QStringLiteral("x");
    }
    QTest::newRow("every printable character") << every;
    QStringList random;
    auto *generator = QRandomGenerator::global();
    for (int i = 0; i < 300; ++i) {
        QString text;
        // bounded excludes its upper bound, so each text has 1 to 7 characters, each from 0x20 to
        // 0x7e.
        for (int n = generator->bounded(1, 8); n > 0; --n)
            text += QChar(char16_t(generator->bounded(0x20, 0x7f)));
        random << text;
    }
    QTest::newRow("random printable texts") << random;
}

void TestCollation::sameOrderAsTheCollator()
{
    QFETCH(QStringList, texts);
    const QCollator collator = userCollator();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QList<int> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        // Sorting indices with stable_sort keeps texts the collator calls equal in their input
        // order. That fixes one expected order, which sortByCollation must also produce.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int c = collator.compare(texts.at(a), texts.at(b));
            // In descending order the comparison's sign is flipped rather than the result
            // reversed, so equal texts keep input order in both directions.
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        QList<int> sorted(texts.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        // sortByCollation reorders the index list itself, reading each index's text through the
        // key function, which returns a reference into texts.
        sortByCollation(
            sorted, [&](int i) -> const QString & { return texts.at(i); }, order);
        // Comparing texts rather than indices lets identical strings, which the random row can
        // hold, trade places without a failure.
        QStringList got, want;
        for (int i : sorted)
            got << texts.at(i);
        for (int i : expected)
            want << texts.at(i);
        QCOMPARE(got, want);
    }
}

QTEST_MAIN(TestCollation)
#include "tst_collation.moc"
