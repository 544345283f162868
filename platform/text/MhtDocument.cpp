// Parses single-file web archives: MIME headers, part boundaries, transfer encodings and the page charset.
#include "MhtDocument.h"

#include "Gbk.h"
#include "TextFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <map>

namespace qmk {
namespace {

using Headers = std::map<QByteArray, QByteArray>; // lower-case names

// For "text/html; charset=\"gbk\"" the value is "text/html" and params hold charset = gbk; a
// parameter given twice keeps its last value.
struct HeaderValue {
    QByteArray value;                         // before the first ";", lower case
    std::map<QByteArray, QByteArray> params;  // lower-case names, quotes removed
};

// The body is still in its transfer encoding; DecodeBody undoes that.
struct RawPart {
    Headers headers;
    QByteArray body;
};

// Splits at the first empty line: headers before it, body after. A block without one is all headers.
RawPart SplitHeaders(const QByteArray& bytes)
{
    // Without an empty line both stay at the end: the block is all headers and the body is empty.
    qsizetype bodyStart = bytes.size();
    qsizetype headerEnd = bytes.size();
    // The earlier separator wins, so CRLF headers followed by a "\n\n" inside the body still split
    // at the CRLF one.
    for (const QByteArray& separator : {QByteArray("\r\n\r\n"), QByteArray("\n\n")}) {
        const qsizetype at = bytes.indexOf(separator);
        if (at >= 0 && at < headerEnd) {
            headerEnd = at;
            bodyStart = at + separator.size();
        }
    }
    RawPart part;
    // Points at the value of the latest header so a folded line can extend it; std::map keeps that
    // pointer valid as later headers are inserted. A folded line before any header is dropped.
    QByteArray* last = nullptr;
    for (QByteArray line : bytes.left(headerEnd).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && last) {
            *last += ' ' + line.trimmed(); // a folded header continues the one before
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or starting with one, is no header; a name given twice keeps its
        // last value.
        if (colon <= 0)
            continue;
        last = &(part.headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed());
    }
    part.body = bytes.mid(bodyStart);
    return part;
}

HeaderValue ParseHeaderValue(const QByteArray& text)
{
    HeaderValue result;
    const QList<QByteArray> fields = text.split(';');
    result.value = fields.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf('=');
        if (equals < 0)
            continue;
        QByteArray value = fields[i].mid(equals + 1).trimmed();
        // Quotes are removed only when the value both starts and ends with one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        result.params[fields[i].left(equals).trimmed().toLower()] = value;
    }
    return result;
}

QByteArray Header(const Headers& headers, const char* name)
{
    const auto it = headers.find(name);
    return it == headers.end() ? QByteArray() : it->second;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        // "=" at the end of a line is a soft break: it and the line break vanish, joining the
        // lines.
        if (text.mid(i + 1, 2) == "\r\n") { // soft line break
            i += 2;
        } else if (text.mid(i + 1, 1) == "\n") {
            i += 1;
        } else if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += '='; // a stray "=" stays as it is
        }
    }
    return out;
}

QByteArray DecodeBody(const RawPart& part)
{
    const QByteArray encoding = Header(part.headers, "content-transfer-encoding").trimmed().toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(part.body);
    if (encoding == "quoted-printable")
        return DecodeQuotedPrintable(part.body);
    // Any other encoding, or none, leaves the body as it is.
    return part.body;
}

// The charset of the part's header, else the one the page declares in a meta element.
QByteArray CharsetOf(const HeaderValue& contentType, const QByteArray& html)
{
    // A charset in the part's header wins over one the page declares.
    if (const auto it = contentType.params.find("charset"); it != contentType.params.end())
        return it->second.toLower();
    static const QRegularExpression meta(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first 2048 bytes are searched, read as Latin-1 so any byte can be matched; no
    // declaration means UTF-8.
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(html.left(2048)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray("utf-8");
}

QString DecodeText(const QByteArray& bytes, const QByteArray& charset)
{
    // CharsetOf returns the name in lower case, so these names compare without regard to case.
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "cp936"
        || charset == "x-gbk" || charset == "windows-936") {
        return QString::fromStdString(FromGbk(std::string_view(bytes.constData(), bytes.size())));
    }
    QStringDecoder decoder(charset.constData());
    // A charset Qt does not know is read as UTF-8.
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromUtf8(bytes);
}

QString ContentIdOf(const Headers& headers)
{
    // The angle brackets are removed so "<img1@x>" matches the path of the URL "cid:img1@x".
    QByteArray id = Header(headers, "content-id").trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2);
    return QString::fromLatin1(id);
}

// The parts between the boundary lines; nothing when the closing boundary never comes (a cut file).
std::optional<std::vector<RawPart>> SplitMultipart(const QByteArray& body, const QByteArray& boundary)
{
    const QByteArray delimiter = "--" + boundary;
    std::vector<RawPart> parts;
    // A delimiter counts only at the body's start or right after a line break; none means the text
    // is not this multipart.
    qsizetype at = body.startsWith(delimiter) ? 0 : body.indexOf("\n" + delimiter);
    if (at < 0)
        return std::nullopt;
    // Steps past the line break so the position is at the delimiter's "--".
    if (body[at] == '\n')
        ++at;
    for (;;) {
        const qsizetype after = at + delimiter.size();
        // A delimiter followed by "--" closes the archive: the parts so far are the result, and
        // any text after it is dropped.
        if (body.mid(after, 2) == "--")
            return parts;
        // The rest of the delimiter line (a CR or padding) is no part of the next part.
        const qsizetype lineEnd = body.indexOf('\n', after);
        if (lineEnd < 0)
            return std::nullopt;
        const qsizetype next = body.indexOf("\n" + delimiter, lineEnd + 1);
        if (next < 0)
            return std::nullopt;
        // The part runs to the line break before the next delimiter; the CR of a CRLF break
        // belongs to that break and is chopped.
        QByteArray bytes = body.mid(lineEnd + 1, next - lineEnd - 1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        parts.push_back(SplitHeaders(bytes));
        // Points at the next delimiter's "--", where the loop reads it.
        at = next + 1;
    }
}

} // namespace

std::optional<MhtDocument> MhtDocument::load(const std::filesystem::path& file)
{
    const auto bytes = ReadFileBytes(file);
    if (!bytes)
        return std::nullopt;
    return parse(QByteArray::fromStdString(*bytes));
}

std::optional<MhtDocument> MhtDocument::parse(const QByteArray& bytes)
{
    const RawPart message = SplitHeaders(bytes);
    const HeaderValue type = ParseHeaderValue(Header(message.headers, "content-type"));
    std::vector<RawPart> rawParts;
    // A multipart message needs a boundary; a lone HTML message is its own page; any other type
    // leaves no parts, and parsing fails below for want of a page.
    if (type.value.startsWith("multipart/")) {
        const auto boundary = type.params.find("boundary");
        if (boundary == type.params.end() || boundary->second.isEmpty())
            return std::nullopt;
        auto split = SplitMultipart(message.body, boundary->second);
        if (!split)
            return std::nullopt;
        rawParts = std::move(*split);
    } else if (type.value == "text/html") {
        rawParts.push_back(message);
    }

    // The page is the part the archive names as its start, else its first HTML part.
    const auto start = type.params.find("start");
    // The start parameter is a content ID in angle brackets; passing it as a one-header map lets
    // ContentIdOf strip them.
    const QString startId = start == type.params.end() ? QString()
                                                       : ContentIdOf({{"content-id", start->second}});
    const RawPart* page = nullptr;
    MhtDocument document;
    for (const RawPart& raw : rawParts) {
        Part part{QString::fromUtf8(Header(raw.headers, "content-location").trimmed()), ContentIdOf(raw.headers),
                  DecodeBody(raw)};
        const bool isHtml = ParseHeaderValue(Header(raw.headers, "content-type")).value == "text/html";
        // With a start named, only the part of that ID can be the page, HTML or not; the first
        // match wins.
        const bool wanted = startId.isEmpty() ? isHtml : part.contentId == startId;
        if (wanted && !page)
            page = &raw;
        document.m_parts.push_back(std::move(part));
    }
    if (!page)
        return std::nullopt;
    // Each raw part adds one Part in the same order and rawParts is not changed afterwards, so the
    // page's index in rawParts is its index in m_parts.
    const Part& pagePart = document.m_parts[static_cast<std::size_t>(page - rawParts.data())];
    document.m_html = DecodeText(pagePart.body, CharsetOf(ParseHeaderValue(Header(page->headers, "content-type")),
                                                          pagePart.body));
    QString location = pagePart.location;
    // A page without its own location takes the message's; with neither, the base URL stays empty.
    if (location.isEmpty())
        location = QString::fromUtf8(Header(message.headers, "content-location").trimmed());
    document.m_baseUrl = QUrl(location);
    return document;
}

std::optional<QByteArray> MhtDocument::resource(const QUrl& reference) const
{
    if (reference.scheme().compare(QLatin1String("cid"), Qt::CaseInsensitive) == 0) {
        for (const Part& part : m_parts) {
            // A part without a content ID never matches, even an empty cid: path.
            if (!part.contentId.isEmpty() && part.contentId == reference.path())
                return part.body;
        }
        return std::nullopt;
    }
    // A relative reference is resolved against the page's location; with no base it is used as
    // written.
    const QUrl target = m_baseUrl.isEmpty() ? reference : m_baseUrl.resolved(reference);
    for (const Part& part : m_parts) {
        if (part.location.isEmpty())
            continue;
        const QUrl location(part.location);
        // A part matches when its location is the reference as written, equals the resolved
        // target, or resolves against the base to the target; the first match wins.
        if (part.location == reference.toString() || location == target
            || (!m_baseUrl.isEmpty() && m_baseUrl.resolved(location) == target)) {
            return part.body;
        }
    }
    return std::nullopt;
}

} // namespace qmk
