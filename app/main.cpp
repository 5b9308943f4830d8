#include "SelvarinApplication.h"

// The start itself runs inside the event loop, driven by the splash window.
int main(int argc, char *argv[])
{
    SelvarinApplication app(argc, argv);
    app.prepareStart(argc, argv);
    return app.exec();
}
