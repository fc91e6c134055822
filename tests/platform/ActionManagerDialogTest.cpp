// The action chain around dialogs: modal loops inside a dispatch, and ends marked outside any.
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "ActionManagerFixture.h"
#include "vorm/Guid.h"
#include "vorm/Pick.h"

using namespace trel_test;
using vorm::ActionFinishStatus;

namespace {

struct DialogCase {
    bool accept;
    bool keyInsideLoop;
    ActionFinishStatus status;
};

// The root's key handler: F1 opens a modal dialog over `parent` and returns when it is answered.
void OpenADialogOnF1(ProbeAction& root, QWidget* parent) {
    root.previewKeys = true;
    root.onKey = [parent](ProbeAction&, int k) {
        if (k != vorm::VK_F1) return false;
        QDialog dialog(parent);
        dialog.exec();
        return true;
    };
}

class ModalDialogTest : public ActionManagerTest, public ::testing::WithParamInterface<DialogCase> {};

// A child runs a modal dialog inside InitAction; while the nested loop runs, a key reaches the
// blocked child and marks it. Nothing may settle (and so destroy the child) until exec returns.
TEST_P(ModalDialogTest, DialogInInitActionIsAnsweredAndNothingSettlesInsideItsLoop) {
    const DialogCase c = GetParam();
    if (c.keyInsideLoop) {
        OnNextDialog([this, c](QWidget* w) {
            Key(Qt::Key_Escape);
            log.push_back("answer");
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            if (c.accept) d->accept();
            else d->reject();
        });
    } else {
        AnswerNextDialog(c.accept ? Answer::Accept : Answer::Reject);
    }
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.onChildFinished = [](ProbeAction& self, const vorm::ActionOutput& out) { self.Mark(out.FinishStatus); };
        r.onInit = [this](ProbeAction& self) {
            auto* dlg = new ProbeAction("dlg", &log);
            EndsOnKey(*dlg, kEsc, ActionFinishStatus::Cancelled);
            dlg->onInit = [this](ProbeAction& a) {
                QDialog dialog(View());
                log.push_back("exec");
                const int result = dialog.exec();
                log.push_back("exec.end");
                a.Mark(result == QDialog::Accepted ? ActionFinishStatus::Successful : ActionFinishStatus::Cancelled);
            };
            self.Start(dlg);
        };
    });
    EventLog expected{"root.init", "dlg.init", "exec", "exec.end", "dlg.init.end", "root.init.end", "dlg.dtor",
                      "root.child:" + std::to_string(static_cast<int>(c.status))};
    if (c.keyInsideLoop) expected.insert(expected.begin() + 3, {"dlg.key:27", "answer"});
    EXPECT_EQ(Only(log, {"root.init", "dlg.", "exec", "answer", "root.child"}), expected);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Answers, ModalDialogTest,
                         ::testing::Values(DialogCase{true, false, ActionFinishStatus::Successful},
                                           DialogCase{false, false, ActionFinishStatus::Cancelled},
                                           DialogCase{true, true, ActionFinishStatus::Successful},
                                           DialogCase{false, true, ActionFinishStatus::Cancelled}));

// A command that arrives while the running root is blocked in a modal dialog replaces it: the old
// root is reported cancelled, the new ones settle as usual inside the loop, and when the loop
// returns the old root's calls into the manager do nothing.
TEST_F(ActionManagerTest, CommandInsideTheRootsModalLoopSettlesAtOnceAndTheOldRootIsInertAfterIt) {
    std::vector<RootEnd> endsInLoop;
    OnNextDialog([&](QWidget* w) {
        StartProbeRoot("quick", [](ProbeAction& q) {
            q.SetCommandId(L"quick");
            q.onInit = [](ProbeAction& self) { self.Mark(ActionFinishStatus::Successful); };
        });
        StartProbeRoot("next", [](ProbeAction& n) {
            n.SetCommandId(L"next");
            n.onInit = [](ProbeAction& self) { self.SetPromptMessage(L"next"); };
        });
        endsInLoop = rootEnds;
        qobject_cast<QDialog*>(w)->accept();
    });
    StartProbeRoot("old", [&](ProbeAction& r) {
        r.SetCommandId(L"old");
        r.onInit = [&](ProbeAction& self) {
            QDialog dialog(View());
            dialog.exec();
            // Carries on after the loop, on a chain that is gone.
            self.SetPromptMessage(L"stale");
            self.StartProbe("late", [](ProbeAction& l) { l.onInit = [](ProbeAction& me) { me.SetPromptMessage(L"late"); }; });
            self.SetCursorType(vorm::CT_Wait);
            self.Mark(ActionFinishStatus::Successful);
        };
    });
    ASSERT_EQ(endsInLoop.size(), 2u);
    EXPECT_EQ(endsInLoop[0].commandId, L"old");
    EXPECT_EQ(endsInLoop[0].status, ActionFinishStatus::Cancelled);
    EXPECT_EQ(endsInLoop[1].commandId, L"quick");
    EXPECT_EQ(endsInLoop[1].status, ActionFinishStatus::Successful);

    EXPECT_EQ(rootEnds.size(), 2u) << "the old root is not reported again";
    EXPECT_EQ(Only(log, {"old.cancelled", "late."}), (EventLog{"old.cancelled", "late.dtor"}));
    EXPECT_EQ(Prompt(), L"next");
    ASSERT_NE(Manager()->GetRootAction(), nullptr);
    EXPECT_EQ(static_cast<ProbeAction*>(Manager()->GetRootAction())->Name(), "next");
    EXPECT_EQ(Manager()->GetInnermostAction(), Manager()->GetRootAction());
    Pump();
    EXPECT_EQ(Only(log, {"old.dtor"}).size(), 1u);
}

// The root's key handler opens a modal dialog; inside it the grandchild ends. Its parent is not
// blocked, so it hears of it inside the loop; the blocked root waits.
TEST_F(ActionManagerTest, GrandchildEndingInsideTheRootsModalLoopIsHeardByItsParentInsideTheLoop) {
    EventLog atAnswer;
    OnNextDialog([&](QWidget* w) {
        Key(Qt::Key_Escape);
        atAnswer = Only(log, {"c.child", "root.child"});
        qobject_cast<QDialog*>(w)->accept();
    });
    StartProbeRoot("root", [&](ProbeAction& r) {
        OpenADialogOnF1(r, View());
        r.onInit = [](ProbeAction& self) {
            self.StartProbe("c", [](ProbeAction& c) {
                c.onInit = [](ProbeAction& me) { EndsOnKey(*me.StartProbe("g"), kEsc, ActionFinishStatus::Cancelled); };
            });
        };
    });
    Key(Qt::Key_F1);
    EXPECT_EQ(atAnswer, (EventLog{"c.child:2"}));
    EXPECT_EQ(Only(log, {"c.child", "root.child", "g.dtor"}), (EventLog{"c.child:2", "g.dtor"}));
    ASSERT_NE(Manager()->GetInnermostAction(), nullptr);
    EXPECT_EQ(static_cast<ProbeAction*>(Manager()->GetInnermostAction())->Name(), "c");
}

// A pick that ends while its parent is blocked in a modal loop waits for the parent, and shows
// no pre-highlight meanwhile.
TEST_F(ActionManagerTest, PickEndingWhileItsParentIsBlockedWaitsWithoutAPreHighlight) {
    AddLine(vorm::UniIdentity(vorm::GuidUtils::FromStringOrNull(L"{11111111-2222-3333-4444-555555555556}"), L"line"),
            vorm::Vector3d(0, 0, 0), vorm::Vector3d(100, 0, 0));
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = true;
    vorm::Vector3d point;
    size_t preBeforeClick = 0, preAfterClick = 99;
    EventLog endsInLoop;
    OnNextDialog([&](QWidget* w) {
        Move(50, 0);
        preBeforeClick = PreHighlights().size();
        Click(50, 0);
        preAfterClick = PreHighlights().size();
        endsInLoop = Only(log, {"root.child"});
        qobject_cast<QDialog*>(w)->accept();
    });
    StartProbeRoot("root", [&](ProbeAction& r) {
        OpenADialogOnF1(r, View());
        r.onInit = [&](ProbeAction& self) {
            vorm::PickNodeReferenceExchangeData data(true, &nodes, &cancelled, &point);
            self.StartAction(vorm::IPickNodeReferenceAction::Create(data, nullptr, vorm::PickNodeReferenceOption(), false));
        };
    });
    Key(Qt::Key_F1);
    EXPECT_EQ(preBeforeClick, 1u);
    EXPECT_EQ(preAfterClick, 0u);
    EXPECT_TRUE(endsInLoop.empty()) << "the blocked parent hears after its loop";
    EXPECT_EQ(Only(log, {"root.child"}), (EventLog{"root.child:1"}));
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_FALSE(cancelled);
}

/// An action that owns a modeless dialog, as action dialogs are owned.
class DialogOwner : public ProbeAction {
public:
    using ProbeAction::ProbeAction;
    std::unique_ptr<QDialog> dialog;
};

// A status marked outside any dispatch (a timer, a modeless dialog's button) settles at once: the
// command ends and the action goes with its dialog, inside the button's own call.
TEST_F(ActionManagerTest, StatusMarkedOutsideAnyDispatchSettlesAtOnce) {
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.onInit = [&](ProbeAction& self) {
            ProbeAction* c = self.StartProbe("c");
            QTimer::singleShot(0, View(), [c] { c->Mark(ActionFinishStatus::Successful); });
        };
    });
    Pump();
    EXPECT_EQ(Only(log, {"root.child", "c.dtor"}), (EventLog{"c.dtor", "root.child:1"}));
    Manager()->CancelRootAction();

    auto* owner = new DialogOwner("owner", &log);
    QPushButton* ok = nullptr;
    bool ownerGoneAfterMark = false;
    owner->onInit = [&](ProbeAction& self) {
        auto& o = static_cast<DialogOwner&>(self);
        o.dialog = std::make_unique<QDialog>(View());
        ok = new QPushButton(QStringLiteral("OK"), o.dialog.get());
        QObject::connect(ok, &QPushButton::clicked, [&o, &ownerGoneAfterMark, this] {
            QPointer<QDialog> dialog(o.dialog.get());
            o.Mark(ActionFinishStatus::Successful);
            // Nothing of the action may be touched now.
            ownerGoneAfterMark = dialog.isNull() && !Only(log, {"owner.dtor"}).empty();
        });
        o.dialog->show();
    };
    rootEnds.clear();
    StartRoot(vorm::OwnerPtr<vorm::IAction>(owner));
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Successful);
    EXPECT_FALSE(Manager()->IsRunning());
    EXPECT_TRUE(ownerGoneAfterMark);
}

// Ctrl and Shift "at that moment" are the dispatched event's, also while the chain settles
// after it (a parent reading them in OnChildActionFinished, as the multiple pick does).
TEST_F(ActionManagerTest, KeyboardStateDuringDispatchAndSettleIsTheEventsModifiers) {
    struct Case {
        unsigned mods;
        bool ctrl, shift;
    };
    const Case cases[] = {{Ctrl, true, false}, {None, false, false}, {Ctrl | Shift, true, true}, {Shift, false, true},
                          {None, false, false}};
    std::vector<std::pair<bool, bool>> seen;
    auto record = [&seen] {
        const auto k = vorm::KeyboardState::Get();
        seen.emplace_back(k.ctrl, k.shift);
    };
    auto startChild = [](ProbeAction& parent) {
        parent.StartProbe("c", [](ProbeAction& c) {
            c.onLButtonDown = [](ProbeAction& self, const vorm::Vector3d&) {
                self.Mark(ActionFinishStatus::Successful);
                return true;
            };
        });
    };
    StartProbeRoot("root", [&](ProbeAction& r) {
        r.previewKeys = true;
        r.onInit = startChild;
        r.onKey = [&](ProbeAction&, int key) {
            if (key == vorm::VK_A) record();
            return key == vorm::VK_A;
        };
        r.onChildFinished = [&](ProbeAction& self, const vorm::ActionOutput&) {
            record();
            startChild(self);
        };
    });
    for (const Case& c : cases) {
        seen.clear();
        Key(Qt::Key_A, c.mods);
        Click(0, 0, c.mods);
        ASSERT_EQ(seen.size(), 2u) << c.mods;
        for (const auto& s : seen) {
            EXPECT_EQ(s.first, c.ctrl) << c.mods;
            EXPECT_EQ(s.second, c.shift) << c.mods;
        }
    }
}

}  // namespace
