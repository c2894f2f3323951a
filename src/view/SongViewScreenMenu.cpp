// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewScreenMenu.h"

#include "ProgramSettings.h"
#include "Settings.h"
#include "SongViewScreen.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QScreen>

SongViewScreenMenu::SongViewScreenMenu(QWidget *parent)
    : QMenu(parent), m_choices(new QActionGroup(this))
{
    setObjectName(QStringLiteral("mnSongViewScreens"));
    // Screens come and go: the list is made afresh each time it opens.
    connect(this, &QMenu::aboutToShow, this, &SongViewScreenMenu::fill);
    // A screen that is gone stays chosen until another is: it may be plugged in again.
    connect(this, &QMenu::triggered, this, [](QAction *chosen) {
        writeSetting(SettingKey::SongViewScreen, chosen->data().toString());
    });
}

void SongViewScreenMenu::fill()
{
    clear();
    const QString stored = readSetting(SettingKey::SongViewScreen);
    const auto add = [this, &stored](const QString &text, const QString &name) {
        QAction *choice = addAction(text);
        choice->setData(name);
        choice->setCheckable(true);
        choice->setChecked(name == stored);
        m_choices->addAction(choice);
    };
    add(QStringLiteral("Same as Main Window"), {});
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        add(screenChoiceText(screen), screen->name());
}
