#include "server/serverwindow_form.h"

#include <QToolButton>

TLoadFromServerWindow::TLoadFromServerWindow(QWidget* parent) : TLoadFromServer(parent)
{
    setupUi(this);
    // Each ribbon button shows its action: the caption sets rename the action
    // and the button follows.
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        addAction(action);
        if (auto* button = findChild<QToolButton*>(objectName() + action->objectName() + QStringLiteral("Button")))
            button->setDefaultAction(action);
    }
    // Columns: serial, status, command in the program, value in the device.
    const int widths[] = {130, 130, 300, 300};
    for (int c = 0; c < CommandsGrid->ColCount(); ++c)
        CommandsGrid->SetColWidths(c, widths[c]);
    BindControls();
}
