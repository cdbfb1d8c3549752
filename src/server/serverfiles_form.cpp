// The configuration files a terminal uploaded to the server: their list and
// the download of one of them.
#include "core/frame/gpsconfform.h"
#include "server/jsonmembers.h"
#include "server/serverwindows_form.h"
#include "vcl/stdctrls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>
#include <stdexcept>

namespace {

constexpr int mrOk = 1;

} // namespace

// The text is wrapped in a one-element array so that QJsonDocument does the escaping, then the two
// brackets are cut off. The array ["a\"b"] leaves "a\"b" with its quotes, ready to be put into a
// request body.
QString JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Meant for an entry returned by PrepareServer, which fills in the Client's base address and
// authorization. Without a Client the base address is empty and no Authorization header is set.
TRestRequest TLoadFromServer::MakeRequest(const TConfServerEntry& entry, const QString& resource) const
{
    TRestRequest request;
    request.BaseUrl = entry.Client ? entry.Client->BaseUrl : QString();
    request.Resource = resource;
    request.Method = "POST";
    request.ContentType = "application/json";
    if (entry.Client)
        request.SetHeader("Authorization", entry.Client->Authorization);
    return request;
}

// Adds the dates to list without clearing it. True means that the answer could be read, not that
// there are files: a refusal by the server is logged and adds nothing.
bool TLoadFromServer::ListConfigFiles(TConfServerEntry& entry, QStringList& list)
{
    TRestRequest request = MakeRequest(entry, QStringLiteral("data/getloginfo"));
    request.Body = QStringLiteral("{\"devices\":[{\"device_id\":%1,\"include_real_id\":true}]}")
                       .arg(DecimalOrZeroSerial())
                       .toUtf8();
    if (WaitForm->RunRequest(TWaitForm::M_REST_QUERY, request) != mrOk)
        return false;
    try {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(request.Answer.Raw, &parseError);
        // A wrong shape is thrown, so that the catch below logs it and reports the failure in one
        // place.
        if (!doc.isObject())
            throw std::runtime_error("The answer is not a JSON object: " + parseError.errorString().toStdString());
        const QJsonArray devices = Member(doc.object(), "devices", QJsonValue::Array).toArray();
        const QJsonObject device = Element(devices, 0, "devices");
        Member(device, "device_id", QJsonValue::Double);
        const QString result = Member(device, "result", QJsonValue::String).toString();
        if (result == QLatin1String("ok")) {
            const QJsonArray files = Member(device, "datafiles", QJsonValue::Array).toArray();
            // Gathered apart, so an exception halfway through the files leaves the caller's list
            // as it was.
            QStringList dates;
            for (int i = 0; i < files.size(); ++i)
                dates << Member(Element(files, i, "datafiles"), "date", QJsonValue::String).toString();
            list << dates;
        } else if (result == QLatin1String("access_denied") || result == QLatin1String("disabled")
                   || result == QLatin1String("no_files")) {
            // These results are logged under their own name; one that is not known here is logged
            // as "Error".
            LogServerEvent(1, result);
        } else {
            LogServerEvent(1, QStringLiteral("Error"));
        }
    } catch (const std::exception& e) {
        LogServerEvent(1, QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

// Only a file found in the answer changes data, so the caller empties it first and afterwards
// looks at data itself rather than at the result.
bool TLoadFromServer::DownloadConfigFile(TConfServerEntry& entry, QByteArray& data, TDateTime date)
{
    TRestRequest request = MakeRequest(entry, QStringLiteral("data/getlog"));
    request.SetHeader("Accept", "application/bson");
    request.Body = QStringLiteral("{\"devices\":[{\"device_id\":%1,\"include_real_id\":true,\"datafiles\":[{\"date\":%2}]}]}")
                       .arg(DecimalOrZeroSerial())
                       .arg(JsonString(DateTimeToIso(date)))
                       .toUtf8();
    if (WaitForm->RunRequest(TWaitForm::M_REST_QUERY, request) != mrOk) {
        LogServerText(InLanguage("Файл конфигурации не загружен", "The configuration file was not downloaded"));
        return false;
    }
    // An answer of another media type carries no file. It counts as handled, and data stays as it
    // was.
    if (request.Answer.ContentType != QLatin1String("application/bson"))
        return true;
    QString error;
    if (!ReadDownloadedFile(request.Answer.Raw, &data, &error)) {
        LogServerEvent(1, error);
        return false;
    }
    return true;
}

void TLoadFromServer::btnGetAllClick()
{
    // Emptied before anything can fail, so a file from an earlier download cannot be handed over
    // later by btnOkClick.
    FFileData.clear();
    TConfServerEntry* entry = PrepareServer();
    if (!entry)
        return;
    // The rows shown are kept until the login has succeeded.
    FConfFiles->clear();
    QStringList dates;
    if (!ListConfigFiles(*entry, dates))
        return;
    for (const QString& date : dates) {
        auto* item = new QTreeWidgetItem(FConfFiles);
        // The visible column shows only the date, "2024-05-01" of "2024-05-01T10:20:30".
        // btnOkClick reads the full text back from the hidden column.
        item->setText(0, date.left(10));
        item->setText(1, date);
    }
}

// Only the newest file: a row that happens to be selected plays no part here.
void TLoadFromServer::btnGetLastClick()
{
    FFileData.clear();
    TConfServerEntry* entry = PrepareServer();
    if (!entry)
        return;
    QStringList dates;
    if (!ListConfigFiles(*entry, dates))
        return;
    // ParseServerDate gives 0 for a text it cannot read, so such a date never replaces a readable
    // later one.
    TDateTime newest = 0;
    for (const QString& date : dates)
        newest = std::max(newest, ParseServerDate(date));
    // Nothing was found: the list was empty or no date could be read.
    if (newest <= 0.1)
        return;
    // The result can be ignored because FFileData was emptied above and HandOver passes on only a
    // filled buffer.
    DownloadConfigFile(*entry, FFileData, newest);
    HandOver();
}

void TLoadFromServer::btnOkClick()
{
    // The current row can remain current after its selection is gone, so both are tested. Without
    // a selected row nothing is downloaded, and HandOver gets what FFileData already holds.
    if (QTreeWidgetItem* row = FConfFiles->currentItem(); row && row->isSelected()) {
        TConfServerEntry* entry = PrepareServer();
        if (!entry)
            return;
        // A failed download must not hand over the file before it.
        FFileData.clear();
        DownloadConfigFile(*entry, FFileData, ParseServerDate(row->text(1)));
    }
    HandOver();
}

void TLoadFromServer::lvConfFilesDblClick()
{
    btnOkClick();
}

void TLoadFromServer::HandOver()
{
    // A downloaded file ends with an added zero byte, so an empty buffer means that there is no
    // file.
    if (!FFileData.isEmpty())
        PIMClick(3);
}
