#pragma once
// Hands Qt the project's own accessible interfaces for the forms and the custom controls, which
// draw themselves and so would otherwise be blank to assistive technology. Call once the
// application object exists; further calls do nothing.
void InstallAccessibleFactory();
