#include "core/gpsconfform.h"

TGpsConfForm::TGpsConfForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("ZD.Paramix 3.4");
}

TGpsConfForm::~TGpsConfForm() = default;
