#pragma once
// Running a form modally through one place, so that tests can answer a modal form as they
// answer message boxes: the handler fills the form and returns the modal result.
#include <functional>

class TForm;

using TModalHandler = std::function<int(TForm& AForm)>;

// Shows AForm modally (or hands it to the installed handler) and returns the modal result.
int ShowModalForm(TForm& AForm);

// Installs AHandler in place of the modal run and returns the previous one; an empty handler
// restores the real run.
TModalHandler SetModalHandler(TModalHandler AHandler);
