// Action parameters, their groups and keyed sets, and the interaction's key rules.
#include <QIcon>
#include <QPixmap>
#include <stdexcept>

#include "SettingPanel/ActionParameterDrag.h"
#include "SettingPanel/ActionParameters.h"
#include "SettingsFixture.h"
#include "trel/ItemButtonOption.h"
#include "trel/ItemValidateOption.h"
#include "vorm/Guid.h"

namespace trel_test {
namespace {

using trel::ActionParameter;
using trel::ActionParameterDrag;
using trel::ActionParameterGroup;
using trel::ActionParameters;
using trel::ActionParametersInteraction;

/// Counts its destructions, to see refused parameters go.
class CountedParameter : public ActionParameter {
public:
    CountedParameter(vorm::IParameter* p, int* destroyed) : ActionParameter(p), m_destroyed(destroyed) {}
    ~CountedParameter() override { ++*m_destroyed; }
private:
    // Belongs to the test and has to outlive the parameter, because the destructor writes through
    // it.
    int* m_destroyed;
};

using ParameterSetTest = SettingsFixture;

TEST_F(ParameterSetTest, NewParameterDefaultsAndNames) {
    vorm::IParameter* platform = Param(1, vorm::PVK_Text, vorm::ParameterDisplayIds::Editbox, L"平台名");
    ActionParameter p(platform);
    EXPECT_TRUE(p.IsVisible());
    EXPECT_FALSE(p.CanLock());
    EXPECT_FALSE(p.IsLock());
    EXPECT_FALSE(p.IsDragParam());
    EXPECT_EQ(p.GetButtonOptions(), nullptr);
    EXPECT_EQ(p.GetValidateOption(), nullptr);
    EXPECT_EQ(p.GetName(), L"平台名");
    p.SetName(L"自己的名字");
    EXPECT_EQ(p.GetName(), L"自己的名字");
    // An empty own name does not blank the parameter; it gives way to the platform parameter's
    // name again.
    p.SetName(L"");
    EXPECT_EQ(p.GetName(), L"平台名");
    // With no platform parameter behind it there is no name to fall back on, and the result is
    // empty.
    EXPECT_EQ(ActionParameter().GetName(), L"");
    EXPECT_EQ(static_cast<vorm::IParameter*>(p), platform);
    p.setParameter(nullptr);
    EXPECT_EQ(p.getParameter(), nullptr);
}

TEST_F(ParameterSetTest, ButtonOptionsOfPlainAndDragParameters) {
    ActionParameter plain(IntParam(1, 0));
    // The return value is the number of buttons made: 1 the first time and 0 once an option
    // exists. The second call keeps the existing option, as the unchanged pointer below shows.
    EXPECT_EQ(plain.CreateButtonOption(), 1);
    const trel::ItemButtonOption* first = plain.GetButtonOptions();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCount(), 1);
    ASSERT_NE(first->GetIcon(0), nullptr);
    EXPECT_FALSE(first->GetIcon(0)->isNull());
    EXPECT_EQ(plain.CreateButtonOption(), 0);
    EXPECT_EQ(plain.GetButtonOptions(), first);
    plain.SetButtonOption(nullptr);
    EXPECT_EQ(plain.GetButtonOptions(), nullptr);

    ActionParameterDrag drag(IntParam(2, 0));
    EXPECT_TRUE(drag.IsDragParam());
    // The calls go through a base reference, as code holding plain ActionParameter pointers would
    // make them, to check that the drag behaviour holds there too.
    ActionParameter& asBase = drag;
    ASSERT_NE(asBase.GetButtonOptions(), nullptr);
    EXPECT_EQ(asBase.GetButtonOptions()->GetCount(), 1);
    EXPECT_EQ(asBase.CreateButtonOption(), 1);
    // Unlike the plain parameter, a drag parameter answers 1 on every one of these calls, yet its
    // option still has one button.
    EXPECT_EQ(asBase.CreateButtonOption(), 1);
    EXPECT_EQ(asBase.GetButtonOptions()->GetCount(), 1);
}

// The option keeps its own icons: one icon given for two buttons, or one the caller still
// holds, is the caller's and goes only once.
TEST(ItemButtonOption, CopiesTheIconsItIsGiven) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    const QIcon shared(pixmap);
    // One icon stands at two places with a gap between them. If the option took the pointers over,
    // it would delete the same icon twice, and one on the stack at that.
    const QIcon* icons[] = {&shared, nullptr, &shared};
    {
        trel::ItemButtonOption option(3, icons);
        ASSERT_NE(option.GetIcon(0), nullptr);
        ASSERT_NE(option.GetIcon(2), nullptr);
        EXPECT_EQ(option.GetIcon(1), nullptr);
        // Copies of a QIcon share their data and so their cache key. Equal keys show that the copy
        // has the given icon's content.
        EXPECT_EQ(option.GetIcon(0)->cacheKey(), shared.cacheKey());
        EXPECT_EQ(option.GetIcon(2)->cacheKey(), shared.cacheKey());
        // An index equal to the count gives null, just as an empty place does, so null alone does
        // not tell the two apart.
        EXPECT_EQ(option.GetIcon(3), nullptr);
    }
    // The option is gone by now, and the caller's icon still has to be usable.
    EXPECT_FALSE(shared.isNull());
}

TEST_F(ParameterSetTest, CreateParameterKeepsWhatItWasGiven) {
    vorm::ParameterAttributes a;
    a.Id = 42;
    a.Name = L"宽度";
    a.ValueKind = vorm::PVK_Double;
    a.DoubleValue = 2.25;
    const vorm::UniIdentity uid(vorm::GuidUtils::Create(), L"宽度");
    std::unique_ptr<ActionParameter> p(ActionParameter::CreateParameter(Doc(), vorm::ParameterStorageType::Document, a, uid,
                                                                        vorm::ParameterProcessType::Preview));
    // None is passed on purpose: the drag form replaces the process type it is given, and the
    // check below expects Interactive. The plain form above keeps its Preview.
    std::unique_ptr<ActionParameter> d(ActionParameterDrag::CreateParameter(Doc(), vorm::ParameterStorageType::Transient, a, uid,
                                                                            vorm::ParameterProcessType::None));
    // The action parameters only refer to their platform parameters.
    vorm::OwnerPtr<vorm::IParameter> own1(p->getParameter()), own2(d->getParameter());
    EXPECT_EQ(own1->GetId(), 42);
    EXPECT_EQ(own1->GetDocument(), Doc());
    EXPECT_EQ(own1->GetStorageType(), vorm::ParameterStorageType::Document);
    EXPECT_EQ(own1->GetProcessType(), vorm::ParameterProcessType::Preview);
    EXPECT_EQ(own1->GetUid(), uid);
    EXPECT_DOUBLE_EQ(own1->GetValueAsDouble(), 2.25);
    EXPECT_EQ(own2->GetProcessType(), vorm::ParameterProcessType::Interactive);
    EXPECT_TRUE(d->IsDragParam());
}

TEST_F(ParameterSetTest, GroupRefusesADuplicateIdAndDestroysIt) {
    // Declared before the group and the parameters so that it is destroyed after them; their
    // destructors still count into it at the end of the test.
    int destroyed = 0;
    ActionParameterGroup group;
    group.AddParameter(new CountedParameter(IntParam(5, 0), &destroyed));
    group.AddParameter(new CountedParameter(IntParam(7, 0), &destroyed));
    // Same id as the first parameter but with value 1. The group takes the raw pointer and so has
    // to destroy what it refuses. The value 0 read back below shows that the first parameter kept
    // its place.
    group.AddParameter(new CountedParameter(IntParam(5, 1), &destroyed));
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(group.GetParameters().size(), 2u);
    EXPECT_EQ(group.GetParameters()[0]->getParameter()->GetId(), 5);
    EXPECT_EQ(group.GetParameters()[1]->getParameter()->GetId(), 7);
    EXPECT_EQ(group.GetParameterById(5)->getParameter()->GetValueAsInt(), 0);

    // The owner-pointer form leaves a refused parameter with the caller.
    std::unique_ptr<ActionParameter> again(new CountedParameter(IntParam(7, 0), &destroyed));
    group.AddParameter(again);
    EXPECT_NE(again, nullptr);
    group.AddParameter(IntParam(7, 3));  // the platform form wraps and refuses
    EXPECT_EQ(group.GetParameters().size(), 2u);
}

TEST_F(ParameterSetTest, SetGroupsByExactNameAndLooksUpIgnoringCase) {
    ActionParameters set;
    EXPECT_EQ(set.GetAction(), nullptr);
    // The result is the index of the group the parameter went into. "Road" makes group 0, "ROAD"
    // differs in case and makes group 1, the second "Road" goes back to 0, and the empty name
    // makes group 2.
    EXPECT_EQ(set.AddParameter(IntParam(1, 0), L"Road"), 0);
    EXPECT_EQ(set.AddParameter(IntParam(2, 0), L"ROAD"), 1);
    EXPECT_EQ(set.AddParameter(IntParam(3, 0), L"Road"), 0);
    EXPECT_EQ(set.AddParameter(IntParam(4, 0), L""), 2);
    EXPECT_EQ(set.GetCount(), 3);
    // Both "Road" and "ROAD" match this name. Id 2 sits in the second of them and id 3 in the
    // first, so a look-up has to go on through all matching groups and not stop at the first.
    EXPECT_NE(set.GetParameterById(2, L"road"), nullptr);
    EXPECT_NE(set.GetParameterById(3, L"rOaD"), nullptr);
    EXPECT_EQ(set.GetParameterById(4, L"road"), nullptr);
    EXPECT_NE(set.GetParameterById(4, L""), nullptr);
    EXPECT_NE(set.GetParameterById(4, nullptr), nullptr);
    // An index outside the groups throws, at the count as well as below zero. A null result is
    // thus kept for a place that holds an empty group pointer.
    EXPECT_THROW(set.GetParameterGroup(3), std::out_of_range);
    EXPECT_THROW(set.GetParameterGroup(-1), std::out_of_range);

    // Groups added whole keep their names even when they repeat.
    auto extra = std::make_unique<ActionParameterGroup>();
    extra->SetGroupName(L"Road");
    // A whole group gets an index of its own although "Road" exists already. The emptied pointer
    // shows that the set has taken ownership.
    EXPECT_EQ(set.AddParameterGroup(extra), 3);
    EXPECT_EQ(extra, nullptr);

    // An empty group pointer takes a place like any group; later additions and look-ups pass it by.
    std::unique_ptr<ActionParameterGroup> none;
    EXPECT_EQ(set.AddParameterGroup(none), 4);
    EXPECT_EQ(set.GetParameterGroup(4), nullptr);
    EXPECT_EQ(set.AddParameter(IntParam(5, 0), L"Other"), 5);
    // The second addition finds the group made by the first, at index 5, and has to step over the
    // null at index 4 to get there.
    EXPECT_EQ(set.AddParameter(IntParam(6, 0), L"Other"), 5);
    EXPECT_NE(set.GetParameterById(6, L"other"), nullptr);
}

TEST_F(ParameterSetTest, CopiesTakeTheOwnedContentOver) {
    ActionParameterGroup group;
    group.SetGroupName(L"甲");
    group.SetIsMultiValue(true);
    group.AddParameter(IntParam(1, 0));
    // Copying works like a move: the parameters go to the copy and the source is left without any,
    // since each has a single owner. Don't use the source's content after a copy.
    const ActionParameterGroup copy(group);
    EXPECT_EQ(copy.GetGroupName(), L"甲");
    EXPECT_TRUE(copy.GetIsMultiValue());
    EXPECT_EQ(copy.GetParameters().size(), 1u);
    EXPECT_TRUE(group.GetParameters().empty());

    ActionParameters set(nullptr);
    set.AddParameter(IntParam(2, 0), L"乙");
    ActionParameters other;
    // Assignment behaves the same way: the group goes to the target and the source set ends with
    // none.
    other = set;
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(ParameterSetTest, FirstGroupAnswersAndIdentityMatchesByGuidOnly) {
    ActionParameters set;
    vorm::IParameter* inA = IntParam(3, 10);
    vorm::IParameter* inB = IntParam(3, 20);
    set.AddParameter(inA, L"A");
    set.AddParameter(inB, L"B");
    // With a null name the groups are searched in their order, so the one added first answers when
    // an id occurs twice. Naming the group, in any case, reaches the other.
    EXPECT_EQ(set.GetParameterById(3, nullptr)->getParameter(), inA);
    EXPECT_EQ(set.GetParameterById(3, L"b")->getParameter(), inB);

    const GUID g = vorm::GuidUtils::Create();
    vorm::ParameterAttributes a;
    a.Id = 9;
    // This platform parameter stays owned by the test; the set is given a plain pointer to it.
    auto withUid = vorm::IParameter::CreateParameter(Doc(), vorm::ParameterStorageType::Transient, a,
                                                     vorm::UniIdentity(g, L"原名"), vorm::ParameterProcessType::None);
    set.AddParameter(withUid.get(), L"B");
    // The GUID is the same and the name differs, and the parameter is still found. The two
    // look-ups below fail for other reasons: the wrong group in one, and an equal name with a new
    // GUID in the other.
    ActionParameter* found = set.GetParameterByUid(vorm::UniIdentity(g, L"别的名字"), nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getParameter(), withUid.get());
    EXPECT_EQ(set.GetParameterByUid(vorm::UniIdentity(g, L"原名"), L"A"), nullptr);
    EXPECT_EQ(set.GetParameterByUid(vorm::UniIdentity(vorm::GuidUtils::Create(), L"原名"), nullptr), nullptr);
}

TEST_F(ParameterSetTest, NegativeKeysMeanTheCurrentKey) {
    ActionParametersInteraction ia;
    EXPECT_EQ(ia.GetActionParameters(), nullptr);
    // The current key starts at 0, so -1 with the create flag makes the set for key 0. Asking
    // again, by -1 or by 0, gives that same set.
    trel::ActionParameters* zero = ia.GetActionParametersByKey(-1, true);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(ia.GetActionParametersByKey(-1, true), zero);
    EXPECT_EQ(ia.GetActionParametersByKey(0, false), zero);
    EXPECT_EQ(ia.GetActionParameters(), zero);

    ia.SetCurParametersKey(7);
    EXPECT_EQ(ia.GetActionParameters(), nullptr);
    // Adding makes the set for the current key when there is none yet: key 7 has no set before
    // this line and one group after it, while key 0 still has no groups.
    EXPECT_EQ(ia.AddParameter(IntParam(1, 0), L"", -1), 0);
    EXPECT_EQ(ia.GetCount(-1), 1);
    EXPECT_EQ(ia.GetCount(0), 0);
    EXPECT_NE(ia.GetActionParametersByKey(7, false), nullptr);
    EXPECT_EQ(ia.GetParameterById(1, nullptr, -1)->getParameter()->GetId(), 1);

    // Look-ups under a key without a set never make one.
    EXPECT_EQ(ia.GetParameterById(1, nullptr, 3), nullptr);
    EXPECT_EQ(ia.GetParameterGroup(0, 3), nullptr);
    EXPECT_EQ(ia.GetCount(3), 0);
    EXPECT_EQ(static_cast<const ActionParametersInteraction&>(ia).GetActionParametersByKey(3), nullptr);
    EXPECT_EQ(ia.GetActionParametersByKey(3, false), nullptr);

    // Copies share the sets and the key.
    ActionParametersInteraction copy(ia);
    EXPECT_EQ(copy.GetCurParametersKey(), 7);
    // The pointers are equal, so a change made through the copy shows in the original as well.
    EXPECT_EQ(copy.GetActionParameters(), ia.GetActionParameters());
}

// Each value is multiplied by the base raised to its position, truncated by itself, and added in
// 32-bit arithmetic. {1, 2, 3} with base 10 gives 1 + 20 + 300 = 321; {1, 3} with base 0.5 gives 1
// + trunc(1.5) = 2.
TEST(UniqueKey, SumsTruncatedTermsOfRisingPowers) {
    struct Case {
        std::vector<int> values;
        double base;
        int key;
    };
    const Case cases[] = {
        {{}, 10, 0}, {{3}, 10, 3}, {{3}, 0.5, 3}, {{1, 2, 3}, 10, 321}, {{2, 5}, 100, 502}, {{1, 1}, 0.5, 1},
        {{-1, 2}, 10, 19}, {{1, 3}, 0.5, 2},
        // Terms past 2^32 count with their residue modulo 2^32, however large (9e18 and up
        // included), and the sum wraps.
        {{1, 1}, 1e10, 1410065409}, {{0, 1}, 1e19, -1981284352}, {{5, -2}, 1e19, -332398587},
        {{7, 3}, 9.5e18, 581042183}, {{1, 1, 1}, 3e9, -1789633023}, {{2147483647, 2147483647}, 2, 2147483645},
    };
    // The wrapping cases can be followed by hand. {1, 1} with base 1e10 is 10000000001, and taking
    // off 2 * 4294967296 leaves 1410065409. Twice 2147483647 with base 2 is 6442450941, which
    // leaves 2147483645.
    for (const Case& c : cases) EXPECT_EQ(trel::ActionParametersInteraction::GetUniqueKey(c.values, c.base), c.key);
}

TEST_F(ParameterSetTest, ValueChangeGoesToTheHookOfTheParameterDisplay) {
    RecordingInteraction ia;
    ia.AddParameter(IntParam(1, 0), L"", 0);
    ia.AddParameter(IntParam(2, 0, kListDisplay), L"", 0);
    ia.AddParameter(IntParam(3, 0, vorm::ParameterDisplayIds::Checkbox), L"g", 0);
    ia.AddParameter(IntParam(4, 0, vorm::ParameterDisplayIds::EditboxWithButton), L"", 0);
    ia.AddParameter(IntParam(5, 0, kPlainDisplay), L"", 0);
    ia.AddParameter(IntParam(6, 0, L"no such display"), L"", 0);
    // Three of the seven changes reach a hook. Ids 4 to 6 have displays that none of the recorded
    // hooks serves, and id 7 is not in the set. Id 3 is found although it sits in group "g", since
    // a change arrives with an id and no group name.
    for (int id = 1; id <= 7; ++id) ia.OnPropertyValueChanged(id, id * 10);
    ASSERT_EQ(ia.calls.size(), 3u);
    EXPECT_EQ(ia.calls[0].hook, "editbox");
    EXPECT_EQ(ia.calls[1].hook, "enum");
    EXPECT_EQ(ia.calls[2].hook, "checkbox");
    EXPECT_EQ(ia.calls[2].value.toInt(), 30);

    // Closing the panel counts as tool button 1.
    ia.OnPanelClosed();
    EXPECT_EQ(ia.toolButtons, std::vector<int>{1});
}

TEST_F(ParameterSetTest, DisplayStringsAreWhatTheUserReads) {
    using U = vorm::ParameterDisplayUtils;
    EXPECT_EQ(U::GetValueAsDisplayString(DoubleParam(1, 3.5)), L"3.5");
    EXPECT_EQ(U::GetValueAsDisplayString(IntParam(2, -7)), L"-7");
    EXPECT_EQ(U::GetValueAsDisplayString(IntParam(3, 1, kListDisplay)), L"乙");
    // The value 9 has no entry in the list, so the number itself is shown.
    EXPECT_EQ(U::GetValueAsDisplayString(IntParam(4, 9, kListDisplay)), L"9");
    EXPECT_EQ(U::GetValueAsDisplayString(TextParam(5, L"文字")), L"文字");
    EXPECT_EQ(U::GetValueAsDisplayString(nullptr), L"");
    // Reading a value as another type converts it.
    vorm::IParameter* text = TextParam(6, L" 12.75 ");
    // Blanks around the number are ignored, and the fraction is cut off rather than rounded: 12.75
    // becomes 12, not 13. Text that is not a number reads as 0.
    EXPECT_EQ(text->GetValueAsInt(), 12);
    EXPECT_DOUBLE_EQ(text->GetValueAsDouble(), 12.75);
    EXPECT_EQ(TextParam(7, L"abc")->GetValueAsInt(), 0);
}

TEST(ItemValidateOption, RangesAndPatterns) {
    const trel::ItemValidateOption range(0.0, 10.0, 2);
    EXPECT_TRUE(range.IsAcceptable(QStringLiteral("2.5")));
    EXPECT_FALSE(range.IsAcceptable(QStringLiteral("10.5")));
    EXPECT_FALSE(range.IsAcceptable(QStringLiteral("abc")));
    // Worth its own check because "nan" can be parsed as a number, and NaN is neither below 0 nor
    // above 10. A test for being outside the range would let it through.
    EXPECT_FALSE(range.IsAcceptable(QStringLiteral("nan")));
    const trel::ItemValidateOption pattern(QStringLiteral("K\\d+"));
    EXPECT_TRUE(pattern.IsAcceptable(QStringLiteral("K12")));
    // The pattern has to match the whole text; a mere search would find K12 inside xK12.
    EXPECT_FALSE(pattern.IsAcceptable(QStringLiteral("xK12")));
}

}  // namespace
}  // namespace trel_test
