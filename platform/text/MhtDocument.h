// A single-file web page archive (MIME multipart/related): the page's text and the pictures it embeds.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <vector>

namespace qmk {

class MhtDocument {
public:
    // Reads and parses the archive; nothing when the file cannot be read or holds no page.
    static std::optional<MhtDocument> load(const std::filesystem::path& file);
    // Parses archive bytes; a plain HTML message without parts counts as a page alone.
    static std::optional<MhtDocument> parse(const QByteArray& bytes);

    // The page's HTML, decoded from its charset (GBK family, UTF-8, or what the part or page declares).
    const QString& html() const { return m_html; }
    // The address the page was saved from, against which relative references resolve; may be empty.
    const QUrl& baseUrl() const { return m_baseUrl; }

    // The decoded bytes of the part a reference of the page names: "cid:<content id>", the part's
    // location as written, or a location relative to the page. Nothing for an unknown reference.
    std::optional<QByteArray> resource(const QUrl& reference) const;

private:
    struct Part {
        QString location;  // Content-Location as written
        QString contentId; // Content-ID without angle brackets
        QByteArray body;   // after the transfer encoding is undone
    };

    QString m_html;
    QUrl m_baseUrl;
    std::vector<Part> m_parts;
};

} // namespace qmk
