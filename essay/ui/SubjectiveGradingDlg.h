// IDD 212 "主观题（问答题）阅卷": scores the essay questions of every student of the grade.
#pragma once

#include "CollabSession.h"
#include "ScoringKeys.h"
#include "SubjectiveResultFile.h"
#include "SubjectiveScoringModel.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <optional>
#include <string>

class CEditListCtrl;
class CScrollBarImageStatic;
class ControlResizer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWindow;
class ReportList;

// A view on a SubjectiveScoringModel: the students of the grade's result.csv with their essay-area
// pictures, the question list, the keypad and the keys that act as it, templates and the result file.
// Every member cleans up after itself, so the window owns whatever it holds simply as members.
class CSubjectiveGradingDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSubjectiveGradingDlg(QWidget* parent = nullptr);
    ~CSubjectiveGradingDlg() override;

protected:
    // Enter never closes the window; Esc, the close box and "关闭" do, once the teacher has answered
    // whether to save the scores given since the last save.
    void accept() override {}
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    // On the window: the keys that act as the keypad and the right press that opens the picture's menu,
    // both passed on afterwards. On the count edit: its first focus makes "设置" the default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Menu "设置" → "协同阅卷": the collaboration window, working on this window's session.
    void OnCollabGrading();

private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
    void OnInitDialog();

    void OnStudentClick(int row);
    void loadPicture();
    void showPictureMenu(const QPoint& globalPosition);
    void OnRotate(double degrees);
    void OnHideStudentInfo();

    void OnSetup();
    void OnImportTemplate();
    // What the teacher is to be told of scores that did not go back; empty when nothing.
    std::string takeSavedScores();
    void OnSaveTemplate();
    void OnSaveResults();
    // Writes result_zgt.csv: what was written, otherwise nothing and the failure shown.
    std::optional<qmk::ResultSave> saveResults();
    // With scores given since the last save: "是" saves them and closes, "否" closes, "取消" stays. False
    // when the window is to stay open, also after a save that failed.
    bool offerToSaveOnClose();
    void OnKeypad(const qmk::KeypadPress& press);
    void OnConfirm();

    // What this copy serves as a collaboration server: the grade and subject of the program and the
    // grade's result.csv.
    qmk::ServedExam servedExam() const;
    // The rows of a result file fetched from another copy's server replace those of the previous fetch.
    void OnResultFetched(const qmk::ResultFileContent& content);

    // The lists and texts from the model.
    void showQuestionSetup();
    void showStudentRow(int row);
    void showSheet();
    void updateCounters();

    qmk::SubjectiveScoringModel m_model;
    std::string m_strGrade; // [LastTime] when the window opened, fixed while it is open
    // The collaboration's sockets, accounts and logins live as long as this window, whether or not the
    // collaboration window is open.
    qmk::CollabSession m_collab{[this] { return servedExam(); }};
    ControlResizer* m_resizer = nullptr;
    QPointer<QWindow> m_filteredWindow; // the native window whose input the filter sees

    CScrollBarImageStatic* m_view = nullptr;
    QComboBox* m_cmbGrade = nullptr;
    QCheckBox* m_chkHideStudentInfo = nullptr;
    ReportList* m_lstStudents = nullptr;
    CEditListCtrl* m_lstQuestions = nullptr;
    QLineEdit* m_edtCount = nullptr;
    QPushButton* m_btnSetup = nullptr;
    QLineEdit* m_edtEntry = nullptr;
    QLineEdit* m_edtRunningText = nullptr;
    QLabel* m_lblCurrentRow = nullptr;
    QLabel* m_lblCurrentQuestion = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblScored = nullptr;
    QLabel* m_lblUnscored = nullptr;
};
