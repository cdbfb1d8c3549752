// The clipboard, through one replaceable service so that tests neither need
// nor disturb the desktop's clipboard.
#pragma once

#include <QString>
#include <memory>

class TClipboardService {
public:
    virtual ~TClipboardService() = default;
    virtual QString AsText() const = 0;
    virtual void SetAsText(const QString& text) = 0;
};

// The service in use (never null): the system clipboard unless another was installed.
TClipboardService* Clipboard();
// Installs a service (null puts the system clipboard back) and returns the one it replaces.
std::unique_ptr<TClipboardService> SetClipboardService(std::unique_ptr<TClipboardService> service);

// A clipboard held in memory, installed for the lifetime of the object.
class TScopedClipboard : public TClipboardService {
public:
    TScopedClipboard();
    ~TScopedClipboard() override;
    TScopedClipboard(const TScopedClipboard&) = delete;
    TScopedClipboard& operator=(const TScopedClipboard&) = delete;

    QString AsText() const override { return FText; }
    void SetAsText(const QString& text) override { FText = text; }

private:
    QString FText;
    std::unique_ptr<TClipboardService> FPrevious;
};
