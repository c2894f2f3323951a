// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDetailsPanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QLineEdit *detailBox(QWidget *parent, const char *name, const QString &hint)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setPlaceholderText(hint);
    return box;
}

// Digits only, at most count of them.
void digitsOnly(QLineEdit *box, int count)
{
    // The validator needs the whole input to match. With count 4 it allows "" up to "9999" but
    // refuses a fifth digit or any non-digit, so the box can always be emptied.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(count)), box));
}

QString numberText(int number)
{
    // Zero and negatives show as an empty box; values() reads an empty box back as 0 through
    // toInt.
    return number > 0 ? QString::number(number) : QString();
}

} // namespace

SongDetailsPanel::SongDetailsPanel(QWidget *parent) : QWidget(parent)
{
    m_txtAuthors = detailBox(this, "txtAuthors", QStringLiteral("Name (words), Name (music)"));
    m_txtCopyright = detailBox(this, "txtCopyright", {});
    m_txtCcli = detailBox(this, "txtCcli", QStringLiteral("digits"));
    // Twelve digits for the CCLI number, three for the tempo and four for the year.
    digitsOnly(m_txtCcli, 12);
    m_txtSongbooks = detailBox(this, "txtSongbooks", QStringLiteral("Songbook #245; Other #12"));
    m_txtTempo = detailBox(this, "txtTempo", QStringLiteral("20 to 400"));
    digitsOnly(m_txtTempo, 3);
    m_txtTime = detailBox(this, "txtTime", QStringLiteral("4/4"));
    m_txtYear = detailBox(this, "txtYear", {});
    digitsOnly(m_txtYear, 4);

    auto *numbers = new QHBoxLayout;
    const auto add = [this, numbers](const QString &caption, QLineEdit *box) {
        auto *label = new QLabel(caption, this);
        // The buddy lets the mnemonic in "Te&mpo" move focus to the tempo box.
        label->setBuddy(box);
        numbers->addWidget(label);
        numbers->addWidget(box);
    };
    add(QStringLiteral("CCLI number"), m_txtCcli);
    add(QStringLiteral("Te&mpo (BPM)"), m_txtTempo);
    add(QStringLiteral("Time"), m_txtTime);
    add(QStringLiteral("Year"), m_txtYear);

    // Focus given to the panel goes to the authors box.
    setFocusProxy(m_txtAuthors);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Authors"), m_txtAuthors);
    form->addRow(QStringLiteral("Copyright"), m_txtCopyright);
    form->addRow(QStringLiteral("Songbooks"), m_txtSongbooks);
    // The numbers row is added without a label and spans the form.
    form->addRow(numbers);
}

void SongDetailsPanel::setValues(const SongDetailValues &values)
{
    // Lists become text through authorsText and songbooksText; values() parses them back with
    // authorsOf and songbooksOf.
    m_txtAuthors->setText(authorsText(values.authors));
    m_txtCopyright->setText(values.copyright);
    m_txtCcli->setText(values.ccliNumber);
    m_txtSongbooks->setText(songbooksText(values.songbooks));
    m_txtTempo->setText(numberText(values.tempo));
    m_txtTime->setText(values.timeSignature);
    m_txtYear->setText(numberText(values.year));
}

SongDetailValues SongDetailsPanel::values() const
{
    SongDetailValues values;
    values.authors = authorsOf(m_txtAuthors->text());
    values.copyright = m_txtCopyright->text().trimmed();
    values.ccliNumber = m_txtCcli->text().trimmed();
    values.songbooks = songbooksOf(m_txtSongbooks->text());
    // toInt gives 0 for an empty box, and the validators allow digits only.
    values.tempo = m_txtTempo->text().toInt();
    values.timeSignature = m_txtTime->text().trimmed();
    values.year = m_txtYear->text().toInt();
    return values;
}

// Returns the first problem with *where set to its box, tempo before time. An empty string means
// no problem and leaves *where untouched.
QString SongDetailsPanel::check(QLineEdit **where) const
{
    const int tempo = m_txtTempo->text().toInt();
    // An empty tempo passes; only a typed value outside MinTempo to MaxTempo is refused.
    if (!m_txtTempo->text().isEmpty() && (tempo < MinTempo || tempo > MaxTempo)) {
        *where = m_txtTempo;
        return QStringLiteral("The tempo must be from %1 to %2 beats a minute.")
            .arg(MinTempo)
            .arg(MaxTempo);
    }
    // One or two digits on each side of one slash, so "12/8" passes but "4/4/4" and "3-4" fail;
    // static, so it is compiled once.
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}/\\d{1,2}$"));
    if (!m_txtTime->text().trimmed().isEmpty() &&
        !time.match(m_txtTime->text().trimmed()).hasMatch()) {
        *where = m_txtTime;
        return QStringLiteral("The time is written as beats over the note that counts them, "
                              "such as 4/4 or 6/8.");
    }
    return {};
}
