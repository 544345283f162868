// Fetching a file over HTTP through Qt Network, in a local event loop.
#include "Download.h"

#include "TextFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace qmk {
namespace {

// Version files and release notes are small; anything far larger is not what we asked for.
constexpr qint64 kMaxDownloadBytes = 4 * 1024 * 1024;

// The millisecond count is cut to 32 bits, so the tick wraps roughly every 49.7 days; it only has
// to differ between fetches.
std::uint32_t MillisecondTick()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

QString WithTickQuery(const QString& address, std::uint32_t tick)
{
    const QChar separator = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return address + separator + QStringLiteral("skq=") + QString::number(tick);
}

bool DownloadToFile(const QString& address, const std::filesystem::path& file, std::chrono::milliseconds timeout)
{
    const QUrl url(WithTickQuery(address, MillisecondTick()));
    // A relative or unparsable address fails here, before any request is sent.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Qt aborts the reply when no bytes move for this long, so a slow but steady transfer may run
    // longer than the timeout in total.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    QNetworkReply* reply = network.get(request);
    // The reply is also the receiver, so the connection ends with the reply; abort() leaves an
    // error set, which makes the result false below.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxDownloadBytes)
            reply->abort();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply may already be finished before the loop could start; excluding user input keeps
    // clicks and keys queued until the loop ends.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means the reply carried no HTTP status, as for a non-HTTP scheme, and is accepted
    // only when Qt reports no error.
    const bool success = reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
    const QByteArray body = success ? reply->readAll() : QByteArray();
    return success && WriteFileAtomically(file, std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
}

} // namespace qmk
