// A page view for the local help archives: shows one .mht page with its pictures, follows page links in place.
#pragma once

#include "MhtDocument.h"

#include <QTextBrowser>

#include <optional>

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows the archive at `path`, or an error page naming it when it cannot be read.
    void navigate(const QString& path);
    const QString& currentPage() const { return m_currentPage; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);

    QString m_currentPage;
    std::optional<qmk::MhtDocument> m_document;
};
