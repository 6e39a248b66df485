#pragma once
// The profile editor's controller: the dialog does all the work, so it has no operations.
#include "iBrenvo.h"
#include "uDObject.h"

class TIpProfileEditorC : public TDObject, public IIpProfileEditorC {};
