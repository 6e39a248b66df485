#pragma once
// Tells the window when the network configuration may have changed (another tool, a DHCP
// lease, NetworkManager, a switch of the program's own): the platform's change descriptor,
// watched on the GUI thread while someone looks, and a burst of changes (a switch makes many)
// told once. Nothing wakes the program while nothing changes.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

class TNetworkWatch : public QObject {
    Q_OBJECT

public:
    // Where changes come from: a descriptor that becomes readable on a change (-1: none, then
    // the watch asks once a second), and the generation, which moves on a change and consumes
    // what made the descriptor readable.
    struct TSource {
        std::function<int()> Descriptor;
        std::function<std::uint64_t()> Generation;
    };
    // The system's network configuration.
    static TSource SystemSource();

    explicit TNetworkWatch(QObject* AParent = nullptr, TSource ASource = SystemSource());
    ~TNetworkWatch() override;

    // Watches while active; the descriptor is asked for when first active.
    void SetActive(bool AValue);
    bool Active() const { return FActive; }
    void SetSource(TSource ASource);

    // How long a burst may last to be told once, in milliseconds.
    static constexpr int SettleInterval = 100;

signals:
    // On the GUI thread, at most once per burst of changes.
    void Changed();

private:
    void Noticed();
    void Look();

    TSource FSource;
    bool FActive = false;
    std::unique_ptr<QSocketNotifier> FNotifier; // none while inactive or without a descriptor
    QTimer FSettle;                             // from the first change of a burst to the look
    QTimer FPoll;                               // without a descriptor only
    std::optional<std::uint64_t> FToldGeneration;
};
