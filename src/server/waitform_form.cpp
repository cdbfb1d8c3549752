// The wait box and the request thread: every request to the configuration
// server runs on a thread of its own while the box is shown modally.
#include "core/frame/gpsconfform.h"
#include "server/serverwindows_form.h"
#include "vcl/dialogs.h"

#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int mrOk = 1;
constexpr int mrCancel = 2;
// A server that keeps answering 401 with a token would keep a modal box open.
constexpr int MaxNegotiateLegs = 5;

TGpsConfForm* LogForm()
{
    return LoadFromServer ? LoadFromServer->MainForm() : nullptr;
}

QString Translate(const QString& text)
{
    TGpsConfForm* form = LogForm();
    return form ? form->TranslateText(text) : text;
}

// A 401 whose Negotiate challenge carries a token asks for the next leg: the
// challenge less its first letter is at least 30 characters long. A challenge
// of another scheme on the same header line plays no part.
bool AsksNextLeg(const TRestAnswer& answer)
{
    const std::optional<QString> token = ChallengeOf(answer, QLatin1String("negotiate"));
    // The prefix with its blank is 10 characters, so a token of 21 gives 10 + 21 - 1 = 30 and
    // passes, while one of 20 gives 29 and ends the login.
    return token && QStringLiteral("negotiate %1").arg(*token).trimmed().size() - 1 >= 30;
}

// Sends one request, with the login legs it takes, away from the window's thread. The caller keeps
// request and box alive until the thread has ended and reads the public results only after that,
// since nothing locks them.
class TServerRequest : public QThread {
public:
    TServerRequest(TRestRequest& request, TWaitForm& box) : FRequest(request), FBox(box) {}

    int FStatusCode = 200;
    QString FStatusText;
    int FSent = 0;

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread; a QNetworkAccessManager may be
        // used only from the thread it lives in.
        QNetworkAccessManager manager;
        // Each leg overwrites FRequest.Basic, so the caller's choice is kept here and put back
        // after the loop.
        const bool basic = FRequest.Basic;
        TRestAnswer previous;
        bool hasPrevious = false;
        for (;;) {
            FStatusCode = 200;
            bool done = false;
            // The first leg gets null, later legs the 401 answer before them. A true result
            // switches Basic off for this leg.
            if (FRequest.Authenticate)
                done = FRequest.Authenticate(hasPrevious ? &previous : nullptr, FRequest);
            FRequest.Basic = basic && !done;
            ++FSent;
            QString error;
            const bool answered = ExecuteRest(manager, FRequest, &error);
            const TRestAnswer& answer = FRequest.Answer;
            if (answered && answer.Status >= 500)
                error = QStringLiteral("%1 %2").arg(answer.Status).arg(answer.StatusText);
            // No answer and a status of 500 or more end alike: code -1 with the error text, and an
            // event of level 1, which also opens a message box.
            if (!answered || answer.Status >= 500) {
                FStatusCode = -1;
                FStatusText = error;
                OnUiThread([error] { LogServerEvent(1, error); });
                break;
            }
            // FStatusCode still holds the 200 set at the top of the loop, so a 204, for example,
            // is also reported as 200.
            if (answer.Status < 300)
                break;
            // FSent already counts this leg, so the fifth 401 is final even when it carries a
            // token.
            const bool again = answer.Status == 401 && FSent < MaxNegotiateLegs && AsksNextLeg(answer);
            HTTPProtocolError(!again);
            if (!again)
                break;
            // answer refers to FRequest.Answer, which the next leg reuses; the copy keeps the
            // challenge for Authenticate.
            previous = answer;
            hasPrevious = true;
        }
        FRequest.Basic = basic;
    }

private:
    template <class F>
    void OnUiThread(F&& f)
    {
        // Blocks this thread until the box's thread has run f. That thread must therefore be
        // running an event loop, as RunRequest does, and calling this from it would deadlock.
        QMetaObject::invokeMethod(&FBox, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }

    // An answer of 300 to 499: logged; the box for "Unauthorized" only when it
    // is the final answer, not a leg of a Negotiate login.
    void HTTPProtocolError(bool final)
    {
        FStatusCode = FRequest.Answer.Status;
        FStatusText = FRequest.Answer.StatusText;
        const QString resource = FRequest.Resource;
        const int status = FStatusCode;
        const QString text = FStatusText;
        OnUiThread([resource, status, text, final] {
            const QString line = QStringLiteral("Request resource \"%1\" returned HTTP error %2, Message \"%3\"")
                                     .arg(resource)
                                     .arg(status)
                                     .arg(text);
            if (TGpsConfForm* form = LogForm())
                form->LogBilingual("Событие %d: %s", "Event %d: %s", 0, line);
            if (final && text == QLatin1String("Unauthorized"))
                Dialogs()->MessageBox(
                    Translate(QStringLiteral("Проверьте правильность имени пользователя и домена и повторите ввод "
                                             "пароля.\r\nПароли вводятся с учётом регистра\r\n Ошибка "))
                        + text,
                    QApplication::applicationName(), MB_OK | MB_ICONERROR);
        });
    }

    TRestRequest& FRequest;
    TWaitForm& FBox;
};

// Modes count from 1, so mode 1 reads texts[0]; mode 5 and numbers outside 1 to 10 give null, and
// the label then keeps its text.
const char* ModeText(int mode)
{
    static const char* const texts[] = {"M_READ_SETTINGS", "M_WRITE_SETTINGS", "M_READ_PROFILE", "M_WRITE_PROFILE",
                                        nullptr,           "M_CLEAR_DATA",     "M_CLEAR_CONF",   "M_CLEAR_DATAOLD",
                                        "M_READ_PCM",      "M_REST_QUERY"};
    return mode >= 1 && mode <= 10 ? texts[mode - 1] : nullptr;
}

} // namespace

TWaitForm::TWaitForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("WaitForm");
    resize(364, 70);
    auto* panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel1);
    auto* panel2 = new QFrame(panel1);
    panel2->setObjectName("Panel2");
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Sunken);
    auto* l1 = new QVBoxLayout(panel1);
    l1->addWidget(panel2);
    auto* l2 = new QVBoxLayout(panel2);
    FLabel = new QLabel(panel2);
    FLabel->setObjectName("Label1");
    FLabel->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    FLabel->setFont(font);
    FBar = new QProgressBar(panel2);
    FBar->setObjectName("prBar");
    FBar->setFixedHeight(25);
    FBar->setTextVisible(false);
    l2->addWidget(FLabel);
    l2->addWidget(FBar);
}

int TWaitForm::RunRequest(int mode, TRestRequest& request)
{
    if (TGpsConfForm* form = LogForm()) {
        const QRect main = form->geometry();
        move(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2);
    }
    FStatusCode = 200;
    FMode = mode;
    if (const char* text = ModeText(mode))
        FLabel->setText(QString::fromLatin1(text));
    if (mode != M_REST_QUERY) {
        FSucceeded = false;
        return mrCancel;
    }
    FBar->setRange(0, 0);   // a marquee
    setWindowModality(Qt::ApplicationModal);
    show();
    TServerRequest thread(request, *this);
    QEventLoop loop;
    // Connected before start(). The signal comes from the other thread and is queued for this one,
    // so a request that ends before exec() still stops the loop.
    connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    // finished is emitted shortly before the thread really ends; wait() closes that gap, so the
    // results can be read and the thread object destroyed.
    thread.wait();
    hide();
    FSentCount += thread.FSent;
    FStatusCode = thread.FStatusCode;
    FStatusText = thread.FStatusText;
    FSucceeded = FStatusCode == 200;
    return FSucceeded ? mrOk : mrCancel;
}

// Touches the window and may open a dialog, so it belongs on the window's thread; the request
// thread reaches it through OnUiThread.
void LogServerEvent(int level, const QString& text)
{
    if (TGpsConfForm* form = LogForm())
        form->LogBilingual("Событие %d: %s", "Event %d: %s", level, text);
    if (level == 1)
        Dialogs()->ShowMessage(Translate(QStringLiteral("Ошибка!\r\n")) + text);
}

void LogServerText(const QString& text)
{
    LogServerEvent(0, text);
}
