#pragma once
// The process locale Russian (decimal comma) for the lifetime of the object,
// as on the desktops the tool is made for: what goes on the wire must not
// change with it. The C library's locale is built into a temporary folder when
// the machine has the locale's sources but not the compiled locale.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <string>

class TScopedRussianLocale {
public:
    TScopedRussianLocale()
        : FSaved(std::setlocale(LC_ALL, nullptr)), FSavedLocPath(qgetenv("LOCPATH")),
          FHadLocPath(qEnvironmentVariableIsSet("LOCPATH")), FSavedQLocale(QLocale())
    {
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU.CP1251"})
            if (std::setlocale(LC_ALL, name)) {
                FName = name;
                break;
            }
        if (!FName && !BuiltLocaleDir().isEmpty()) {
            qputenv("LOCPATH", BuiltLocaleDir().toLocal8Bit());
            if (std::setlocale(LC_ALL, "ru_RU.UTF-8"))
                FName = "ru_RU.UTF-8";
        }
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    ~TScopedRussianLocale()
    {
        std::setlocale(LC_ALL, FSaved.c_str());
        if (FHadLocPath)
            qputenv("LOCPATH", FSavedLocPath);
        else
            qunsetenv("LOCPATH");
        QLocale::setDefault(FSavedQLocale);
    }

    TScopedRussianLocale(const TScopedRussianLocale&) = delete;
    TScopedRussianLocale& operator=(const TScopedRussianLocale&) = delete;

    // The C library's locale in force, or null when none could be had (Qt's
    // default locale is Russian either way).
    const char* Name() const { return FName; }

private:
    // Built once per test program (it takes a second or two); empty when it cannot be.
    static QString BuiltLocaleDir()
    {
        static const QString dir = [] {
            static QTemporaryDir temp;
            if (!temp.isValid()
                || std::system(qPrintable(QStringLiteral("localedef -i ru_RU -f UTF-8 '%1/ru_RU.UTF-8' >/dev/null 2>&1")
                                              .arg(temp.path())))
                       != 0)
                return QString();
            return temp.path();
        }();
        return dir;
    }

    std::string FSaved;
    QByteArray FSavedLocPath;
    bool FHadLocPath;
    QLocale FSavedQLocale;
    const char* FName = nullptr;
};
