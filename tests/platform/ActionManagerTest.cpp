// The action chain rules the library's actions stand on, driven through real view events.
#include "ActionManagerFixture.h"

using namespace trel_test;
using vorm::ActionFinishStatus;

namespace {

// StartProbe returns a child whose init has already run, so handlers attached afterwards catch
// later input but not its init. The nesting is checked twice: from the root's init, and from a key
// handler of the running child.
TEST_F(ActionManagerTest, ChildStartedInInitActionRunsInsideTheCallAndGetsTheInput) {
    ProbeAction* child = nullptr;
    ProbeAction* grandchild = nullptr;
    StartProbeRoot("root", [&](ProbeAction& root) {
        root.onInit = [&](ProbeAction& r) {
            child = r.StartProbe("c");
            // The child is already initialised when StartChildAction returns.
            EXPECT_EQ(log.back(), "c.init.end");
        };
    });
    ASSERT_NE(child, nullptr);
    // The child's two entries sit between the root's, so its init ran inside the root's call and
    // not after it.
    EXPECT_EQ(log, (EventLog{"root.init", "c.init", "c.init.end", "root.init.end"}));
    EXPECT_EQ(Manager()->GetInnermostAction(), child);
    EXPECT_EQ(child->GetParentAction(), Manager()->GetRootAction());
    EXPECT_EQ(child->GetView(), View());

    // A grandchild started from an input handler is initialised inside that handler too.
    child->onKey = [&](ProbeAction& c, int k) {
        if (k == vorm::VK_A) {
            grandchild = c.StartProbe("g");
            EndsOnKey(*grandchild, kEsc, ActionFinishStatus::Cancelled);
        }
        return true;
    };
    log.clear();
    Key(Qt::Key_A);
    EXPECT_EQ(Only(log, {"root.", "c.", "g."}), (EventLog{"c.key:65", "g.init", "g.init.end"}));
    EXPECT_EQ(Manager()->GetInnermostAction(), grandchild);

    log.clear();
    // g marks itself Cancelled, which is not the same as being cancelled: the filter asks for
    // g.cancelled and it must stay out. The 2 in c.child:2 is the status g marked.
    Key(Qt::Key_Escape);
    // Only the innermost sees the key; its end reaches its parent, and nothing further.
    EXPECT_EQ(Only(log, {"root.", "c.", "g.key", "g.cancelled"}), (EventLog{"g.key:27", "c.child:2"}));
    EXPECT_EQ(Manager()->GetInnermostAction(), child);
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_TRUE(rootEnds.empty());
}

// A mark followed by the start of a child is held until that child ends. The root does this in its
// init and again when c1 ends. When c2 ends it marks nothing, so its own end must come from the
// held mark.
TEST_F(ActionManagerTest, StepThatMarksFinishedAndStartsNextChildKeepsTheParentRunning) {
    int steps = 0;
    ProbeAction* root = StartProbeRoot("root", [&](ProbeAction& r) {
        r.onInit = [&](ProbeAction& self) {
            // Marked before the child starts: the mark waits for the child.
            self.Mark(ActionFinishStatus::Successful);
            ProbeAction* c1 = self.StartProbe("c1");
            c1->onLButtonDown = [](ProbeAction& c, const vorm::Vector3d&) {
                c.Mark(ActionFinishStatus::Successful);
                return true;
            };
        };
        r.onChildFinished = [&](ProbeAction& self, const vorm::ActionOutput&) {
            // steps is 1 after c1, so the root marks again and starts c2; it is 2 after c2, and
            // the handler returns without a new mark.
            if (++steps > 1) return;
            self.Mark(ActionFinishStatus::Successful);
            EndsOnKey(*self.StartProbe("c2"), kEsc, ActionFinishStatus::Cancelled);
        };
    });
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_TRUE(rootEnds.empty());

    Click(0, 0);
    EXPECT_EQ(Only(log, {"root.child"}), (EventLog{"root.child:1"}));
    // This check has to be fatal: a root that had ended would be gone, and the lines below use the
    // raw pointer.
    ASSERT_TRUE(Manager()->IsRunning());
    ASSERT_NE(root->GetChildAction(), nullptr);
    EXPECT_EQ(static_cast<ProbeAction*>(root->GetChildAction())->Name(), "c2");
    EXPECT_TRUE(rootEnds.empty());

    // The next child's end still reaches the parent, which then ends with the status it marked last.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Only(log, {"root.child"}), (EventLog{"root.child:1", "root.child:2"}));
    EXPECT_FALSE(Manager()->IsRunning());
    ASSERT_EQ(rootEnds.size(), 1u);
    // The root's own mark counts; c2's Cancelled, reported just before, does not replace it.
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Successful);
}

TEST_F(ActionManagerTest, ChildrenThatEndInTheirOwnInitAreSettledOneAfterAnother) {
    // Each child ends in its InitAction; the parent chains three of them from OnChildActionFinished.
    int started = 0;
    // Serves both as the root's init handler and as the step after a report. The child's onInit is
    // set in the set-up function, because after StartProbe returns it would be too late.
    auto startNext = [&](ProbeAction& parent) {
        parent.StartProbe("c" + std::to_string(++started), [](ProbeAction& c) {
            c.onInit = [](ProbeAction& self) { self.Mark(ActionFinishStatus::Successful); };
        });
    };
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.onInit = startNext;
        r.onChildFinished = [&](ProbeAction& self, const vorm::ActionOutput&) {
            // started is 1 at the first report, which starts c2, and 2 at the second, which starts
            // c3. At the third it is 3, and the root marks itself instead.
            if (started < 3) startNext(self);
            else self.Mark(ActionFinishStatus::Cancelled);
        };
    });
    // Each child is destroyed before the root hears of it, so the root must work from the output
    // it is handed, not from the child.
    EXPECT_EQ(Only(log, {"root.child", "c1.dtor", "c2.dtor", "c3.dtor"}),
              (EventLog{"c1.dtor", "root.child:1", "c2.dtor", "root.child:1", "c3.dtor", "root.child:1"}));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Cancelled);
}

// One key as the view gets it, the code the handlers see for it, and the status the root marks on
// it.
struct KeyEndCase {
    int qtKey;
    int vk;
    ActionFinishStatus status;
};

class KeyEndsParentTest : public ActionManagerTest, public ::testing::WithParamInterface<KeyEndCase> {};

// The mark is made in a key handler while the child is already running, so it ends the chain at
// once. A mark made just before a child starts waits for that child instead.
TEST_P(KeyEndsParentTest, StatusMarkedInKeyHandlerCancelsRunningChildAndEndsTheParent) {
    const KeyEndCase c = GetParam();
    ProbeAction* child = nullptr;
    StartProbeRoot("root", [&](ProbeAction& r) {
        // The child is the innermost and consumes every key, so without the preview the root would
        // not get the key and would never mark.
        r.previewKeys = true;
        r.onKey = [&](ProbeAction& self, int k) {
            if (k != c.vk) return false;
            self.Mark(c.status);
            return true;
        };
        r.onInit = [&](ProbeAction& self) {
            child = self.StartProbe("c");
            child->onKey = [](ProbeAction&, int) { return true; };
        };
    });
    Key(c.qtKey);
    // The child hears it is cancelled, is destroyed, and is never reported to the parent.
    EXPECT_EQ(Only(log, {"c.", "root.child"}), (EventLog{"c.init", "c.init.end", "c.cancelled", "c.dtor"}));
    EXPECT_FALSE(Manager()->IsRunning());
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEndsParentTest,
                         ::testing::Values(KeyEndCase{Qt::Key_Escape, kEsc, ActionFinishStatus::Cancelled},
                                           KeyEndCase{Qt::Key_Space, kSpace, ActionFinishStatus::Successful},
                                           KeyEndCase{Qt::Key_Return, kEnter, ActionFinishStatus::Successful}));

// mid previews keys, so it takes Esc ahead of inner and ends while inner runs. inner is cancelled
// without a report to mid, mid's own end goes one level up, and the root, which marks nothing,
// runs on.
TEST_F(ActionManagerTest, MiddleActionEndedByItsKeyIsReportedToItsOwnParent) {
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.onInit = [&](ProbeAction& self) {
            self.StartProbe("mid", [](ProbeAction& mid) {
                mid.previewKeys = true;
                EndsOnKey(mid, kEsc, ActionFinishStatus::Cancelled);
                mid.onInit = [](ProbeAction& m) { m.StartProbe("inner"); };
            });
        };
    });
    // If inner had not started, mid would be the innermost and would get the key even without
    // previewing, so the chain is checked first.
    ASSERT_EQ(Only(log, {"inner.init.end"}).size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Only(log, {"inner.cancelled", "mid.child", "root.child", "inner.key"}),
              (EventLog{"inner.cancelled", "root.child:2"}));
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(Manager()->GetInnermostAction(), Manager()->GetRootAction());
}

// A parent that marked finished in an earlier step (and started its next child) previews keys;
// keys it does not handle must not end it, and marking again from its key handler must.
TEST_F(ActionManagerTest, PreviewingParentMarkedEarlierKeepsItsChildOnKeysItDoesNotHandle) {
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.previewKeys = true;
        r.onInit = [](ProbeAction& self) {
            // Held because a child starts right after it, and still pending while the keys below
            // arrive. A key handler that returns false must not set it off.
            self.Mark(ActionFinishStatus::Successful);
            self.StartProbe("c");
        };
        r.onKey = [](ProbeAction& self, int k) {
            if (k != kSpace) return false;
            self.Mark(ActionFinishStatus::Successful);
            return true;
        };
    });
    Key(Qt::Key_A);
    Key(Qt::Key_5);
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(Only(log, {"c.key", "c.cancelled"}), (EventLog{"c.key:65", "c.key:53"}));
    EXPECT_TRUE(rootEnds.empty());

    // Marking the same status again counts as a new mark, now with the child running: c is
    // cancelled, the root gets no report of it, and the root ends.
    Key(Qt::Key_Space);
    EXPECT_EQ(Only(log, {"c.cancelled", "root.child"}), (EventLog{"c.cancelled"}));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Successful);
}

// middlePreviews and consumer are independent, so a case can name a consumer that is never asked.
struct PreviewCase {
    const char* name;
    bool middlePreviews;
    std::string consumer;  // which action returns true ("" none)
    EventLog expected;
};

class PreviewOrderTest : public ActionManagerTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewOrderTest, KeysGoOutermostPreviewerFirstAndTheFirstTrueConsumes) {
    const PreviewCase& c = GetParam();
    // Each handler keeps its own copy of who, because it runs after consumes has returned. c can
    // be held by reference, as the parameter outlives the test body.
    auto consumes = [&](const std::string& who) {
        return [&c, who](ProbeAction&, int) { return c.consumer == who; };
    };
    StartProbeRoot("outer", [&](ProbeAction& o) {
        o.previewKeys = true;
        o.onKey = consumes("outer");
        o.onInit = [&](ProbeAction& self) {
            self.StartProbe("middle", [&](ProbeAction& mid) {
                mid.previewKeys = c.middlePreviews;
                mid.onKey = consumes("middle");
                mid.onInit = [&](ProbeAction& m) { m.StartProbe("inner")->onKey = consumes("inner"); };
            });
        };
    });
    Key(Qt::Key_A);
    EXPECT_EQ(Only(log, {"outer.key", "middle.key", "inner.key"}), c.expected);
    // Nothing ended: consuming a key is not finishing.
    EXPECT_EQ(Only(log, {"inner.dtor", "middle.dtor"}), EventLog{});
}

// In MiddleDoesNotPreview the middle action would consume the key, but it neither previews nor is
// the innermost, so it is passed over: outer returns false, then inner is asked. The function at
// the end makes each name part of the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Chains, PreviewOrderTest,
    ::testing::Values(PreviewCase{"NoneConsumes", true, "", {"outer.key:65", "middle.key:65", "inner.key:65"}},
                      PreviewCase{"InnerConsumes", true, "inner", {"outer.key:65", "middle.key:65", "inner.key:65"}},
                      PreviewCase{"MiddleConsumes", true, "middle", {"outer.key:65", "middle.key:65"}},
                      PreviewCase{"OuterConsumes", true, "outer", {"outer.key:65"}},
                      PreviewCase{"MiddleDoesNotPreview", false, "middle", {"outer.key:65", "inner.key:65"}}),
    [](const ::testing::TestParamInfo<PreviewCase>& i) { return std::string(i.param.name); });

TEST_F(ActionManagerTest, MouseEventsPreviewLikeKeys) {
    ProbeAction* root = StartProbeRoot("outer", [&](ProbeAction& o) {
        o.onMove = [](ProbeAction&, const vorm::Vector3d&) { return true; };
        o.onInit = [&](ProbeAction& self) { self.StartProbe("inner"); };
    });
    Move(10, 10);
    EXPECT_EQ(Only(log, {"outer.move", "inner.move"}), (EventLog{"inner.move"}));
    log.clear();
    // Takes effect with the next event, without restarting the action: outer consumes the second
    // move and inner sees nothing of it.
    root->previewMouse = true;
    Move(20, 20);
    EXPECT_EQ(Only(log, {"outer.move", "inner.move"}), (EventLog{"outer.move"}));
}

// outer consumes commands and inner does not, so Command's return value must agree with the log:
// true where outer was asked, false where the command went to inner.
TEST_F(ActionManagerTest, CommandsPreviewThroughPreviewCommandNotThroughKeyPreview) {
    ProbeAction* root = StartProbeRoot("outer", [&](ProbeAction& o) {
        o.consumeCommands = true;
        o.onInit = [&](ProbeAction& self) { self.StartProbe("inner"); };
    });
    struct Case {
        bool previewKeys, previewCommands;
        EventLog expected;
    };
    // The second case turns on key preview alone and must behave like the first; the third, with
    // command preview, lets outer in ahead of inner.
    const Case cases[] = {
        {false, false, {"inner.command:zoom"}},
        {true, false, {"inner.command:zoom"}},
        {false, true, {"outer.command:zoom"}},
    };
    for (const Case& c : cases) {
        log.clear();
        root->previewKeys = c.previewKeys;
        root->previewCommands = c.previewCommands;
        EXPECT_EQ(Manager()->Command(L"zoom", vorm::CommandParameters()), c.expected.front() == "outer.command:zoom");
        EXPECT_EQ(Only(log, {"outer.command", "inner.command"}), c.expected) << c.previewKeys << c.previewCommands;
    }
}

// The root cancels the sub-chain from inside its own key handler and goes on handling keys. It
// marks nothing, so its own end is not reported either.
TEST_F(ActionManagerTest, CancelChildActionEndsTheSubchainWithoutAnyReport) {
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.previewKeys = true;
        r.onInit = [](ProbeAction& self) {
            self.StartProbe("c", [](ProbeAction& c) { c.onInit = [](ProbeAction& me) { me.StartProbe("g"); }; });
        };
        r.onKey = [](ProbeAction& self, int k) {
            if (k == vorm::VK_A) self.CancelChild();
            if (k == vorm::VK_A + 1) self.StartProbe("d");
            return true;
        };
    });
    ASSERT_EQ(Only(log, {"g.init.end"}).size(), 1u);
    log.clear();
    // Both actions are told before either is destroyed, so g still exists while c handles its
    // cancellation.
    Key(Qt::Key_A);
    // Every action of the sub-chain hears it, innermost first, once; none is reported.
    EXPECT_EQ(Only(log, {"c.", "g.", "root.child"}), (EventLog{"g.cancelled", "c.cancelled", "g.dtor", "c.dtor"}));
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(Manager()->GetInnermostAction(), Manager()->GetRootAction());
    EXPECT_TRUE(rootEnds.empty());

    // The parent carries on and can start another child.
    Key(Qt::Key_B);
    ASSERT_NE(Manager()->GetInnermostAction(), Manager()->GetRootAction());
    EXPECT_EQ(static_cast<ProbeAction*>(Manager()->GetInnermostAction())->Name(), "d");
}

// A root is ended from outside in two ways, by starting another in its place and by cancelling it.
// The action marks nothing in either case, and its starter gets one report with status Cancelled.
TEST_F(ActionManagerTest, RootReplacedByTheNextIsCancelledInsideOutAndReportedToItsStarter) {
    StartProbeRoot("first", [](ProbeAction& r) {
        r.SetCommandId(L"first");
        r.onInit = [](ProbeAction& self) {
            self.StartProbe("c", [](ProbeAction& c) { c.onInit = [](ProbeAction& me) { me.StartProbe("g"); }; });
        };
    });
    log.clear();
    ProbeAction* second = StartProbeRoot("second");
    // Outside a modal loop the old chain is gone before the new root starts: what both show
    // (a docked panel) passes to the new one.
    EXPECT_EQ(Only(log, {"first.cancelled", "c.cancelled", "g.cancelled", "first.dtor", "second.init.end"}),
              (EventLog{"g.cancelled", "c.cancelled", "first.cancelled", "first.dtor", "second.init.end"}));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].commandId, L"first");
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Cancelled);
    EXPECT_EQ(Manager()->GetRootAction(), second);

    // Cancelling the running root on its own is reported the same way, once.
    Manager()->CancelRootAction();
    // No root is left for this call, so it must add nothing: rootEnds holds one entry for first
    // and one for second.
    Manager()->CancelRootAction();
    ASSERT_EQ(rootEnds.size(), 2u);
    EXPECT_EQ(rootEnds[1].status, ActionFinishStatus::Cancelled);
    EXPECT_FALSE(Manager()->IsRunning());
}

// A chain goes innermost first, before any of its parents' own members: a child that writes into
// what its parent lent it while it is destroyed finds it still there, however the chain ends.
TEST_F(ActionManagerTest, ChainsAreDestroyedInnermostFirstWhileTheParentsAreWhole) {
    // Lends its child a list; says what the list held when its own members go.
    struct Lender : ProbeAction {
        using ProbeAction::ProbeAction;
        // A destructor's body runs before the members go, so lent can still be read here. The
        // count tells the order: 2 with the borrower's entry added, 1 if the lender went first.
        ~Lender() override { seen->push_back(Name() + " saw " + std::to_string(lent.size())); }
        // Holds a buffer from the start, so a write after the lender's members went is a use
        // after free the sanitizer build reports.
        std::vector<std::string> lent{"lent"};
        // Not owned, and used unchecked by the destructor, so it must be set before the action can
        // be destroyed.
        EventLog* seen = nullptr;
    };
    struct Borrower : ProbeAction {
        Borrower(std::vector<std::string>* list, EventLog* log) : ProbeAction("borrower", log), m_list(list) {}
        // Writes into a member of the lender, so it is valid only while the lender's members still
        // exist.
        ~Borrower() override { m_list->push_back("borrower gone"); }
        std::vector<std::string>* m_list;
    };
    enum class Way { ReplacedRoot, CancelledRoot, ParentCancelsChild, ParentEndsOnItsKey };
    for (Way way : {Way::ReplacedRoot, Way::CancelledRoot, Way::ParentCancelsChild, Way::ParentEndsOnItsKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        EventLog seen;
        // root -> lender -> borrower: the lender is the root itself unless the root cancels it.
        const bool middle = way == Way::ParentCancelsChild;
        auto* lender = new Lender("lender", &log);
        lender->seen = &seen;
        // Lets the lender take key A ahead of the borrower, which is the innermost.
        lender->previewKeys = true;
        lender->onInit = [](ProbeAction& self) {
            auto& l = static_cast<Lender&>(self);
            l.Start(new Borrower(&l.lent, nullptr));
        };
        lender->onKey = [](ProbeAction& self, int k) {
            if (k == vorm::VK_A) self.Mark(ActionFinishStatus::Successful);
            return k == vorm::VK_A;
        };
        if (middle) {
            StartProbeRoot("root", [&](ProbeAction& r) {
                r.previewKeys = true;
                r.onInit = [lender](ProbeAction& self) { self.Start(lender); };
                r.onKey = [](ProbeAction& self, int k) {
                    if (k == vorm::VK_A + 1) self.CancelChild();
                    return k == vorm::VK_A + 1;
                };
            });
        } else {
            StartRoot(vorm::OwnerPtr<vorm::IAction>(lender));
        }
        ASSERT_EQ(Manager()->GetInnermostAction()->GetParentAction(), lender);
        switch (way) {
        case Way::ReplacedRoot: StartProbeRoot("next"); break;
        case Way::CancelledRoot: Manager()->CancelRootAction(); break;
        case Way::ParentCancelsChild: Key(Qt::Key_B); break;
        case Way::ParentEndsOnItsKey: Key(Qt::Key_A); break;
        }
        // Destruction may come later than the call that ended the chain, so pending events are run
        // before seen is read.
        Pump();
        EXPECT_EQ(seen, (EventLog{"lender saw 2"})) << "the borrower went first and its write landed";
        // A root may still be running: next after a replacement, or root after it cancelled its
        // child. It is ended so that the following round starts with none.
        Manager()->CancelRootAction();
        Pump();
    }
}

// outer has its preview flags on and would consume the input, yet inner gets it directly: these
// flags have no say in ViewInput.
TEST_F(ActionManagerTest, TypedViewInputGoesToTheInnermostEvenPastAParentThatPreviewsKeys) {
    StartProbeRoot("outer", [&](ProbeAction& o) {
        o.previewKeys = true;
        o.previewMouse = true;
        o.previewCommands = true;
        o.consumeInput = true;
        o.onInit = [&](ProbeAction& self) { self.StartProbe("inner")->consumeInput = true; };
    });
    EXPECT_TRUE(Manager()->ViewInput(vorm::ActionViewInput{L"12"}));
    EXPECT_EQ(Only(log, {"outer.input", "inner.input"}), (EventLog{"inner.input:12"}));
}

// The old child is told before the new one is initialised but destroyed after it, so for a while
// both exist. The new child's init cannot count on the old one's destructor having run, unlike the
// init of a root that replaces another outside a modal loop.
TEST_F(ActionManagerTest, StartingAChildWhileOneRunsCancelsTheOldOneWithoutReport) {
    StartProbeRoot("root", [&](ProbeAction& r) {
        // old is the innermost, so the root needs the preview to get the key at all.
        r.previewKeys = true;
        r.onInit = [](ProbeAction& self) { self.StartProbe("old"); };
        r.onKey = [](ProbeAction& self, int) {
            self.StartProbe("new");
            return true;
        };
    });
    Key(Qt::Key_A);
    EXPECT_EQ(Only(log, {"old.cancelled", "old.dtor", "new.init", "root.child"}),
              (EventLog{"old.cancelled", "new.init", "new.init.end", "old.dtor"}));
    EXPECT_EQ(static_cast<ProbeAction*>(Manager()->GetInnermostAction())->Name(), "new");
}

// The second root starts inside the first one's end callback, so the manager is re-entered while
// it is still reporting. The second marks itself in its init and must be settled too, with no
// further event to prompt it.
TEST_F(ActionManagerTest, RootEndCallbackMayStartTheNextRootAndItsEndIsReportedToo) {
    auto* first = new ProbeAction("first", &log);
    EndsOnKey(*first, kEsc, ActionFinishStatus::Cancelled);
    std::vector<std::string> ends;
    Manager()->StartRootAction(vorm::OwnerPtr<vorm::IAction>(first), [&](const std::wstring&, const vorm::ActionOutput& o) {
        ends.push_back("first:" + std::to_string(static_cast<int>(o.FinishStatus)));
        // A host repeating the command starts the next root from here; this one ends at once.
        auto* second = new ProbeAction("second", &log);
        second->onInit = [](ProbeAction& s) { s.Mark(ActionFinishStatus::Successful); };
        Manager()->StartRootAction(vorm::OwnerPtr<vorm::IAction>(second),
                                   [&](const std::wstring&, const vorm::ActionOutput& o2) {
                                       ends.push_back("second:" + std::to_string(static_cast<int>(o2.FinishStatus)));
                                   });
    });
    // The manager's own key-down only: a key release after it would settle the second root anyway.
    Manager()->KeyDown(kEsc);
    // Esc ends the first root with 2, Cancelled; the second's mark in its init gives 1,
    // Successful, within the same KeyDown.
    EXPECT_EQ(ends, (std::vector<std::string>{"first:2", "second:1"}));
    EXPECT_FALSE(Manager()->IsRunning());
}

}  // namespace
