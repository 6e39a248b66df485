#pragma once
// The library's concrete factory for the utility classes.
#include "intf_Parvela.h"

class ParvelaFactoryImpl : public ParvelaFactory {
public:
    // Makes this factory the one ParvelaFactory forwards to.
    static void Install();

protected:
    TStringUtils* DoCreateStringUtils() const override;
    TPathUtils* DoCreatePathUtils() const override;
    TFolderUtils* DoCreateFolderUtils() const override;
    TFileUtils* DoCreateFileUtils() const override;
    TRegistryUtils* DoCreateRegistryUtils() const override;
    TOptions* DoCreateOptions() const override;
    TSystemUtils* DoCreateSystemUtils() const override;
};
