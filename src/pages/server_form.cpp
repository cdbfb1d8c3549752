// Server settings page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

#include <QMouseEvent>

// Five text fields share PINChange, while port goes straight to Edit1Change, which copies the
// detailed pages into the simple view.
constexpr TEventBinding ServerRows[] = {
    {"ChangeDefaultPassword2", TEventKind::Click,  &TGpsConfForm::ChangeDefaultPassword2Click},
    {"ip",                     TEventKind::Change, &TGpsConfForm::PINChange},
    {"Edit6",                  TEventKind::Change, &TGpsConfForm::PINChange},
    {"DOMAIN",                 TEventKind::Change, &TGpsConfForm::PINChange},
    {"RESIP",                  TEventKind::Change, &TGpsConfForm::PINChange},
    {"RESDOMAIN",              TEventKind::Change, &TGpsConfForm::PINChange},
    {"port",                   TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"RESSERV",                TEventKind::Click,  &TGpsConfForm::RESSERVClick},
};
extern const TEventTable ServerEvents = ServerRows;

namespace {

// A click of the left button into the device password runs the simple view's
// mirror, the edit its sender.
class TPasswordClickHook : public QObject {
public:
    // The edit becomes the parent, so it deletes the hook and FEdit cannot outlive its target.
    TPasswordClickHook(TGpsConfForm& form, QWidget* edit) : QObject(edit), FForm(form), FEdit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only after this type check is the cast to QMouseEvent valid.
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // The position is relative to the edit, so a press dragged outside before the release
            // does not count.
            if (m->button() == Qt::LeftButton && FEdit->rect().contains(m->position().toPoint()))
                FForm.Edit1Change(FEdit);
        }
        // False lets the edit handle the event as usual.
        return false;
    }

private:
    TGpsConfForm& FForm;
    QWidget* FEdit;
};

} // namespace

void BindDevicePasswordClick(TGpsConfForm& form)
{
    // With no Edit6 on the form, no hook is made.
    if (auto* edit = form.FindControl<QWidget>(QStringLiteral("Edit6")))
        new TPasswordClickHook(form, edit);
}
