/*
 * Applies the loaded translation to the widget that owns this component, once that owner has
 * finished building and again whenever a language is loaded. It subscribes to the engine when
 * constructed, so the engine must already exist, and it unsubscribes when destroyed. In automatic
 * mode, Loaded starts a 10 ms timer that polls until the owner is no longer loading.
 */
#include "uLocalizerNotifier.h"

#include "Localizer.Localizer.h"
#include "uApplication.h"

#include <QWidget>

namespace {

QObject* RequireLocalizer(QObject* AOwner) {
    if (!LocalizerInstance())
        throw Exception(QStringLiteral("Localizer instance not initialized"));
    return AOwner;
}

} // namespace

TLocalizerNotifier::TLocalizerNotifier(QObject* AOwner, const QString& AName)
    : QObject(RequireLocalizer(AOwner)), TComponent(this) {
    setObjectName(AName);
    LocalizerInstance()->Subscribe(this);
}

TLocalizerNotifier::~TLocalizerNotifier() {
    if (TLocalizer* localizer = LocalizerInstance())
        localizer->Unsubscribe(this);
}

void TLocalizerNotifier::Loaded() {
    TComponent::Loaded();
    // Starts no second timer if Loaded runs again.
    if (!FAuto || FTimer)
        return;
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(10);
    connect(FTimer.get(), &QTimer::timeout, this,
            [this] { HandleExceptions([this] { TimerTick(); }); });
    FTimer->start();
}

void TLocalizerNotifier::TimerTick() {
    if (FLocalized) {
        FTimer->stop();
        return;
    }
    const TComponent* owner = AsComponent(Owner());
    if (owner && owner->IsLoading())
        return; // the owner is still being built
    Localize();
}

void TLocalizerNotifier::Localize() {
    // Set first, so any later tick stops the timer even if LocalizeForm throws.
    FLocalized = true;
    if (FTimer)
        FTimer->stop();
    TLocalizer* localizer = LocalizerInstance();
    auto* owner = qobject_cast<QWidget*>(Owner());
    if (localizer && owner)
        localizer->LocalizeForm(owner, FAdvancedName);
}

void TLocalizerNotifier::LocaleChanged() {
    Localize();
    if (OnUpdate)
        OnUpdate(this);
}
