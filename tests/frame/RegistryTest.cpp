// The command registry and the add-in hand-over to the platform's command manager.
#include <QImage>

#include "FrameTestSupport.h"
#include "GetterChecks.h"
#include "TrelBaseInteraction.h"
#include "kest/KestCommandBase.h"
#include "vorm/Command.h"

namespace trel_test {
namespace {

// Follows commands from registration to the command manager. Constructing a registrar object
// appends a command to the list of the module it names, and InitializeAddin moves the list named
// TrelBaseInteraction into the manager, leaving it empty. Handed reads the result back as pairs,
// so order, module name and id are compared together. The lists and the manager are shared by the
// whole process, which is why these tests use the fixture that empties them. The LibraryStatics
// tests need neither, and check constants and icons built into the library.
const std::wstring kModule = L"TrelBaseInteraction";

// Gives a command that matters here just for its id; the caller owns it until a registrar takes
// it.
vorm::OwnerPtr<vorm::ICommand> Command(const std::wstring& id) {
    return vorm::OwnerPtr<vorm::ICommand>(new kest::KestCommandBase(id, false));
}

// (module, id) of what the manager holds, in its order.
std::vector<std::pair<std::wstring, std::wstring>> Handed() {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands())
        out.emplace_back(entry.first, entry.second->GetCommandId());
    return out;
}

using Registry = FrameFixture;

TEST_F(Registry, HandsOverInRegistrationOrderUnderTheLibraryName) {
    trel::TrelBaseCommandRegister_DontUseDirectly a(kModule, Command(L"A"));
    trel::TrelBaseCommandRegister_DontUseDirectly b(kModule, Command(L"B"));
    trel::TrelBaseCommandRegister_DontUseDirectly c(kModule, Command(L"C"));
    ASSERT_EQ(GetVormCommandsToRegisterFW(kModule).size(), 3u);

    InitializeAddin();

    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{kModule, L"A"}, {kModule, L"B"}, {kModule, L"C"}};
    EXPECT_EQ(Handed(), expected);
    EXPECT_TRUE(GetVormCommandsToRegisterFW(kModule).empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(Registry, EmptyEntryWarnsOnceAndTheOthersAreHandedOver) {
    trel::TrelBaseCommandRegister_DontUseDirectly a(kModule, Command(L"A"));
    trel::TrelBaseCommandRegister_DontUseDirectly empty(kModule, vorm::OwnerPtr<vorm::ICommand>());
    trel::TrelBaseCommandRegister_DontUseDirectly c(kModule, Command(L"C"));
    ASSERT_EQ(GetVormCommandsToRegisterFW(kModule).size(), 3u) << "an empty command still takes an entry";

    InitializeAddin();

    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{kModule, L"A"}, {kModule, L"C"}};
    EXPECT_EQ(Handed(), expected);
    EXPECT_EQ(WarningCount(L"pCmd为空"), 1);
    ASSERT_EQ(Warnings().size(), 1u);
    // The warning must come from the hand-over, not from the registration that let the empty entry
    // in.
    ExpectReportedFrom(Warnings()[0], "TrelBaseInteraction/TrelBaseInteraction.cpp", "`anonymous-namespace'::InitCommands");
    EXPECT_TRUE(GetVormCommandsToRegisterFW(kModule).empty());
}

TEST_F(Registry, SecondInitializeAddinHandsOverNothing) {
    trel::TrelBaseCommandRegister_DontUseDirectly a(kModule, Command(L"A"));
    trel::TrelBaseCommandRegister_DontUseDirectly empty(kModule, vorm::OwnerPtr<vorm::ICommand>());
    InitializeAddin();
    // Counted after the first pass, which has already warned about the empty entry. The second
    // pass must add nothing, so the empty entry has to leave the list as well.
    const int warned = WarningCount(L"pCmd为空");

    InitializeAddin();
    UnInitializeAddin();

    EXPECT_EQ(Handed().size(), 1u);
    EXPECT_EQ(WarningCount(L"pCmd为空"), warned);
}

TEST_F(Registry, OtherModulesAndCaseVariantsKeepTheirLists) {
    // Named before anything is registered, so that TearDown empties these lists even if an ASSERT
    // ends the test early.
    touchedModules = {L"trelbaseinteraction", L"RoadModule", L"Nobody"};
    // A list looked up before others are added stays the same list.
    std::vector<vorm::OwnerPtr<vorm::ICommand>>& nobody = GetVormCommandsToRegisterFW(L"Nobody");
    EXPECT_TRUE(nobody.empty());
    trel::TrelBaseCommandRegister_DontUseDirectly lower(L"trelbaseinteraction", Command(L"lower"));
    trel::TrelBaseCommandRegister_DontUseDirectly other(L"RoadModule", Command(L"other"));
    trel::TrelBaseCommandRegister_DontUseDirectly mine(kModule, Command(L"mine"));
    // Same address, not just equal content: callers may hold the reference while other modules add
    // lists of their own.
    EXPECT_EQ(&GetVormCommandsToRegisterFW(L"Nobody"), &nobody);

    InitializeAddin();

    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{kModule, L"mine"}};
    EXPECT_EQ(Handed(), expected);
    // Module names are matched by exact case, so the lower-case spelling is a separate list that
    // InitializeAddin leaves untouched.
    ASSERT_EQ(GetVormCommandsToRegisterFW(L"trelbaseinteraction").size(), 1u);
    EXPECT_EQ(GetVormCommandsToRegisterFW(L"trelbaseinteraction")[0]->GetCommandId(), L"lower");
    ASSERT_EQ(GetVormCommandsToRegisterFW(L"RoadModule").size(), 1u);
    EXPECT_EQ(GetVormCommandsToRegisterFW(L"RoadModule")[0]->GetCommandId(), L"other");
}

TEST(LibraryStatics, ImportCadCurveCategory) {
    EXPECT_EQ(vorm::GuidUtils::ToString(trel::IMPORT_CAD_CURVE_CATEGORY.GetGuid()),
              L"{CBCEA826-36F2-4254-9909-DDA96FFC6D03}");
    EXPECT_EQ(trel::IMPORT_CAD_CURVE_CATEGORY.GetName(), L"Import_CAD_Curve");
}

TEST(LibraryStatics, IconResourcesAreRegisteredWithTheirSizes) {
    const struct {
        const char* path;
        int size;
    } icons[] = {
        {":/images/images/icons/placeByLine.png", 24}, {":/images/images/icons/placeByRect.png", 24},
        {":/images/images/icons/product2d.png", 64},   {":/images/images/icons/product3d.png", 74},
        {":/images/images/icons/mouse.png", 200},      {":/images/images/icons/DownExpand.png", 16},
        {":/images/images/icons/UpCollapse.png", 16},  {":/images/images/icons/placeByPoint.png", 24},
    };
    for (const auto& icon : icons) {
        const QImage image(QString::fromLatin1(icon.path), "PNG");
        // A missing resource fails here too, since an image that could not be read has size 0 x 0.
        EXPECT_EQ(image.size(), QSize(icon.size, icon.size)) << icon.path;
    }
}

}  // namespace
}  // namespace trel_test
