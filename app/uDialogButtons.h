#pragma once
// OK and Cancel as every dialog of the program has them: OK is the default button and accepts,
// Cancel rejects, both at the right of a row.
#include "uComponentLayer.h"

#include <QHBoxLayout>

// Creates the two buttons, owned by AForm (named buOk and buCancel), and the row that holds them.
QHBoxLayout* MakeOkCancel(TForm* AForm, TButton*& AOk, TButton*& ACancel);
