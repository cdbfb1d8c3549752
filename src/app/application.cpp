#include "app/application.h"

#include "core/gpsconfform.h"

#include <QApplication>

int RunApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZD.Paramix 3.4");
    TGpsConfForm form;
    form.show();
    return app.exec();
}
