// The engine's scenario against NetworkManager, inside the client namespace of NmNamespace
// (started by test_NetnsNm.cpp under `ip netns exec`; not a test of its own): profiles
// switched through the program's model and the netsh tool land in NetworkManager's connection,
// and what is in force reads back through the live network view. The interface is the one
// $ZENTRIO_NETNS_LINK names; results are checked with nmcli and ip, independently of the engine.
#include "EngineScenario.h"

#include <QRegularExpression>

namespace {

// The saved profile's IPv4 method, addresses, gateway, routes (a static switch's gateway is a
// default route of the connection's own), DNS servers and ignore-auto-dns.
QString Saved() {
    return RunCommand(Tool("nmcli"),
                      {"-g",
                       "ipv4.method,ipv4.addresses,ipv4.gateway,ipv4.routes,ipv4.dns,"
                       "ipv4.ignore-auto-dns",
                       "connection", "show", qEnvironmentVariable("ZENTRIO_NM_PROFILE")})
        .output.trimmed()
        .replace('\n', '|');
}

class NmEngineScenario : public EngineScenarioBase {
protected:
    // Switches, and checks that the profile is in force and a second switch runs no tool.
    void SwitchInForce() {
        toolOutputs = 0;
        profile->Switch();
        EXPECT_GT(toolOutputs, 0) << "the tool did not run";
        EXPECT_TRUE(profile->IsActive());
        toolOutputs = 0;
        profile->Switch();
        EXPECT_EQ(toolOutputs, 0) << "switching a profile in force ran the tool";
    }
};

TEST_F(NmEngineScenario, EachProfileKindLandsInTheConnectionAndReadsAsInForce) {
    // Root has the capability; another user has NetworkManager's permission here.
    ASSERT_TRUE(gSystemUtils->IsAdmin());
    struct Case {
        const char* name;
        std::function<void()> set;
        QString saved;
        QString addressPattern;
        bool autoIp;
        QString dns;
    } cases[] = {
        {"static with gateway and DNS",
         [&] {
             Static(MakeIp(198, 51, 100, 10), MakeIp(198, 51, 100, 1), false,
                    MakeIp(203, 0, 113, 53));
         },
         "manual|198.51.100.10/24||0.0.0.0/0 198.51.100.1 1|203.0.113.53|yes",
         "inet 198\\.51\\.100\\.10/24", false, "203.0.113.53"},
        {"static with two DNS servers",
         [&] {
             Static(MakeIp(198, 51, 100, 12), MakeIp(198, 51, 100, 1), false,
                    MakeIp(203, 0, 113, 53));
             profile->SetAlternateDns(MakeIp(203, 0, 113, 54));
         },
         "manual|198.51.100.12/24||0.0.0.0/0 198.51.100.1 1|203.0.113.53,203.0.113.54|yes",
         "inet 198\\.51\\.100\\.12/24", false, "203.0.113.53,203.0.113.54"},
        {"static without gateway, DNS from DHCP",
         [&] { Static(MakeIp(198, 51, 100, 11), MakeIp(0, 0, 0, 0), true); },
         "manual|198.51.100.11/24||||no", "inet 198\\.51\\.100\\.11/24", false, ""},
        {"DHCP with a static DNS server", [&] { Dhcp(false, MakeIp(203, 0, 113, 53)); },
         "auto||||203.0.113.53|yes", "inet 192\\.0\\.2\\.1[0-9][0-9]/24", true, "203.0.113.53"},
        {"DHCP with DNS from DHCP", [&] { Dhcp(true); }, "auto|||||no",
         "inet 192\\.0\\.2\\.1[0-9][0-9]/24", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        SwitchInForce();
        EXPECT_EQ(Saved().toStdString(), c.saved.toStdString());
        const QString addresses = Ip({"-4", "-o", "addr", "show", "dev", Link()});
        EXPECT_TRUE(QRegularExpression(c.addressPattern).match(addresses).hasMatch())
            << addresses.toStdString();
        EXPECT_EQ(adapter->AutoIP(), c.autoIp);
        EXPECT_EQ(adapter->DNS().toStdString(), c.dns.toStdString());
        EXPECT_EQ(adapter->AutoDNS(), c.dns.isEmpty());
    }
}

} // namespace
