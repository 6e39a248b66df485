#pragma once
// The library's load sequence: installs the concrete factories while the library is loaded,
// before the loader returns to the program, so that every export can be called at once.

// Step one: installs the utility classes' factory.
void InitializeParvelaFactories();
// Step two, the library's main block: installs the task manager's factory.
void RunParvelaMainBlock();
