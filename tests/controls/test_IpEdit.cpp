// The address edit: parsing and formatting, the ranges, typing into the four fields.
#include "ControlsTestKit.h"
#include "OvIpEdit.h"
#include "uExceptions.h"

namespace {

class IpEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }
};

TEST_F(IpEditTest, AddressWrittenReadsBack) {
    TIPEdit edit;
    edit.SetAddress("10.0.0.1");
    EXPECT_EQ(edit.Address(), "10.0.0.1");
    EXPECT_EQ(edit.WinAddress(), 0x0A000001u);
}

} // namespace
