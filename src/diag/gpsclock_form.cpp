// The page of the antenna, the position fix and the terminal's clock: one
// exchange per button, the device closed again whatever the answer was.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "diag/iochecks.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Opens the terminal, sends the query, reads at most 128 bytes and closes the
// terminal; false (logged) when it could not be opened.
bool AskTerminal(TGpsConfForm& form, const std::string& query, char (&answer)[129], int pauseMs = 0)
{
    // On failure the answer array is left unwritten, so callers must return at once and not parse
    // it.
    if (!form.OpenCurrentDevice()) {
        form.LogBilingual("Устройство не подключено", "Device is not connected");
        return false;
    }
    form.SendTextCommand(query);
    // With 129 zeroed bytes and at most 128 read, a zero stays at the end and ScanC can treat the
    // answer as a string.
    std::fill(std::begin(answer), std::end(answer), '\0');
    if (pauseMs > 0)
        Clock().SleepMs(pauseMs);
    form.ReadAnswer(0, answer, 128);
    // Closing before anything is parsed lets the callers return on a malformed answer without any
    // clean-up.
    form.CloseDevice(form.FCurrentDevice);
    return true;
}

// Needs all seven numbers. On false, b may hold those read before the mismatch, so callers show it
// just on true.
bool ScanClock(const char* answer, TClockBytes& b)
{
    return ScanC(answer, "TIMER=%d:%d:%d:%d:%d:%d:%d", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6]) == 7;
}

// The outside map service; the settings file may name another.
QString MapHost()
{
    return TIniFile(SettingsFilePath()).ReadString(QStringLiteral("MISC"), QStringLiteral("MapHost"),
                                                   QStringLiteral("maps.google.com"));
}

} // namespace

// One antenna check. Ten numbers must parse, though the third alone is used; with nine or fewer,
// the page keeps its earlier state.
void TGpsConfForm::Button59Click(TObject*)
{
    char answer[129];
    if (!AskTerminal(*this, "ADD_TEST$", answer))
        return;
    int f[10];
    if (ScanC(answer, "ADD_TEST=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7],
              &f[8], &f[9]) != 10)
        return;
    const uint32_t supply = uint32_t(f[2]);
    // The panel shows the signed number, while AntennaState gets the same bits unsigned: -1
    // arrives there as 4294967295.
    Panel237->SetCaption(QString::number(f[2]));
    const TAntennaState state = AntennaState(supply, FModelHexlJunt);
    // Both pictures are set on each run, so one left from an earlier check disappears; a connected
    // antenna shows neither.
    Image23->setVisible(state == TAntennaState::Open);
    Image24->setVisible(state == TAntennaState::Short);
    switch (state) {
    case TAntennaState::Open:
        Label435->SetCaption(TranslateText(QStringLiteral("Обрыв кабеля либо антенна не подключена")));
        break;
    case TAntennaState::Short:
        Label435->SetCaption(TranslateText(QStringLiteral("Короткое замыкание в кабеле или антенне")));
        break;
    case TAntennaState::Connected:
        Label435->SetCaption(TranslateText(QStringLiteral("Антенна нормально подключена")));
        break;
    }
}

void TGpsConfForm::Button58Click(TObject*)
{
    char answer[129];
    if (!AskTerminal(*this, "GPOINT=0;$", answer))
        return;
    // The raw answer is shown before parsing, so an unexpected reply can still be read in the
    // field.
    READEDTIME->SetText(FromAnsi(answer));
    int w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    if (ScanC(answer, "POINT=%d,%d,%d", &w1, &w2, &w3) != 3)
        return;
    // The fourth number is optional, hence the second scan. "POINT=5,6,7" gives the unknown
    // status, and a fourth number other than 0 or 1 leaves LabelSource as it was.
    if (ScanC(answer, "POINT=%d,%d,%d,%d", &w1, &w2, &w3, &w4) == 4) {
        if (w4 == 1)
            LabelSource->SetCaption(TranslateText(QStringLiteral("GPS приемник")));
        else if (w4 == 0)
            LabelSource->SetCaption(TranslateText(QStringLiteral("GPS/ГЛОНАСС")));
    } else {
        LabelSource->SetCaption(TranslateText(QStringLiteral("Статус неизвестен")));
    }
    const TPositionFix fix = DecodePosition(w1, w2, w3);
    // One colour serves both the lamp and the explanation, so the two cannot disagree.
    const QColor colour = fix.Valid ? QColor(0, 128, 0) : QColor(255, 0, 0);
    Shape24->SetBrushColor(colour);
    LabelAV->SetCaption(fix.Valid ? QStringLiteral("A") : QStringLiteral("V"));
    LabelAboutAV->SetCaption(
        TranslateText(fix.Valid ? QStringLiteral("Данные о координатах и времени приняты со спутника и достоверны")
                                : QStringLiteral("Прием данных со спутника затруднен. Координаты и время могут быть не достоверны")));
    LabelAboutAV->SetFontColor(colour);
    // Date, time and coordinates are written for a fix that is not valid too; the letter V and the
    // red colour are what mark them as doubtful.
    DateLabel->SetText(QString::fromStdString(FormatPrintf("%02d.%02d.%d", fix.Day, fix.Month, fix.Year)));
    // Fields are padded to two digits: hour 7, minute 5, second 9 give "07:05:09".
    TimeLabel->SetText(QString::fromStdString(FormatPrintf("%02d:%02d:%02d", fix.Hour, fix.Minute, fix.Second)));
    LatLabel->SetText(CoordinateText(fix.Latitude));
    LonLabel->SetText(CoordinateText(fix.Longitude));
    // maplabelClick reads the link back from this field, so whatever the user changes here is what
    // gets checked and opened.
    CoorLine->SetText(MapLink(MapHost(), fix));
}

void TGpsConfForm::maplabelClick(TObject*)
{
    // The link may have been edited: only a web address goes to the desktop's
    // opener, never a file or a program.
    const QUrl url(CoorLine->Text().trimmed(), QUrl::StrictMode);
    // A text without a scheme, such as "host/page", fails here, and so does an empty field. QUrl
    // returns the scheme in lower case, so "HTTP" passes as well.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        LogBilingual("Ссылка на карту не открыта: это не веб-адрес (%s)", "The map link is not opened: not a web address (%s)",
                     CoorLine->Text());
        return;
    }
    QDesktopServices::openUrl(url);
}

void TGpsConfForm::GETTIMERClick(TObject*)
{
    char answer[129];
    if (!AskTerminal(*this, "GTIMER$", answer))
        return;
    // Cleared first, so that an answer that does not parse leaves an empty field and not the
    // previous time.
    READEDTIME->SetText(QString());
    TClockBytes b{};
    if (ScanClock(answer, b))
        READEDTIME->SetText(ClockText(b));
}

void TGpsConfForm::SETTIMERClick(TObject*)
{
    // UTC, so the computer's time zone and summer time do not reach the terminal.
    const TClockBytes b = ClockBytes(QDateTime::currentDateTimeUtc());
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    // The numbers go out in the order ScanClock reads them, so the terminal's echo can be parsed
    // by the same function.
    const std::string command = Format("TIMER=%d:%d:%d:%d:%d:%d:%d;", b[0], b[1], b[2], b[3], b[4], b[5], b[6]);
    LogText(1, ">%s", command);
    SendTextCommand(command);
    char answer[129] = {};
    // Gives the terminal 50 ms to work on the command before its answer is read.
    Clock().SleepMs(50);
    ReadAnswer(0, answer, 128);
    READEDTIME->SetText(QString());
    LogText(1, "<%s", FromAnsi(answer));
    TClockBytes read{};
    // Success means that the answer parses as a TIMER record. The field then shows the terminal's
    // numbers, not those sent.
    if (ScanClock(answer, read))
        READEDTIME->SetText(ClockText(read));
    else
        LogBilingual("Ошибка при установке", "Update error");
    // Reached with either outcome: once the terminal is open, no path returns before this line.
    CloseDevice(FCurrentDevice);
}
