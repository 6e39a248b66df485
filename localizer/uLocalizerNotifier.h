#pragma once
// The component a form or frame places on itself to be translated: it translates its owner
// shortly after the owner has been built (a 10-millisecond timer, so a dialog created after a
// language was loaded is translated at its first tick) and again whenever a language is
// loaded. It is subscribed to the engine from its creation to its destruction.
#include "iLocalizer.h"
#include "uComponents.h"

#include <QObject>
#include <QTimer>
#include <memory>

class TLocalizerNotifier : public QObject, public TComponent, public ILSubscriber {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(bool Auto READ Auto WRITE SetAuto)
    Q_PROPERTY(QString AdvancedName READ AdvancedName WRITE SetAdvancedName)

public:
    // Raises "Localizer instance not initialized" when there is no engine.
    explicit TLocalizerNotifier(QObject* AOwner,
                                const QString& AName = QStringLiteral("Localizer"));
    ~TLocalizerNotifier() override;

    // When true (the default) the owner is translated by itself once it has been built.
    bool Auto() const { return FAuto; }
    void SetAuto(bool AValue) { FAuto = AValue; }
    // The form entry to translate the owner from; empty means the owner's own name.
    QString AdvancedName() const { return FAdvancedName; }
    void SetAdvancedName(const QString& AValue) { FAdvancedName = AValue; }
    // True once the owner has been translated.
    bool Localized() const { return FLocalized; }

    // Starts the first-translation timer when Auto is set.
    void Loaded() override;
    // Translates the owner now.
    void Localize();
    void LocaleChanged() override;

    // Raised after each translation caused by a language change.
    TNotifyEvent OnUpdate;

private:
    void TimerTick();

    bool FLocalized = false;
    bool FAuto = true;
    QString FAdvancedName;
    std::unique_ptr<QTimer> FTimer; // exists only when Auto was set at load time
};
