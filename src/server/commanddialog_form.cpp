#include "server/commanddialog_form.h"

TSendCommandDialog::TSendCommandDialog(QWidget* parent) : TSendCommandForm(parent)
{
    setupUi(this);
    // A dialog border, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
}
