// Pictures of one page for review (scripts/screenshots): the whole content at
// the page area's width, as scrolling shows it. Only when ZD_PAGE_SHOTS names
// a folder; tests that picture pages after a behaviour ran call this.
#pragma once

#include "core/frame/gpsconfform.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The folder pictures go into, or empty when none is asked for.
inline QString PageShotFolder()
{
    const QString dir = qEnvironmentVariable("ZD_PAGE_SHOTS");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

// The window in the language of a picture (0 Russian, 1 English), switched as
// the menu switches it: with its item as the sender, so that the captions the
// switch mirrors (the CAN labels among them) follow too.
inline void ShowLanguage(TGpsConfForm& form, int language)
{
    language == 0 ? form.N5Click(form.N5) : form.English1Click(form.English1);
}

// Saves page `sheet` of a shown form as <folder>/<file>.png; false when it
// could not.
inline bool SavePageShot(TGpsConfForm& form, const QString& sheet, const QString& folder, const QString& file)
{
    auto* page = form.findChild<TTabSheet*>(sheet);
    if (!page)
        return false;
    form.PageControl1->setCurrentWidget(page);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    auto* content = page->findChild<QWidget*>(sheet + QStringLiteral("Content"));
    if (!content)
        return false;
    const QSize hint = content->minimumSizeHint();
    content->resize(qMax(hint.width(), 730), hint.height());
    return content->grab().save(QStringLiteral("%1/%2.png").arg(folder, file));
}
