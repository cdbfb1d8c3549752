// The server window's command queue: filling it, sending it to the
// configuration server and following the state of what was sent.
#include "core/frame/gpsconfform.h"
#include "core/link/exchange.h"
#include "core/services/codec.h"
#include "server/jsonmembers.h"
#include "server/serverwindows_form.h"
#include "vcl/dialogs.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QAction>
#include <QJsonDocument>
#include <utility>

namespace {

constexpr int mrOk = 1;
const QColor MoneyGreen(192, 220, 192);

// Throws unless the answer's top level is an object, so broken JSON and a well-formed array both
// end in the catch block of PostDeviceRequest.
QJsonObject AnswerObject(const QByteArray& raw)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &parseError);
    if (!doc.isObject())
        throw std::runtime_error("The answer is not a JSON object: " + parseError.errorString().toStdString());
    return doc.object();
}

// Touches the item only where a brush differs, so redrawing an unchanged queue leaves its cells
// alone.
void SetBrush(QTableWidgetItem* item, const QBrush& background, const QBrush& foreground)
{
    if (item->background() != background)
        item->setBackground(background);
    if (item->foreground() != foreground)
        item->setForeground(foreground);
}

} // namespace

void TLoadFromServer::BindQueueControls()
{
    // The form must be built before this call, because the grid found here is used at once.
    FCommandsGrid = findChild<TStringGrid*>(QStringLiteral("CommandsGrid"));
    // Only the queue's two columns of texts are the user's to edit.
    FCommandsGrid->OnSetEditText = [this](TObject*, int col, int row, const QString& value) {
        // Grid row 0 is the header, so grid rows 1 to Count() are the queue's rows under the same
        // numbers; an edit elsewhere has no queue row to go to.
        if (row < 1 || row > FQueue.Count())
            return;
        // The edit goes straight into the queue row, which keeps its serial, status and query
        // number.
        if (col == 2)
            FQueue.Row(row).Command = value;
        else if (col == 3)
            FQueue.Row(row).Device = value;
    };
    const std::pair<const char*, void (TLoadFromServer::*)()> actions[] = {
        {"Action1", &TLoadFromServer::RequestLastConfigClick},
        {"Action4", &TLoadFromServer::SendCommandsClick},
        {"Action5", &TLoadFromServer::RefreshClick},
        {"FillCommandsFromParamix", &TLoadFromServer::FillCommandsFromParamixExecute},
        {"Action6", &TLoadFromServer::UpdateConfigClick},
        {"Action7", &TLoadFromServer::Action7Execute},
        {"Action8", &TLoadFromServer::Action8Execute},
        {"Action9", &TLoadFromServer::Action9Execute},
        {"LoadZqc", &TLoadFromServer::LoadZqcExecute},
    };
    // Actions are found by object name, and one the form lacks is skipped without a message.
    // Renaming an action in the form therefore silently unbinds its handler.
    for (const auto& [name, handler] : actions)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, handler);
    // Without this Qt would not deliver the drag and drop events to the window.
    setAcceptDrops(true);
}

QString TLoadFromServer::SerialText() const
{
    return QString::number(DecimalOrZeroSerial());
}

void TLoadFromServer::ShowQueue()
{
    // The queue can be filled before the grid is bound; it is then simply not drawn.
    if (!FCommandsGrid)
        return;
    // One row more than the queue holds, for the header: 3 commands need 4 rows and an empty queue
    // leaves 1. The count is set only when it changes, since SetRowCount restyles the whole grid.
    if (FCommandsGrid->RowCount() != FQueue.Count() + 1)
        FCommandsGrid->SetRowCount(FQueue.Count() + 1);
    const QString sentMark = FMainForm ? FMainForm->TranslateText(QStringLiteral("Отправлено")) : QString();
    for (int r = 1; r <= FQueue.Count(); ++r)
        ShowQueueRow(r, sentMark);
}

// Draws queue row r into the grid row of the same number. The caller must have checked that
// FCommandsGrid is set and that r lies within 1 to Count(). A shade other than the three tested
// leaves the palette's normal background, which also removes the colour of an earlier status.
void TLoadFromServer::ShowQueueRow(int r, const QString& sentMark)
{
    TStringGrid& grid = *FCommandsGrid;
    const TQueueRow& row = std::as_const(FQueue).Row(r);
    const QString texts[] = {row.Serial, row.Status, row.Command, row.Device};
    const TRowShade shade = QueueRowShade(row.Status, sentMark);
    QBrush background = grid.palette().brush(QPalette::Base);
    if (shade == TRowShade::Ok)
        background = MoneyGreen;
    else if (shade == TRowShade::Pending)
        background = QColor(Qt::yellow);
    else if (shade == TRowShade::Refused)
        background = QColor(Qt::red);
    for (int c = 0; c < 4; ++c) {
        // Empty cells need their item too, or they show no colour.
        if (!grid.item(r, c) || grid.Cells(c, r) != texts[c])
            grid.SetCells(c, r, texts[c]);
        const bool keepText = shade == TRowShade::Refused && c == 0;
        // WhiteText decides first. Otherwise the serial cell of a refused row gets an empty brush,
        // which drops any colour set before and returns it to the grid's own text colour; the
        // remaining cells are black, readable on green and yellow.
        const QBrush text = WhiteText(shade, c) ? QBrush(Qt::white) : keepText ? QBrush() : QBrush(Qt::black);
        if (QTableWidgetItem* item = grid.item(r, c))
            SetBrush(item, background, text);
    }
}

int TLoadFromServer::FindQueuedCommand(const QByteArray& command) const
{
    return FQueue.Find(FromAnsi(command.toStdString()));
}

void TLoadFromServer::PIMClick(int column)
{
    if (FFileData.isEmpty())
        return;
    FQueue.Merge(FFileData, column, SerialText());
    ShowQueue();
}

bool TLoadFromServer::QueueCommand(TCommandBuffer& command)
{
    // Cuts the caller's buffer in place: "ABC$\r\n" with Length 6 stops at index 4, loses the "$"
    // and ends as "ABC" with Length 3. Only one "$" goes, so "A$$" becomes "A$".
    int length = 0;
    while (length < command.Length && command.Text[length] != '\r' && command.Text[length] != '\n')
        ++length;
    if (length > 0 && command.Text[length - 1] == '$')
        --length;
    // With no line end and no "$" to drop, this writes at index Length, so Text needs room for one
    // byte past the command.
    command.Text[length] = 0;
    command.Length = length;
    // Only the row written is drawn: the writer queues one command per setting,
    // and the batch's caller draws the whole queue once at its end.
    if (const int row = FQueue.Queue(FromAnsi(std::string_view(command.Text, size_t(length))), SerialText());
        row > 0 && FCommandsGrid) {
        // A row more: SetRowCount would restyle every row of the grid, while
        // drawing the new row gives its cells their items and look.
        if (FCommandsGrid->RowCount() < FQueue.Count() + 1)
            FCommandsGrid->QTableWidget::setRowCount(FQueue.Count() + 1);
        ShowQueueRow(row, FMainForm ? FMainForm->TranslateText(QStringLiteral("Отправлено")) : QString());
    }
    return true;
}

std::optional<QJsonObject> TLoadFromServer::PostDeviceRequest(const QString& resource, const QJsonObject& device)
{
    TConfServerEntry* entry = PrepareServer();
    if (!entry)
        return std::nullopt;
    TRestRequest request = MakeRequest(*entry, resource);
    request.Body = QJsonDocument(QJsonObject{{"devices", QJsonArray{device}}}).toJson(QJsonDocument::Compact);
    // RunRequest blocks in the modal wait box and leaves the answer in request; anything but
    // status 200 ends here.
    if (WaitForm->RunRequest(TWaitForm::M_REST_QUERY, request) != mrOk)
        return std::nullopt;
    try {
        // A badly shaped answer arrives as an exception. It is turned into an empty result here,
        // after a level 1 event that also shows the error box, so callers only test for a value.
        return Element(Member(AnswerObject(request.Answer.Raw), "devices", QJsonValue::Array).toArray(), 0, "devices");
    } catch (const std::exception& e) {
        LogServerEvent(1, QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

// Sends all the commands in one request, for which the server gives a single query number. queryId
// is written only on success; on false it keeps the caller's value.
bool TLoadFromServer::SendCommandRequest(const std::vector<TMyCommand>& commands, int& queryId)
{
    QJsonArray list;
    for (const TMyCommand& c : commands)
        list.append(QJsonObject{{"command", c.Text}});
    const std::optional<QJsonObject> answer = PostDeviceRequest(
        QStringLiteral("devices/add/commandrequest"), {{"device_id", DecimalOrZeroSerial()}, {"commands", list}});
    if (!answer)
        return false;
    try {
        const QString result = Member(*answer, "result", QJsonValue::String).toString();
        if (result != QLatin1String("ok")) {
            // A refusal by the server is an ordinary outcome and is logged at level 0, without the
            // error box that a malformed answer brings.
            LogServerEvent(0, result);
            return false;
        }
        const int id = Member(*answer, "query_id", QJsonValue::Double).toInt();
        // The value is dropped: the call is there for its check of the member, and it comes before
        // queryId is assigned so that a failure leaves the caller's number alone.
        Member(*answer, "commands", QJsonValue::Array);
        queryId = id;
        return true;
    } catch (const std::exception& e) {
        LogServerEvent(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Asks about all the queries in one request and appends one entry per command to statuses, which
// is not cleared first. One refused query makes the result false while the entries of the others
// stay in the list, so on false it may be partly filled.
bool TLoadFromServer::GetCommandStatus(const std::vector<int>& queryIds, std::vector<TRequestStatus>& statuses)
{
    QJsonArray queries;
    for (int id : queryIds)
        queries.append(QJsonObject{{"query_id", id}});
    const std::optional<QJsonObject> answer = PostDeviceRequest(
        QStringLiteral("devices/get/commandrequeststatus"), {{"device_id", DecimalOrZeroSerial()}, {"queries", queries}});
    if (!answer)
        return false;
    try {
        Member(*answer, "device_id", QJsonValue::Double);
        const QString result = Member(*answer, "result", QJsonValue::String).toString();
        if (result != QLatin1String("ok")) {
            LogServerEvent(0, result);
            return false;
        }
        bool allOk = true;
        const QJsonArray list = Member(*answer, "queries", QJsonValue::Array).toArray();
        for (int q = 0; q < list.size(); ++q) {
            const QJsonObject query = Element(list, q, "queries");
            const QString queryResult = Member(query, "result", QJsonValue::String).toString();
            const int id = Member(query, "query_id", QJsonValue::Double).toInt();
            if (queryResult != QLatin1String("ok")) {
                LogServerEvent(0, queryResult);
                allOk = false;
                // The remaining queries are still read, so each refusal among them gets its own
                // log line.
                continue;
            }
            const QJsonArray commands = Member(query, "commands", QJsonValue::Array).toArray();
            for (int c = 0; c < commands.size(); ++c) {
                const QJsonObject command = Element(commands, c, "commands");
                TRequestStatus s;
                s.QueryId = id;
                s.Query = Member(command, "query", QJsonValue::String).toString();
                s.Result = Member(command, "result", QJsonValue::String).toString();
                s.Status = Member(command, "status", QJsonValue::String).toString();
                // The reply and its date are asked for only once a command is completed with "ok"
                // or "reject". Reading them for other commands would let an absent reply abort the
                // whole answer.
                if (s.Status == QLatin1String("completed")
                    && (s.Result == QLatin1String("ok") || s.Result == QLatin1String("reject"))) {
                    s.Reply = Member(command, "reply", QJsonValue::String).toString();
                    s.ReplyDate = Member(command, "reply_date", QJsonValue::String).toString();
                }
                statuses.push_back(s);
            }
        }
        return allOk;
    } catch (const std::exception& e) {
        LogServerEvent(1, QString::fromStdString(e.what()));
        return false;
    }
}

void TLoadFromServer::SendCommandsClick()
{
    const std::vector<TMyCommand> commands = FQueue.Unsent();
    if (commands.empty()) {
        ShowQueue();
        return;
    }
    // Rows go out under the serial chosen now: rows written for another
    // terminal must not reach this one.
    const QString serial = SerialText();
    // Every row is compared before anything is sent, so the batch goes out whole or not at all:
    // with serial 5 chosen and rows for 5, 5 and 7, the third row stops all three.
    for (const TMyCommand& c : commands) {
        const QString rowSerial = FQueue.Row(c.Row).Serial;
        if (rowSerial == serial)
            continue;
        if (FMainForm) {
            FMainForm->LogBilingual("Команды в очереди записаны для прибора %s, а выбран прибор %s: выберите прибор %s "
                                    "или заполните очередь заново",
                                    "The queued commands were written for device %s, but device %s is chosen: choose "
                                    "device %s or fill the queue again",
                                    rowSerial, serial, rowSerial);
            Dialogs()->ShowMessage(FMainForm->FLanguage.load() != 0
                                       ? QStringLiteral("The queued commands were written for device %1, but device %2 is chosen.")
                                             .arg(rowSerial, serial)
                                       : QStringLiteral("Команды в очереди записаны для прибора %1, а выбран прибор %2.")
                                             .arg(rowSerial, serial));
        }
        ShowQueue();
        return;
    }
    int queryId = 0;
    if (SendCommandRequest(commands, queryId)) {
        // The rows of one batch all carry the same query number in Tag.
        for (const TMyCommand& c : commands) {
            FQueue.Row(c.Row).Status = FMainForm->TranslateText(QStringLiteral("Отправлено"));
            FQueue.Row(c.Row).Tag = queryId;
        }
    } else {
        // Only the first row of the batch shows the failure; the others keep the status they had.
        FQueue.Row(commands.front().Row).Status = FMainForm->TranslateText(QStringLiteral("Ошибка отправки"));
    }
    ShowQueue();
}

void TLoadFromServer::SendOneCommand(const QString& text)
{
    const int row = FQueue.TakeOrAppend(text, SerialText());
    // Drawn before the request so that the row is visible while the wait box is up, and again
    // below for the outcome.
    ShowQueue();
    int queryId = 0;
    if (SendCommandRequest({{text, row}}, queryId)) {
        FQueue.Row(row).Status = FMainForm->TranslateText(QStringLiteral("Отправлено"));
        FQueue.Row(row).Tag = queryId;
    } else {
        FQueue.Row(row).Status = FMainForm->TranslateText(QStringLiteral("Ошибка отправки"));
    }
    ShowQueue();
}

void TLoadFromServer::RequestLastConfigClick()
{
    int queryId = 0;
    // This command has no queue row, hence row 0, and its query number is dropped, so RefreshClick
    // does not follow it.
    SendCommandRequest({{QStringLiteral("CONFREQUEST;"), 0}}, queryId);
}

void TLoadFromServer::RefreshClick()
{
    const std::vector<int> ids = FQueue.PendingQueries();
    if (!ids.empty()) {
        std::vector<TRequestStatus> statuses;
        // Statuses are applied only when every query was answered "ok"; after a single refusal no
        // row changes, even if other entries were read.
        if (GetCommandStatus(ids, statuses))
            FQueue.ApplyStatuses(statuses);
        else
            LogServerEvent(0, QStringLiteral("Request error"));
    }
    ShowQueue();
}

void TLoadFromServer::FillCommandsFromParamixExecute()
{
    if (SendCommandForm) {
        SendCommandForm->show();
        // The dialog is not modal and may already be open behind this window, where show() alone
        // would not bring it forward.
        SendCommandForm->raise();
    }
}

void TLoadFromServer::Action7Execute()
{
    if (FMainForm)
        FMainForm->WriteDeviceConfig(1);
    // QueueCommand draws only the row it writes, so the whole queue is redrawn once the batch is
    // done.
    ShowQueue();
}

void TLoadFromServer::Action8Execute()
{
    FQueue.RemoveDuplicates();
    ShowQueue();
}

void TLoadFromServer::Action9Execute()
{
    FQueue.Clear();
    ShowQueue();
}
