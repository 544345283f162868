// IDD 215 "导入主观题设置模板": the template file to set the essay questions up from.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class CImportTemplateDlg : public QDialog {
    Q_OBJECT

public:
    explicit CImportTemplateDlg(QWidget* parent);

    // The path typed or chosen, once the dialog closed with OK.
    const std::string& TemplatePath() const { return m_strTemplatePath; }

private:
    void OnBrowse();
    void OnOK();

    QLineEdit* m_edtPath;
    std::string m_strTemplatePath;
};
