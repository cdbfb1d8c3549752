// The camera page's tools: a bus number for a newly connected camera, a shot
// on request, and the event list of each camera opened and closed.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "pages/bindings_form.h"
#include "vcl/checklst.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>

namespace {

// The camera of a button: the number in its parent panel's name "PanelCamera<n>".
int CameraOf(TObject* sender)
{
    const auto* w = qobject_cast<QWidget*>(sender);
    const QWidget* panel = w ? w->parentWidget() : nullptr;
    // A sender that is no widget, or one without a parent, gives 0, the callers' sign for no
    // camera.
    if (!panel)
        return 0;
    int n = 0;
    char rest = 0;
    const std::string name = panel->objectName().toStdString();
    // The %c must stay unfilled: "PanelCamera16" makes one conversion and gives 16, while
    // "PanelCamera16a" makes two and is refused. "PanelCamera0" fails on the range test.
    if (std::sscanf(name.c_str(), "PanelCamera%d%c", &n, &rest) != 1 || n < 1)
        return 0;
    return n;
}

// Sends command, waits, reads the answer (k = 10) and then whatever else
// comes (k = 1, dropped); the device is closed after.
std::string CameraExchange(TGpsConfForm& form, const std::string& command, int waitMs)
{
    // The caller must have opened the device already; it is closed here, so callers must not use
    // it afterwards without opening it again.
    form.SendTextCommand(command);
    char answer[129] = {};
    Clock().SleepMs(waitMs);
    form.ReadAnswer(10, answer, 128);
    const std::string text(answer);
    // A buffer of its own, so the late text cannot mix with the answer that is returned.
    char rest[129] = {};
    form.ReadAnswer(1, rest, 128);
    form.CloseDevice(form.FCurrentDevice);
    return text;
}

} // namespace

// Folds the camera's event list out or in. When no list carries the number, the click does
// nothing.
void TGpsConfForm::Eventexpand1Click(TObject* sender)
{
    const int n = CameraOf(sender);
    if (auto* list = FindControl<TCheckListBox>(QStringLiteral("CheckListBoxCam%1").arg(n)))
        list->SetVisible(!list->Visible());
}

// The wheel over the camera settings and over the driving page moves the
// scroll box's bar by a random step of 0 to 9 positions on top of its own
// scrolling.
void ScrollBox1MouseWheelDown(QObject* sender, bool& handled)
{
    // bounded(10) gives 0 to 9, and setValue holds the result within the bar's range, so the step
    // cannot run past the end.
    if (auto* box = qobject_cast<QAbstractScrollArea*>(sender))
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() + QRandomGenerator::global()->bounded(10));
    // Left false so that the event filter lets the box do its normal scrolling too.
    handled = false;
}

// The mirror of the handler above: the random step is taken off, towards the top.
void ScrollBox1MouseWheelUp(QObject* sender, bool& handled)
{
    if (auto* box = qobject_cast<QAbstractScrollArea*>(sender))
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() - QRandomGenerator::global()->bounded(10));
    handled = false;
}

namespace {

// Hands the wheel turns over a scroll box's viewport to the handlers, the box
// as their sender; what they leave unhandled the box scrolls as usual.
class TWheelHook : public QObject {
public:
    // The box is the hook's parent and deletes it, so FBox cannot outlive its target. The filter
    // sits on the viewport because a scroll area receives its wheel events there.
    explicit TWheelHook(QAbstractScrollArea* box) : QObject(box), FBox(box) { box->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        // Qt reports a turn towards the user as negative, which means down. A purely sideways turn
        // has y = 0 and calls neither handler.
        const int turn = static_cast<QWheelEvent*>(e)->angleDelta().y();
        bool handled = false;
        if (turn < 0)
            ScrollBox1MouseWheelDown(FBox, handled);
        else if (turn > 0)
            ScrollBox1MouseWheelUp(FBox, handled);
        // Passing on the handlers' false lets the event travel on to the viewport; true would
        // swallow it.
        return handled;
    }

private:
    QAbstractScrollArea* FBox;
};

} // namespace

// To be called once per form: a second call would add a second hook and so a second random step
// per turn. A box that is not found is passed over.
void BindScrollBoxWheels(TGpsConfForm& form)
{
    for (const char* name : {"ScrollBox1", "ScrollBox2"})
        if (auto* box = form.FindControl<TScrollBox>(QLatin1String(name)))
            new TWheelHook(box);
}

// Gives the one connected camera the number of the panel whose button was clicked. The question
// comes before the terminal is opened, so a refusal leaves nothing to close.
void TGpsConfForm::Setupcamera16Click(TObject* sender)
{
    const int n = CameraOf(sender);
    if (n == 0)
        return;
    const QString question =
        TranslateText(QStringLiteral("Подключите к шине RS485 одну, и только одну камеру и нажмите \"ОК\".\r\nЭтой "
                                     "камере будет присвоен номер ")) +
        QString::number(n) + TranslateText(QStringLiteral("."));
    if (Dialogs()->MessageBox(question, QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    const std::string command = Format("CAMERASET=%d;$", n);
    // The exchange closes the device on its way out, hence no CloseDevice in this handler.
    const std::string answer = CameraExchange(*this, command, 1000);
    // The terminal is expected to echo the command. Without its last two characters,
    // "CAMERASET=3;$" becomes "CAMERASET=3", and the answer must begin with that; any other answer
    // is logged as an error.
    if (answer.starts_with(command.substr(0, command.size() - 2)))
        LogBilingual("Камера успешно настроена", "The camera is configured");
    else
        LogBilingual("Ошибка конфигурации камеры: %s", "Camera configuration error: %s", FromAnsi(answer));
}

// Asks the camera of the clicked panel for a shot. Success here means that the command was
// accepted, not that a picture exists yet.
void TGpsConfForm::Makeshot1Click(TObject* sender)
{
    const int n = CameraOf(sender);
    if (n == 0)
        return;
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    const std::string command = Format("PHOTOMAKE=%d,2;", n);
    LogText(1, "> %s", command);
    const std::string answer = CameraExchange(*this, command, 500);
    // The cut takes off "2;", so for camera 3 the answer must begin with "PHOTOMAKE=3,"; what
    // follows the comma is not compared.
    if (answer.starts_with(command.substr(0, command.size() - 2)))
        LogBilingual("Команда на снимок ушла, смотрите появление снимка на карте памяти",
                     "Command to create a snapshot is sent to the device. See the appearance of the image on the "
                     "memory card.");
    else
        LogBilingual("Ошибка снимка: %s", "Photo make error: %s", FromAnsi(answer));
}

// Makes the three rows of one camera: 3 gives "Eventexpand3", "Setupcamera3" and "Makeshot3". All
// cameras share the same three handlers, which learn the number from the parent panel's name and
// not from the button's. The last row has no comma, so each use must supply it.
#define ZD_CAMERA_ROWS(n)                                                                                              \
    {"Eventexpand" #n, TEventKind::Click, &TGpsConfForm::Eventexpand1Click},                                           \
        {"Setupcamera" #n, TEventKind::Click, &TGpsConfForm::Setupcamera16Click},                                      \
        {"Makeshot" #n, TEventKind::Click, &TGpsConfForm::Makeshot1Click}

// Ties control names to handlers. Button42 and Button61 share one handler. A further camera needs
// its macro use here and a parent panel named to match.
constexpr TEventBinding FlashCardRows[] = {
    {"Button38", TEventKind::Click, &TGpsConfForm::Button38Click},
    {"Button42", TEventKind::Click, &TGpsConfForm::Button42Click},
    {"Button54", TEventKind::Click, &TGpsConfForm::Button54Click},
    {"Button60", TEventKind::Click, &TGpsConfForm::Button60Click},
    {"Button61", TEventKind::Click, &TGpsConfForm::Button42Click},
    {"Button62", TEventKind::Click, &TGpsConfForm::Button62Click},
    {"Button63", TEventKind::Click, &TGpsConfForm::Button63Click},
    {"SD_CurrenPanel", TEventKind::Click, &TGpsConfForm::SD_CurrenPanelClick},
    {"SD_View", TEventKind::DblClick, &TGpsConfForm::SD_ViewDblClick},
    ZD_CAMERA_ROWS(1), ZD_CAMERA_ROWS(2), ZD_CAMERA_ROWS(3), ZD_CAMERA_ROWS(4),
    ZD_CAMERA_ROWS(5), ZD_CAMERA_ROWS(6), ZD_CAMERA_ROWS(7), ZD_CAMERA_ROWS(8),
    ZD_CAMERA_ROWS(9), ZD_CAMERA_ROWS(10), ZD_CAMERA_ROWS(11), ZD_CAMERA_ROWS(12),
    ZD_CAMERA_ROWS(13), ZD_CAMERA_ROWS(14), ZD_CAMERA_ROWS(15), ZD_CAMERA_ROWS(16),
};
#undef ZD_CAMERA_ROWS
// A const at namespace scope is private to its source file unless declared extern, so the word is
// needed for other sources to link to the table.
extern const TEventTable FlashCardEvents = FlashCardRows;
