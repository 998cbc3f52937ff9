#pragma once
#include "platform/form.h"

class TMemo;

// The description window: the fixed Swedish description of the program.
class TfrmInfo : public platform::Form {
    Q_OBJECT
public:
    TfrmInfo();
    TMemo* Memo1 = nullptr;
};

// The description, line by line.
QString descriptionText();
