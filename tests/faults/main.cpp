// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFaults.h"
#include "FillFaults.h"
#include "FirstStartFaults.h"
#include "LockHolder.h"

#include <QApplication>
#include <QTest>

// Faults made real: each test class runs in turn; a second process is this program started again
// with "--child ROLE ...", and each role's file answers its own (-1 for another's).
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2 && arguments.at(1) == QLatin1String("--child")) {
        const QStringList role = arguments.mid(2);
        for (const auto &child : {runFirstStartChild, runLockHolderChild, runImportChild}) {
            const int status = child(role);
            if (status != -1)
                return status;
        }
        return 125;
    }
    int failures = 0;
    {
        FirstStartFaults firstStart;
        failures += QTest::qExec(&firstStart, argc, argv);
    }
    {
        FillFaults fill;
        failures += QTest::qExec(&fill, argc, argv);
    }
    {
        DataFaults data;
        failures += QTest::qExec(&data, argc, argv);
    }
    return failures;
}
