// The camera recognition settings: view cropping, border correction and the edge-fitting tolerances.
#pragma once

#include "RecognitionSettings.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// After exec() returns QDialog::Accepted the RecognitionValues members hold what was just stored in
// qmk.ini; after a cancel nothing was stored and they are not to be used.
class CAdvancedSettingsDlg : public QDialog, public qmk::RecognitionValues {
    Q_OBJECT
public:
    explicit CAdvancedSettingsDlg(QWidget* parent = nullptr);

private:
    void buildControls();
    void OnInitDialog();
    void showForm(const qmk::RecognitionForm& form);
    qmk::RecognitionForm controlValues() const;
    // The controls' values, or nothing after the range message when the border value is outside 1..15.
    std::optional<qmk::RecognitionForm> takeControlValues();

    void OnBlackBorderCut();
    void OnBorderSpin(bool up);
    void OnRestore();
    void OnHelp();
    void OnOK();

    QCheckBox* m_picCut = nullptr;
    std::array<QLineEdit*, qmk::kMarginCount> m_margins{};
    QRadioButton* m_white = nullptr;
    QRadioButton* m_black = nullptr;
    QCheckBox* m_blackBorderCut = nullptr;
    QLineEdit* m_borderValue = nullptr;
    QCheckBox* m_blackBorderCutCorner = nullptr;
    QLineEdit* m_cornerArea = nullptr;
    std::array<QComboBox*, qmk::kRecognitionListCount> m_lists{};
};

// Runs the dialog modally over the camera window; true when new values were stored, then in `values`.
bool RunAdvancedSettings(QWidget* cameraWindow, qmk::RecognitionValues& values);
