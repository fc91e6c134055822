#include "PlatformFixture.h"
#include "vorm/Pick.h"

using namespace trel_test;

namespace {

const vorm::UniIdentity kCat(vorm::GuidUtils::FromStringOrNull(L"{11111111-2222-3333-4444-555555555555}"), L"cat");

/// Root action that runs one platform pick and remembers what it got.
class PickRoot : public vorm::ActionBase {
public:
    explicit PickRoot(vorm::OwnerPtr<vorm::IPickFilter> f = nullptr) : m_filter(std::move(f)) {}
    void InitAction(vorm::IUiView*) override {
        vorm::PickNodeReferenceExchangeData data(true, &nodes, &cancelled, &point);
        StartChildAction(vorm::IPickNodeReferenceAction::Create(data, std::move(m_filter), vorm::PickNodeReferenceOption(), false));
    }
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& out) override {
        childStatus = out.FinishStatus;
        MarkFinishStatus(out.FinishStatus);
    }
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = false;
    vorm::Vector3d point;
    vorm::ActionFinishStatus childStatus = vorm::ActionFinishStatus::Unfinished;
    vorm::OwnerPtr<vorm::IPickFilter> m_filter;
};

}  // namespace

class PickActionTest : public PlatformFixture {};

TEST_F(PickActionTest, NearestElementWinsAndClickFinishes) {
    const auto far = AddLine(kCat, {-100, 5, 0}, {100, 5, 0});
    const auto near = AddLine(kCat, {-100, 1, 0}, {100, 1, 0});
    auto* root = new PickRoot;
    StartRoot(vorm::OwnerPtr<vorm::IAction>(root));
    Move(0, 2);
    ASSERT_EQ(PreHighlights().size(), 1u);
    EXPECT_EQ(PreHighlights()[0]->GetElementId(), near);
    Click(0, 2);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    (void)far;
}
