// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowFixture.h"

#include <QObject>
#include <QStringList>
#include <memory>

// Fills of the lists while another program holds the library locked: each failure is told with
// the engine's reason, and a set list whose load failed is never saved over its stored list.
class FillFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void failedLoadIsNotSavedOverTheStoredList();
    void failedFillIsTold_data();
    void failedFillIsTold();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};
