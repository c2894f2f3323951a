#include "frmPerform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!frmPerform::openWindow())
        return 0;
    return app.exec();
}
