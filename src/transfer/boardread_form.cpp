// The board's identity: hardware word, IMEI, loader version and lock mask.
#include "core/frame/gpsconfform.h"

bool TGpsConfForm::ReadBoardIdentity(TObject*)
{
    LogBilingual("Чтение данных платы пока не выполняется", "Reading the board data is not built yet");
    return false;
}
