// A help page: the MIME parts of a single-file web archive, its charset and the pictures it embeds.
#include "FuzzInput.h"
#include "MhtDocument.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto page = qmk::MhtDocument::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (page) {
        page->resource(QUrl(QStringLiteral("image001.png")));
        page->resource(page->baseUrl().resolved(QUrl(QStringLiteral("files/a.gif"))));
    }
    return 0;
}
