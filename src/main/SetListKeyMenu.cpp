// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetListKeyMenu.h"

#include "KeyTable.h"
#include "SetListBuilder.h"

SetListKeyMenu::SetListKeyMenu(SetListBuilder *builder, std::function<void()> changed,
                               QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("mnSetListContext"));
    // entry adds a named action to menu whose trigger runs step and then changed, so the change is
    // reported only after the builder has been altered. The object name lets each action be found
    // by name.
    const auto entry = [this, changed](QMenu *menu, const char *name, const QString &caption,
                                       std::function<void()> step) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [step, changed] {
            step();
            changed();
        });
        return action;
    };
    // The keys shown beside the captions are handled by the set list itself.
    entry(this, "mnSetListKeyUp", QStringLiteral("Key Up a Semitone\t+"),
          [builder] { builder->stepSelectedKeys(1); });
    entry(this, "mnSetListKeyDown", QStringLiteral("Key Down a Semitone\t-"),
          [builder] { builder->stepSelectedKeys(-1); });
    entry(this, "mnSetListLastKey", QStringLiteral("Key Last Sung In\tL"),
          [builder] { builder->takeOfferedKeys(); });
    entry(this, "mnSetListOwnKey", QStringLiteral("Song's Own Key and Capo"),
          [builder] { builder->resetSelectedKeys(); });

    QMenu *keys = addMenu(QStringLiteral("Key"));
    keys->setObjectName(QStringLiteral("mnSetListKey"));
    // The first key name is skipped, as it is in the key column's own drop-down.
    for (const QString &key : KeyNames().mid(1)) {
        QAction *action = keys->addAction(key);
        // Each action captures its own key by value and sets it on every selected row. changed
        // runs once after the loop, even when no row is selected.
        connect(action, &QAction::triggered, this, [builder, changed, key] {
            for (const int row : builder->selectedRows())
                builder->setKey(row, key);
            changed();
        });
    }
    QMenu *capos = addMenu(QStringLiteral("Capo"));
    capos->setObjectName(QStringLiteral("mnSetListCapo"));
    // Thirteen entries: -1 is the song's own capo, 0 no capo and 1 to 11 the frets.
    // setListDraftFromText accepts the same range.
    for (int capo = -1; capo <= 11; ++capo) {
        const QString caption = capo < 0    ? QStringLiteral("Song's Own Capo")
                                : capo == 0 ? QStringLiteral("No Capo")
                                            : QString::number(capo);
        QAction *action = capos->addAction(caption);
        connect(action, &QAction::triggered, this, [builder, changed, capo] {
            // The capo is set row by row on the selection, as the key is above, and changed
            // follows once.
            for (const int row : builder->selectedRows())
                builder->setCapo(row, capo);
            changed();
        });
    }
}
