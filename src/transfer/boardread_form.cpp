// The board's identity: hardware word, IMEI, loader version and lock mask.
#include "config/configrecord.h"
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"
#include "core/link/exchange.h"
#include "core/link/exchangeloop.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "transfer/readtable.h"
#include "vcl/stdctrls.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kBoardAnswerBytes = 500;

// One board query: up to ten attempts, 100 ms after each failed one. The
// accepted answer (up to its first NUL) goes to answer.
bool BoardQuery(TGpsConfForm& form, const char* query, uint32_t maximum,
                const std::function<bool(std::string_view)>& accept, std::string& answer)
{
    std::vector<char> buffer(kBoardAnswerBytes + 1);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        FormatCommandText(form.FCommand, query);
        std::fill(buffer.begin(), buffer.end(), 0);
        form.ExchangeLink().Purge();
        form.SendCommand();
        form.ReadAnswer(attempt, buffer.data(), maximum);
        const std::string_view text = ReceivedText(buffer.data(), form.FTransferCount, maximum);
        if (accept(text)) {
            answer.assign(text);
            return true;
        }
        Clock().SleepMs(kReadPauseMs);
    }
    return false;
}

// The mask of the answer's "EELOCK=" record (the decoder only finds the key).
uint32_t LockMaskOf(std::string_view answer)
{
    for (size_t at = answer.find("EELOCK="); at != std::string_view::npos; at = answer.find("EELOCK=", at + 1)) {
        if (at > 0 && std::strchr("\t \r\n;", answer[at - 1]) == nullptr)
            continue;
        const auto fields = ScanRecord(answer.substr(at), "EELOCK=%X");
        return fields.empty() ? 0 : static_cast<uint32_t>(fields[0].Int);
    }
    return 0;
}

// The transport items a lock takes away, with their texts as the window
// was built.
constexpr std::pair<int, const char*> kLockedTransportItems[] = {
    {0, "0 - Зендор"},
    {1, "1 - МинТранс EGTS (приказ 285)"},
    {4, "4 - ZD PP (Public Protocol)"},
};

// Items 0, 1 and 4 of the transport list read "not available" while the
// terminal locks its transport; both lists keep their selection.
void ShowTransportLocked(TGpsConfForm& form)
{
    auto* main = form.FindControl<TComboBox>("MAINTRANSPORT");
    auto* parallel = form.FindControl<TComboBox>("PARALLELTRANSPORT");
    if (!main)
        return;
    const int mainIndex = main->ItemIndex();
    const int parallelIndex = parallel ? parallel->ItemIndex() : -1;
    main->SetEnabled(false);
    if (parallel)
        parallel->SetEnabled(false);
    const QString locked = form.TranslateText(QString::fromUtf8("Недоступно"));
    for (const auto& [item, text] : kLockedTransportItems)
        if (item < main->Items().Count())
            main->Items().SetStrings(item, locked);
    main->SetItemIndex(mainIndex);
    if (parallel)
        parallel->SetItemIndex(parallelIndex);
    main->SetEnabled(true);
    if (parallel)
        parallel->SetEnabled(true);
}

// A terminal that does not lock its transport gets those items back with
// their own texts in the current language, so a lock seen once does not
// stay for the next terminal. The selection and the enabled state, which
// the firmware rule decides, stay as they are.
void ShowTransportUnlocked(TGpsConfForm& form)
{
    auto* main = form.FindControl<TComboBox>("MAINTRANSPORT");
    if (!main)
        return;
    const int mainIndex = main->ItemIndex();
    for (const auto& [item, text] : kLockedTransportItems)
        if (item < main->Items().Count())
            main->Items().SetStrings(item, form.TranslateText(QString::fromUtf8(text)));
    main->SetItemIndex(mainIndex);
}

} // namespace

bool TGpsConfForm::ReadBoardIdentity(TObject* sender)
{
    const int32_t n = FFirmwareNumber;
    if (n < 910) {
        // Such a terminal has no lock mask: nothing of its transport is locked.
        ShowTransportUnlocked(*this);
        return true;
    }
    FHardwareMask = 0;
    CloseDevice(FCurrentDevice);
    OpenCurrentDevice();
    FHardwareGated = true;

    std::string answer;
    uint32_t hardware = 0;
    const bool hardwareRead = BoardQuery(*this, "GHARDWARE$", 19, [&](std::string_view text) {
        const auto fields = ScanRecord(text, "HARDWARE=%X;");
        if (fields.size() != 1)
            return false;
        hardware = static_cast<uint32_t>(fields[0].Int);
        return true;
    }, answer);
    if (!hardwareRead) {
        LogBilingual("Ошибка чтения конфигурации платы", "Error reading configuration");
        CloseDevice(FCurrentDevice);
        return false;
    }
    FHardwareMask = hardware;
    UpdateHardwarePanelClick(sender);
    LogBilingual("Прочитана конфигурации платы", "Device configuration is read");

    if (n >= 970) {
        const bool imeiRead = BoardQuery(*this, "GIMEI$", 500, [](std::string_view text) {
            return ScanRecord(text, "IMEI=%X;").size() == 1 || text.starts_with("IMEI=N/A");
        }, answer);
        if (imeiRead) {
            const QString shown = FromAnsi(answer);
            SetControlText(*this, "PanelIMEI", "  " + shown);
            SetControlText(*this, "Panel_IMEI", shown);
            LogText(0, "%s", shown);
        } else {
            LogBilingual("Ошибка чтения IMEI", "Error reading IMEI");
        }
    }

    bool result = true;
    if (n >= 1032) {
        const bool loaderRead = BoardQuery(*this, "GLOADER$", 500,
                                           [](std::string_view text) { return text.starts_with("LOADER"); }, answer);
        if (loaderRead) {
            SetControlText(*this, "PanelLoader", FromAnsi(answer.size() > 7 ? answer.substr(7) : std::string()));
        } else {
            // The lock mask is still asked: a terminal that locks its servers
            // must not lose that lock because its loader did not answer.
            LogBilingual("Ошибка чтения версии бутлодера", "Error reading bootloader version");
            result = false;
        }
    }

    ParameterLockMask = 0;
    FProfile.LockMask = 0;
    if ((n >= 1180 && n < 1200) || n >= 1234) {
        const bool lockRead = BoardQuery(*this, "GEELOCK$", 499,
                                         [this](std::string_view text) { return ApplyConfigText(text); }, answer);
        if (!lockRead) {
            LogBilingual("Ошибка чтения настроек настроек дополнительных функций", "Extra settings read error");
            CloseDevice(FCurrentDevice);
            return false;
        }
        ParameterLockMask = LockMaskOf(answer);
        FProfile.LockMask = ParameterLockMask;
        LogBilingual("Прочитаны настройки дополнительных функций", "Extra settings are read");
    }

    if (IsParameterLocked(0))
        ShowTransportLocked(*this);
    else
        ShowTransportUnlocked(*this);
    return result;
}
