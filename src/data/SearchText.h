// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "RtfPlainText.h"

// The text rules of the song search, shared by the full-text index and the plain scan of a
// database without it, so that both find the same songs.

// The plain text of a song's stored words: the left pane, a line break, the right pane.
QString songPlainWords(const QString &words);

// A song's plain text as the search reads it: its words, and apart from them its chord lines and
// the lines written wholly in the chord colour (section labels, repeat marks), each as its line
// number in the whole text, a tab and the line, so that the whole can be put together again.
struct SearchWords
{
    QString words;
    QString chords;
};
SearchWords songSearchWords(const QString &words);
// The whole plain text again: words with the chord lines back in their places.
QString withChordLines(const QString &words, const QString &chords);

struct SearchToken
{
    QString text; // lower case, without diacritics
    qsizetype begin = 0;
    qsizetype end = 0; // positions in the text it was read from
};

// The words of text as the index's tokenizer (unicode61, remove_diacritics 2) reads them: runs of
// letters, digits and private-use characters, folded to lower case, with diacritics removed.
QList<SearchToken> searchTokens(const QString &text);

// What the user typed, as terms that each must be found: a bare word, or a phrase in double
// quotes (an unbalanced quote runs to the end). A term is its tokens in order; the last one
// matches as the start of a word, the others as whole words. Terms without tokens are dropped,
// control characters removed and the text bounded, so any input gives a query or none.
using SearchTerms = QList<QStringList>;
SearchTerms parseSearchText(const QString &text);
// The FTS5 expression of the terms: each a quoted string with a prefix star.
QString ftsExpression(const SearchTerms &terms);
// True when the term's tokens stand in a row in tokens; startsWithTerm: from the first token on.
bool containsTerm(const QList<SearchToken> &tokens, const QStringList &term);
bool startsWithTerm(const QList<SearchToken> &tokens, const QStringList &term);
// Every token of the terms in the order typed, as one term: what the user typed read as a phrase.
QStringList typedPhrase(const SearchTerms &terms);
// A short piece of the plain text around the first place where a term is found; "" when none.
QString foundSnippet(const QString &plain, const SearchTerms &terms);
