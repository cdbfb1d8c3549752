// The guard of a write after a read that did not come to its end. Such a read
// reset every field first, so the settings it did not reach hold defaults; a
// write sends them and the terminal's own values are lost. While the last
// read did not end, the write asks first. A loaded configuration or the
// user's own edits make the fields the user's choice again.
#include "transfer/writeguard_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/dialogs.h"
#include "vcl/stdctrls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The guard's state, a child of the window. While the guard holds it sees the
// user's keys and clicks anywhere in the application: a key typed into a
// field of a settings page, or a click that ticks a box or chooses a list
// item there, counts as an edit.
class TWriteGuard : public QObject {
public:
    explicit TWriteGuard(TGpsConfForm& form) : QObject(&form), F(form) { setObjectName(QStringLiteral("WriteGuard")); }

    static TWriteGuard* Of(const TGpsConfForm& form)
    {
        return dynamic_cast<TWriteGuard*>(
            form.findChild<QObject*>(QStringLiteral("WriteGuard"), Qt::FindDirectChildrenOnly));
    }
    static TWriteGuard& Made(TGpsConfForm& form)
    {
        TWriteGuard* guard = Of(form);
        return guard ? *guard : *new TWriteGuard(form);
    }

    bool Unfinished() const { return FUnfinished; }
    void SetUnfinished(bool on)
    {
        if (on == FUnfinished)
            return;
        FUnfinished = on;
        // Removing the filter inside its own call is safe: Qt skips it from then on.
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FUnfinished && IsEdit(watched, event))
            SetUnfinished(false);
        return false;
    }

private:
    bool IsEdit(QObject* watched, QEvent* event) const
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !F.PageControl1 || !F.PageControl1->isAncestorOf(widget))
            return false;
        if (type == QEvent::KeyPress) {
            // A shortcut is no edit: Ctrl+Enter typed in a field is the write itself.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            const bool changes = !shortcut && ((!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                                               key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete);
            return changes && Editable(widget);
        }
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (qobject_cast<QComboBox*>(w) || w->inherits("QCheckBox") || w->inherits("QRadioButton"))
                return true;
        return false;
    }

    static bool Editable(QWidget* widget)
    {
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                return !line->isReadOnly();
            if (auto* text = qobject_cast<QPlainTextEdit*>(w))
                return !text->isReadOnly();
            if (auto* text = qobject_cast<QTextEdit*>(w))
                return !text->isReadOnly();
            if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
                return true;
        }
        return false;
    }

    TGpsConfForm& F;
    bool FUnfinished = false;
};

} // namespace

void NoteReadEnd(TGpsConfForm& form, TReadEnd end)
{
    if (end != TReadEnd::Skipped)
        TWriteGuard::Made(form).SetUnfinished(end == TReadEnd::NotEnded);
}

void NoteFieldsTaken(TGpsConfForm& form)
{
    if (TWriteGuard* guard = TWriteGuard::Of(form))
        guard->SetUnfinished(false);
}

bool UnfinishedRead(const TGpsConfForm& form)
{
    const TWriteGuard* guard = TWriteGuard::Of(form);
    return guard && guard->Unfinished();
}

bool ConfirmWriteAfterUnfinishedRead(TGpsConfForm& form)
{
    if (!UnfinishedRead(form))
        return true;
    const bool russian = form.FLanguage.load() == 0;
    const QString question =
        russian ? QString::fromUtf8("Последнее считывание этого прибора не завершено: несчитанные настройки имеют "
                                    "значения по умолчанию. Всё равно записать?")
                : QStringLiteral("The last read of this terminal did not finish: the settings not read hold defaults. "
                                 "Write anyway?");
    if (Dialogs()->MessageBox(question, QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
        IDYES)
        return true;
    form.LogBilingual("Запись отменена: считывание прибора не завершено",
                      "Write cancelled: the read of the terminal did not finish");
    return false;
}
