#pragma once
// A source of network changes under the test's control, behaving as the system's does: a
// change makes its descriptor readable and moves the generation; asking the generation
// consumes what made the descriptor readable.
#include "uNetworkWatch.h"

#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

class FakeNetworkChanges {
public:
    FakeNetworkChanges() : FDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~FakeNetworkChanges() { ::close(FDescriptor); }
    FakeNetworkChanges(const FakeNetworkChanges&) = delete;
    FakeNetworkChanges& operator=(const FakeNetworkChanges&) = delete;

    // One change; a wake-up alone (moved false) is what a change already read looks like.
    void Change(bool AMoved = true) {
        const std::uint64_t one = 1;
        if (::write(FDescriptor, &one, sizeof one) != sizeof one)
            throw std::runtime_error("eventfd");
        if (AMoved)
            ++FGeneration;
    }
    TNetworkWatch::TSource Source() {
        return {[this] { return FDescriptor; },
                [this] {
                    ++Looks;
                    std::uint64_t count = 0;
                    [[maybe_unused]] const ssize_t got = ::read(FDescriptor, &count, sizeof count);
                    if (Failing)
                        throw std::runtime_error("the network cannot be read");
                    return FGeneration;
                }};
    }

    int Looks = 0;        // how often the generation was asked
    bool Failing = false; // asking it throws

private:
    int FDescriptor;
    std::uint64_t FGeneration = 1;
};
