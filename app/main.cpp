#include "DlgEditReservation.h"
#include "SelvarinApplication.h"
#include "buildstamp.h"
#include "clPrint.h"
#include "moCommon.h"

// The start itself runs inside the event loop, driven by the splash window.
int main(int argc, char *argv[])
{
    SelvarinApplication app(argc, argv);
    moCommon::instance()->setBuildStamp(QStringLiteral(SELVARIN_BUILD_DATE),
                                        QStringLiteral(SELVARIN_BUILD_TIME));
    DlgEditReservation::installEditorServices();
    clPrint::installForUpdatePass();
    app.prepareStart(argc, argv);
    return app.exec();
}
