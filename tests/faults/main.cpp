// The faults made real: damaged files, full file systems, other programs holding locks. A second
// process is this program started again with "--child ROLE ...".
#include "DataFaults.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        const QStringList args = app.arguments().mid(2);
        for (const auto &runChild : {runDataFaultsChild}) {
            const int result = runChild(args);
            if (result >= 0)
                return result;
        }
        qWarning("No child role %s", qPrintable(args.value(0)));
        return 2;
    }
    int failures = 0;
    DataFaults dataFaults;
    failures += QTest::qExec(&dataFaults, argc, argv);
    return failures;
}
