// First step of the answer-key entry: grade, subject and sheet type, with the sheet's sample picture.
#pragma once

#include "AnswerKeySheetChoice.h"

#include <QDialog>

class QComboBox;
class QLabel;

class CAnswerKeyStep1Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CAnswerKeyStep1Dlg(QWidget* parent = nullptr);

    // The current selections; empty where nothing is selected.
    qmk::SheetChoice choice() const;

private:
    void OnInitDialog();
    void OnCardTypeChanged();

    QComboBox* m_grade;
    QComboBox* m_subject;
    QComboBox* m_cardType;
    QLabel* m_picture;
};
