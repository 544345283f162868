// The texts of an .xlsx workbook: its shared strings, rich and inline texts, and the format's escapes.
#include "XlsxStrings.h"

#include "XlsxPart.h"

namespace qmk {

// Only "_x", four characters that parse as hexadecimal, and a closing "_" form an escape; anything
// else is copied as it stands, so "_x0041_" becomes "A" while "_x12_" and "_xZZZZ_" stay
// unchanged.
QString DecodeEscapes(const QString& text)
{
    // Without "_x" no escape can be present, so the text is handed back as is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                // Together with the loop's increment this moves past all seven characters of the
                // escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::string> ReadRichText(XlsxPart& part)
{
    QString text;
    int phoneticDepth = 0;
    // depth counts the elements opened below the one the reader stood on and reaches zero at that
    // element's end; a <t> read by readElementText is read through its end, so it is never
    // counted. A <t> inside <rPh> is counted as an element instead, which leaves phonetic hints
    // out of the text.
    for (int depth = 1; depth > 0 && part.readNext();) {
        if (part.isStartElement() && part.name() == u"t" && phoneticDepth == 0) {
            text += part.readElementText();
            // The limit applies to all runs together; refusing makes the next readNext return
            // false, which ends the loop.
            if (text.size() > XlsxPart::kMaxTextLength)
                part.refuse();
        } else if (part.isStartElement()) {
            ++depth;
            if (part.name() == u"rPh")
                ++phoneticDepth;
        } else if (part.isEndElement()) {
            --depth;
            if (part.name() == u"rPh")
                --phoneticDepth;
        }
    }
    if (part.refused())
        return std::nullopt;
    return DecodeEscapes(text).toStdString();
}

std::optional<std::vector<std::string>> ReadSharedStrings(XlsxPart& part)
{
    std::vector<std::string> strings;
    while (part.readNext()) {
        if (!part.isStartElement() || part.name() != u"si")
            continue;
        // Once kMaxSharedStrings are held, any further <si> fails the whole part rather than being
        // read.
        std::optional<std::string> text = strings.size() < kMaxSharedStrings ? ReadRichText(part) : std::nullopt;
        if (!text)
            return std::nullopt;
        strings.push_back(std::move(*text));
    }
    if (!part.completed())
        return std::nullopt;
    return strings;
}

} // namespace qmk
