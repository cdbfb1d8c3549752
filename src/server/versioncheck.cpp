/*
 * Fetches a small text from the information server and reads a title and a web address from its
 * first two lines. The address is passed on only after IsWebAddress has accepted it.
 */
#include "server/versioncheck.h"

#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr int MaxRead = 511;

// From pos up to, not including, the first CR or the end of the text.
int LineEnd(const QByteArray& text, int pos)
{
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\0')
        ++pos;
    return pos;
}

} // namespace

std::optional<TVersionFile> ParseVersionFile(const QByteArray& answer)
{
    const QByteArray text = answer.left(MaxRead);
    if (text.isEmpty())
        return std::nullopt;
    TVersionFile file;
    int pos = LineEnd(text, 0);
    file.Title = text.left(pos);
    ++pos;
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    // Without a CR pos ends one past the text, so it is limited here. The address is then empty
    // and the answer is refused below.
    const int start = std::min(pos, int(text.size()));
    file.Address = text.mid(start, LineEnd(text, start) - start);
    if (!file.Title.contains("ZD.Paramix") || !file.Address.contains("http"))
        return std::nullopt;
    // The address comes over plain HTTP: only a real web address goes on to a browser.
    if (!IsWebAddress(QString::fromLatin1(file.Address)))
        return std::nullopt;
    return file;
}

bool IsWebAddress(const QString& address)
{
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()
           && address.startsWith(scheme + QLatin1String("://"), Qt::CaseInsensitive);
}

TInfoAnswer FetchVersionFile(const QString& base)
{
    QNetworkRequest request(QUrl(base + QLatin1String(VersionFilePath)));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("ZD.Paramix"));
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Neither reads from a cache nor stores the answer, and the two headers ask the same of caches
    // on the way, so the check sees the current text.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return InfoServerGet(request, kVersionFileCap);
}
