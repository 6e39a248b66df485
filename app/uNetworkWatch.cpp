#include "uNetworkWatch.h"

#include "os/System.h"

#include <QSocketNotifier>

namespace {

constexpr int PollInterval = 1000; // milliseconds, without a descriptor only

} // namespace

TNetworkWatch::TSource TNetworkWatch::SystemSource() {
    return {os::NetworkConfigurationChangeDescriptor, os::NetworkConfigurationGeneration};
}

TNetworkWatch::TNetworkWatch(QObject* AParent, TSource ASource)
    : QObject(AParent), FSource(std::move(ASource)) {
    FSettle.setSingleShot(true);
    FSettle.setInterval(SettleInterval);
    connect(&FSettle, &QTimer::timeout, this, &TNetworkWatch::Look);
    FPoll.setInterval(PollInterval);
    connect(&FPoll, &QTimer::timeout, this, &TNetworkWatch::Look);
}

TNetworkWatch::~TNetworkWatch() = default;

void TNetworkWatch::SetSource(TSource ASource) {
    const bool active = FActive;
    SetActive(false);
    FSource = std::move(ASource);
    FToldGeneration.reset();
    SetActive(active);
}

void TNetworkWatch::SetActive(bool AValue) {
    if (AValue == FActive)
        return;
    FActive = AValue;
    FSettle.stop();
    FPoll.stop();
    FNotifier.reset();
    if (!FActive)
        return;
    const int descriptor = FSource.Descriptor ? FSource.Descriptor() : -1;
    if (descriptor < 0) {
        FPoll.start();
        return;
    }
    FNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TNetworkWatch::Noticed);
}

void TNetworkWatch::Noticed() {
    // The rest of the burst stays unread until the look: the descriptor stays readable, so it
    // is not watched meanwhile.
    FNotifier->setEnabled(false);
    FSettle.start();
}

void TNetworkWatch::Look() {
    // A failed look is no news: the rows' paint reports what cannot be read.
    std::optional<std::uint64_t> generation;
    try {
        generation = FSource.Generation();
    } catch (...) {
    }
    if (FNotifier)
        FNotifier->setEnabled(true);
    if (!generation || generation == FToldGeneration)
        return;
    FToldGeneration = generation;
    emit Changed();
}
