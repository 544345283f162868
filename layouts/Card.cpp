// The base layout's own values: no sheet uses them, but they belong to the program's binary contract.
#include "Card.h"

int Card::getmaxanswernum() const { return 200; }
int Card::getcodenum() const { return 4; }
int Card::getxnum() const { return 16; }
int Card::getynum() const { return 16; }
int Card::getcodex() const { return 100; }
int Card::getcodey() const { return 100; }
int Card::getrord(int) const { return 1; }

// Questions 1-10 in row 6 and 11-20 in row 12, from column 6; nothing beyond 20.
int Card::getpointx(int question) const
{
    return question >= 1 && question <= 20 ? 6 + (question - 1) % 10 : -1;
}

int Card::getpointy(int question) const
{
    if (question < 1 || question > 20)
        return 0;
    return question <= 10 ? 6 : 12;
}

int Card::getpointsize(int) const { return 4; }

// No built-in sheet carries subjective score boxes.
int Card::getsubjectiveitemscorex(int) const { return 0; }
int Card::getsubjectiveitemscorey(int) const { return 0; }
int Card::getsubjectiveitemscorevorh(int) const { return 0; }

Card::~Card() = default;
