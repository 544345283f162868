// The speech test window: speaks a Chinese and an English sample so the teacher can check the voice.
#pragma once

#include "Speech.h"

#include <QDialog>

#include <optional>

class QPlainTextEdit;

class CVoiceTestDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVoiceTestDlg(QWidget* parent = nullptr);

private:
    void OnChineseTest();
    void OnEnglishTest();
    void Speak(const QPlainTextEdit* edit);
    void OnOK();

    std::optional<qmk::Speech> m_pVoice;
    QPlainTextEdit* m_chineseText;
    QPlainTextEdit* m_englishText;
};
