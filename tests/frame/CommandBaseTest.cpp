// The command base: the family-name parameters and the current document and view.
#include "Command/TrelCommandBase.h"
#include "FrameTestSupport.h"
#include "GetterChecks.h"

namespace trel_test {
namespace {

// The using-declaration makes the parameter lookup public here, so the tests can call it directly
// on a command.
class ProbeCommand : public trel::TrelCommandBase {
public:
    ProbeCommand() : trel::TrelCommandBase(L"Test.Probe", true) {}
    using trel::TrelCommandBase::GetFamilyNameAndInstanceTypeFromCommandParams;
};

TEST(CommandBase, FamilyNameAndInstanceTypeNeedBothKeys) {
    // Each row gives the parameters, the expected result and the expected output strings. Rows
    // that fail expect the old strings back, so the lookup must write neither output unless both
    // keys are present. The row with empty values succeeds, which shows that presence counts and
    // not content.
    const struct {
        const char* name;
        vorm::CommandParameters params;
        bool ok;
        std::wstring family, type;
    } cases[] = {
        {"none", {}, false, L"old family", L"old type"},
        {"family only", {{L"FamilyName", L"Curb"}}, false, L"old family", L"old type"},
        {"type only", {{L"InstanceType", L"Flush"}}, false, L"old family", L"old type"},
        {"both among others", {{L"FamilyName", L"Curb"}, {L"InstanceType", L"Flush"}, {L"Width", L"0.2"}}, true,
         L"Curb", L"Flush"},
        {"both empty", {{L"FamilyName", L""}, {L"InstanceType", L""}}, true, L"", L""},
        {"keys are case-sensitive", {{L"familyname", L"Curb"}, {L"InstanceType", L"Flush"}}, false, L"old family",
         L"old type"},
    };
    ProbeCommand command;
    for (const auto& c : cases) {
        // Set afresh for each row, so that a value written by an earlier row cannot pass for one
        // left untouched.
        std::wstring family = L"old family", type = L"old type";
        EXPECT_EQ(command.GetFamilyNameAndInstanceTypeFromCommandParams(c.params, family, type), c.ok) << c.name;
        EXPECT_EQ(family, c.family) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

using CommandBaseGetters = FrameFixture;

// Uses the same helper as the action base, with this class and source file as the place each
// warning must name.
TEST_F(CommandBaseGetters, WithoutMainWindowAllAreNullAndEachCallWarnsOnce) {
    ProbeCommand command;
    ExpectGettersWarnOncePerCall(command, "trel::TrelCommandBase", "Command/TrelCommandBase.cpp");
}

// The getters find their objects through the main window, so it is installed before they are
// called.
TEST_F(CommandBaseGetters, WithMainWindowTheyReachTheCurrentObjects) {
    InstallMainWindow(true);
    ProbeCommand command;
    EXPECT_EQ(command.GetCurrentUIDoc(), UiDoc());
    EXPECT_EQ(command.GetCurrentUIView(), static_cast<vorm::IUiView*>(View()));
    EXPECT_EQ(command.GetCurrentModelView(), View()->GetModelView());
    EXPECT_EQ(command.GetCurrentDocument(), Doc());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace trel_test
