/*
 * Routes clipboard access through one owned slot that is filled with the system clipboard on first
 * use and can be swapped for another service.
 */
#include "vcl/clipbrd.h"

#include <QApplication>
#include <QClipboard>

namespace {

class TSystemClipboard : public TClipboardService {
public:
    QString AsText() const override { return QApplication::clipboard()->text(); }
    void SetAsText(const QString& text) override { QApplication::clipboard()->setText(text); }
};

std::unique_ptr<TClipboardService>& Current()
{
    static std::unique_ptr<TClipboardService> service;
    return service;
}

// The scoped clipboard owns itself; the slot keeps a non-owning stand-in.
class TBorrowedClipboard : public TClipboardService {
public:
    explicit TBorrowedClipboard(TClipboardService* target) : FTarget(target) {}
    QString AsText() const override { return FTarget->AsText(); }
    void SetAsText(const QString& text) override { FTarget->SetAsText(text); }

private:
    TClipboardService* FTarget;
};

}   // namespace

TClipboardService* Clipboard()
{
    auto& s = Current();
    if (!s)
        s = std::make_unique<TSystemClipboard>();
    return s.get();
}

std::unique_ptr<TClipboardService> SetClipboardService(std::unique_ptr<TClipboardService> service)
{
    auto old = std::move(Current());
    Current() = std::move(service);
    return old;
}

// FPrevious is null when no service had been created yet; restoring null lets Clipboard() build
// the system one later.
TScopedClipboard::TScopedClipboard()
    : FPrevious(SetClipboardService(std::make_unique<TBorrowedClipboard>(this)))
{
}

TScopedClipboard::~TScopedClipboard()
{
    SetClipboardService(std::move(FPrevious));
}
