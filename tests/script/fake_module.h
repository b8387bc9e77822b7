#pragma once
// A stand-in for the module library in the runner's tests: entry points that open a small
// window with one control of each kind the scenario commands drive, and handlers that ask
// questions, run a modal dialog, ask for files, texts and choices, and wait on a pop-up list.

#include "script/module_library.h"

namespace zid::testing {

// Entry points "input" and "modi" opening the test window "FrmTest" + mode.
script::ModuleLibrary& FakeModule();
// Frees what the fake module still holds and restores the default user interface.
void ResetFakeModule();

}  // namespace zid::testing
