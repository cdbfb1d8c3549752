// The device database (.zdb) of the main window. Reading and writing the
// records come with the configuration text; what start-up relies on is here:
// the question for a database when none is known, and the path it shows.
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"

void TGpsConfForm::OpenLastClick(TObject*)
{
    if (DatabasePath.isEmpty())
        DatabasePath = Dialogs()->OpenFile(QString(), QStringLiteral("ZDB files (*.zdb)|*.zdb"), ProgramDir());
    if (DatabasePath.isEmpty()) {
        LogBilingual("Файл не открыт", "The file was not opened");
        return;
    }
    if (StatusBar->Panels().Count() > 2)
        StatusBar->Panels().Items(2)->SetText(DatabasePath);
}

void TGpsConfForm::ListClick(TObject*) {}
void TGpsConfForm::OpenClick(TObject*) {}
void TGpsConfForm::SaveAsClick(TObject*) {}

// Until the database is built, a write's device record is not kept; the log
// says so.
void TGpsConfForm::StoreDeviceRecord(const std::string&, const std::string&, const std::string&, const std::string&,
                                     int, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, int, int, const std::string&,
                                     const std::string&)
{
    LogBilingual("Сохранение записи устройства в базе данных пока не выполняется",
                 "Storing the device record in the database is not built yet");
}

void TGpsConfForm::SaveClick(TObject*)
{
    LogBilingual("Сохранение базы данных пока не выполняется", "Saving the device database is not built yet");
}

int TGpsConfForm::ReadDatabaseFile()
{
    LogBilingual("Чтение базы данных пока не выполняется", "Reading the device database is not built yet");
    return 4;
}
