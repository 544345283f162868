// The common part of the two answer pickers: a prompt, eight option letters and OK.
#pragma once

#include <QDialog>

#include <array>
#include <string>

class QAbstractButton;

// Offers option letters A..H of one question, only as many as the chosen layout prints for it.
// The answer is taken when OK is pressed; Esc and the close box leave it empty.
class AnswerPickerDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of one picker window.
    struct Controls {
        int dialogId;
        const char* caption;
        int promptId;
        std::array<int, 8> optionIds; // A..H
    };

    // The checked letters in the order A to H, as taken by OK; empty when nothing was chosen.
    const std::string& answer() const { return m_answer; }

protected:
    // `exclusive`: radio buttons of which one may be checked, else independent check boxes.
    AnswerPickerDlg(int question, const Controls& controls, bool exclusive, QWidget* owner);

private:
    void OnOK();

    std::array<QAbstractButton*, 8> m_options{};
    std::string m_answer;
};
