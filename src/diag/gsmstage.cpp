/*
 * Turns the terminal's modem report into numbers and its error codes into Russian texts. The
 * parser tries two record heads on a local copy and hands it over when at least three numbers were
 * read; the text lookup is separate and keeps no state.
 */
#include "diag/gsmstage.h"

#include "core/services/textformat.h"

bool ParseGsmStage(const char* answer, TGsmStage& stage)
{
    TGsmStage s;
    int n = ScanC(answer, "GSMSTAGE=%d,%d,%d,%d,%d", &s.Top, &s.Sim, &s.Current, &s.Signal, &s.Spare);
    if (n < 3) {
        // Drops whatever a partial first match wrote, so unread fields have their defaults.
        s = TGsmStage{};
        n = ScanC(answer, "GSM2STAGE=%d,%d,%d,%d,%d", &s.Top, &s.Sim, &s.Current, &s.Signal, &s.Spare);
    }
    if (n < 3)
        return false;
    stage = s;
    return true;
}

const char* GsmErrorKey(uint32_t code)
{
    static const char* const kTexts[] = {
        "Плохое питание модема",
        "Сбой монитора питания модема",
        "Модем не отвечает на команды",
        "SIM-карта отсутствует",
        "Ошибка при вводе PIN-кода",
        "Требуется PUK-код",
        "Неизвестная ошибка SIM-карты",
        "Требуется передача данных, однако передача данных не происходит длительное время",
        "Длительное отсутствие возможности передачи данных",
        "Отсутствие регистрации в сети GSM",
        "Длительное отсутствие статуса GPRS в сети",
        "Множественная ошибка включения GPRS",
        "Множественная ошибка подключения к серверу",
        "Длительное отсутствие подключения к серверу",
        "Подключение к серверу проходит, но передачи данных нет",
        "Передача данных с текущим оператором запрещена (вкладка \"Приоритеты в роуминге\")",
        "Прибор не обслуживается на сервере",
        "Пароль на сервере и в приборе не совпадает",
    };
    constexpr uint32_t kFirst = 0x10000;
    // 0x10000 gives the first text and 0x10011 the eighteenth; 0x10012 gets the general one.
    if (code >= kFirst && code - kFirst < sizeof kTexts / sizeof kTexts[0])
        return kTexts[code - kFirst];
    return "Неизвестная ошибка";
}
