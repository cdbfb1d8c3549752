// How a setter that the terminal did not confirm is reported: the
// configuration lock ends with it, and so does each failed command of a
// configuration write.
#include "core/services/clock.h"
#include "core/frame/gpsconfform.h"

void TGpsConfForm::ReportSetterFailure(const TExchangeResult& r, const QString& recordPath, const QString& shownAnswer,
                                       const QString& shownCommand)
{
    const bool wrong = r.Last == TAttemptVerdict::Wrong || r.Last == TAttemptVerdict::Final;
    if (!wrong && r.Answer.empty()) {
        LogBilingual("Нет ответа на команду: %s", "No answer: %s", shownCommand);
    } else {
        LogBilingual("Ошибка настройки (неверный ответ %s)", "Configuration error (wrong answer %s)", shownAnswer);
        LogBilingual("Ожидаемый ответ :%s", "Wait answer: %s", shownCommand);
    }
    // The failure mark that the write button keeps until the next write.
    constexpr int FailureImage = 5;
    if (wrong) {
        Button5->setProperty("ImageIndex", FailureImage);
        std::string received = r.Answer;
        CutLineEnds(received);
        FormatAndSaveCommand(FCommand, recordPath, "WRONG ANSWER %s", received);
        return;
    }
    Clock().SleepMs(100);
    LogBilingual("Ошибка настройки", "Configuration error");
    Button5->setProperty("ImageIndex", FailureImage);
    FormatAndSaveCommand(FCommand, recordPath, "%s", "NO ANSWER!");
}
