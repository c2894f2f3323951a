#include "FillFaults.h"

#include <QApplication>
#include <QTest>

// One program for every fault test. Started again with "--child ROLE ..." it plays the second
// process a test needs; each topic's child function returns -1 for a role that is not its own.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        const QStringList args = app.arguments().mid(2);
        return runFillChild(args);
    }
    int failures = 0;
    FillFaults fill;
    failures += QTest::qExec(&fill, argc, argv);
    return failures;
}
