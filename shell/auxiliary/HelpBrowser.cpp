// A page view for the local help archives: shows one .mht page with its pictures, follows page links in place.
#include "HelpBrowser.h"

#include <QDir>
#include <QFileInfo>

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are ours to follow: a page of the help folder opens here, an anchor scrolls, and a link
    // that would need a browser window of its own (a web page, a new window) does nothing.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

void HelpBrowser::navigate(const QString& path)
{
    m_currentPage = path;
    m_document = qmk::MhtDocument::load(path.toStdString());
    if (!m_document) {
        document()->setBaseUrl(QUrl());
        setHtml(QStringLiteral("<h3>无法显示此页</h3><p>%1</p>").arg(path.toHtmlEscaped()));
        return;
    }
    document()->setBaseUrl(m_document->baseUrl());
    setHtml(m_document->html());
}

QVariant HelpBrowser::loadResource(int, const QUrl& name)
{
    if (!m_document)
        return {};
    const auto bytes = m_document->resource(name);
    return bytes ? QVariant(*bytes) : QVariant();
}

void HelpBrowser::followLink(const QUrl& link)
{
    const QString fileName = QFileInfo(link.path()).fileName();
    if (fileName.endsWith(QLatin1String(".mht"), Qt::CaseInsensitive)) {
        navigate(QFileInfo(m_currentPage).dir().filePath(fileName));
        return;
    }
    const bool onThisPage = m_document && (link.path().isEmpty() || link.path() == m_document->baseUrl().path());
    if (link.hasFragment() && onThisPage)
        scrollToAnchor(link.fragment());
}
