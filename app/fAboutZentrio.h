#pragma once
// The About dialog of this program: its name, colour and picture on the base About form.
#include "fAbout.h"

class TAboutZentrio : public TAboutForm {
    Q_OBJECT

public:
    explicit TAboutZentrio(QWidget* AParent = nullptr);
};
