#pragma once
// Everything a window is built from, in one include.
#include "uActions.h"
#include "uApplication.h"
#include "uComCtrls.h"
#include "uComponents.h"
#include "uExtCtrls.h"
#include "uForms.h"
#include "uMenus.h"
#include "uMessageBox.h"
#include "uStdCtrls.h"
