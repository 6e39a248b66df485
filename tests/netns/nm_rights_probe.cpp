// Prints "allowed" or "denied": whether this user has administrative rights for switching, as
// the program asks for them (the capability, or NetworkManager's permission). Started by
// test_NetnsNm.cpp as different users; not a test of its own.
#include "os/System.h"

#include <cstdio>

int main() {
    std::printf("%s\n", os::MayChangeNetworkConfiguration() ? "allowed" : "denied");
    return 0;
}
