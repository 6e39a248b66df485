/*
 * The settings root creates and solely owns its profiles and adapters collections.
 */
#include "uBrenvoSettings.h"

TBrenvoSettings::TBrenvoSettings(QObject* AParent)
    : QObject(AParent), FProfiles(std::make_unique<TProfilesSettings>()),
      FAdapters(std::make_unique<TAdaptersSettings>()) {}

TBrenvoSettings::~TBrenvoSettings() = default;
