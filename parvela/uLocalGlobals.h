#pragma once
// The program's own string and path utilities, compiled into it rather than taken from the
// library: the localizer uses these instances.
#include "intf_Parvela.h"

// Created on first use; the same instance afterwards, until ReleaseLocalGlobals().
TStringUtils& LocalStringUtils();
// A path utilities object owning a string utilities object of its own.
TPathUtils& LocalPathUtils();
// Frees both (the program's ordered shut-down calls it); a later use creates them again.
void ReleaseLocalGlobals();
