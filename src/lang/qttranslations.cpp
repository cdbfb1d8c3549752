/*
 * Keeps at most one Qt translator installed, the Russian one for language 0 and none for any other
 * value; the held pointer doubles as the record of which state is in force.
 */
#include "lang/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> Installed;

} // namespace

bool UseQtTranslations(int language)
{
    // Every change reaches every widget of every window: change only what differs.
    if ((language == 0) == bool(Installed))
        return true;
    if (Installed) {
        QCoreApplication::removeTranslator(Installed.get());
        Installed.reset();
    }
    if (language != 0)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning("Qt's Russian translations (qtbase_ru.qm) are not installed; Qt's own buttons stay in English");
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership, so the translator must stay alive here. After a failed load this
    // is still empty, and the next call with 0 tries again.
    Installed = std::move(translator);
    return true;
}
