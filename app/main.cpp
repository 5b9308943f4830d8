#include "moCommon.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    moCommon *common = moCommon::instance();
    common->buildVersionStrings();
    common->writeLog(QStringLiteral("Start ") + common->displayVersion());
    common->writeLog(QStringLiteral("versioninfo  ") + common->versionInfo());
    return 0;
}
