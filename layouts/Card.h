// The answer-sheet layout interface: grid size, exam-number area and the bubble cells of every question.
#pragma once

#include "GridoraExport.h"

// Columns and rows count from 1. Option k (k = 0 for A) of question q lies in cell
// (getpointx(q) + k, getpointy(q)) when getrord(q) is 1 (options run right) and in cell
// (getpointx(q), getpointy(q) + k) when it is 0 (options run down); digit d of the exam
// number lies in row getcodey() + d. The getters' order is the binary contract with the
// program, so new members go after the destructor.
class GRIDORA_EXPORT Card {
public:
    virtual int getmaxanswernum() const;
    virtual int getcodenum() const;
    virtual int getxnum() const;
    virtual int getynum() const;
    virtual int getcodex() const;
    virtual int getcodey() const;
    virtual int getrord(int question) const;
    virtual int getpointx(int question) const;
    virtual int getpointy(int question) const;
    virtual int getpointsize(int question) const;
    virtual int getsubjectiveitemscorex(int item) const;
    virtual int getsubjectiveitemscorey(int item) const;
    virtual int getsubjectiveitemscorevorh(int item) const;

    // Layouts are created by name and deleted through Card*.
    virtual ~Card();
};
