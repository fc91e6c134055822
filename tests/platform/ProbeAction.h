#pragma once
/// An action whose behaviour each test scripts with callbacks, and which writes every
/// slot the manager calls into a shared log, so tests can check order and routing.
#include <functional>
#include <string>
#include <vector>

#include "vorm/Action.h"
#include "vorm/Command.h"

namespace trel_test {

using EventLog = std::vector<std::string>;

class ProbeAction : public vorm::ActionBase {
public:
    ProbeAction(std::string name, EventLog* log) : m_name(std::move(name)), m_log(log) {}
    ~ProbeAction() override { Write("dtor"); }

    std::function<void(ProbeAction&)> onInit;
    std::function<bool(ProbeAction&, int key)> onKey;
    std::function<bool(ProbeAction&, const vorm::Vector3d&)> onLButtonDown;
    std::function<bool(ProbeAction&, const vorm::Vector3d&)> onMove;
    std::function<void(ProbeAction&, const vorm::ActionOutput&)> onChildFinished;
    bool previewKeys = false;
    bool previewMouse = false;
    bool previewCommands = false;
    bool consumeCommands = false;
    bool consumeInput = false;

    void InitAction(vorm::IUiView* view) override {
        ActionBase::InitAction(view);
        Write("init");
        if (onInit) onInit(*this);
        Write("init.end");
    }
    void ActionCancelled() override { Write("cancelled"); }
    bool OnKeyDown(vorm::IUiView*, int key) override {
        Write("key:" + std::to_string(key));
        return onKey ? onKey(*this, key) : false;
    }
    bool OnLButtonDown(vorm::IUiView*, const vorm::Vector3d& pos) override {
        Write("ldown");
        return onLButtonDown ? onLButtonDown(*this, pos) : false;
    }
    bool OnMovePoint(vorm::IUiView*, const vorm::Vector3d& pos) override {
        Write("move");
        return onMove ? onMove(*this, pos) : false;
    }
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) override {
        Write("child:" + std::to_string(static_cast<int>(output.FinishStatus)));
        if (onChildFinished) onChildFinished(*this, output);
    }
    bool OnCommand(vorm::IUiView*, const std::wstring& id, const vorm::CommandParameters&) override {
        Write("command:" + std::string(id.begin(), id.end()));
        return consumeCommands;
    }
    bool OnReceiveViewInputData(vorm::IUiView*, const vorm::ActionViewInput& input) override {
        Write("input:" + std::string(input.Text.begin(), input.Text.end()));
        return consumeInput;
    }
    bool PreviewCommand() override { return previewCommands; }
    bool PreviewKeyEvent() override { return previewKeys; }
    bool PreviewMouseEvent() override { return previewMouse; }

    /// Starts a new probe as this action's child and returns it (owned by the chain);
    /// `setUp` scripts it before its InitAction runs.
    ProbeAction* StartProbe(const std::string& name, const std::function<void(ProbeAction&)>& setUp = nullptr) {
        auto* child = new ProbeAction(name, m_log);
        if (setUp) setUp(*child);
        StartChildAction(vorm::OwnerPtr<vorm::IAction>(child));
        return child;
    }
    /// Starts any action as this action's child.
    void StartAction(vorm::OwnerPtr<vorm::IAction> child) { StartChildAction(std::move(child)); }
    /// Starts a probe made by the caller as this action's child.
    void Start(ProbeAction* child) { StartChildAction(vorm::OwnerPtr<vorm::IAction>(child)); }
    void Mark(vorm::ActionFinishStatus status) { MarkFinishStatus(status); }
    void CancelChild() { CancelChildAction(); }
    const std::string& Name() const { return m_name; }

private:
    void Write(const std::string& what) {
        if (m_log) m_log->push_back(m_name + "." + what);
    }
    std::string m_name;
    EventLog* m_log;
};

/// The entries of `log` that start with one of `prefixes` (keeps a check to what it is about).
inline EventLog Only(const EventLog& log, const std::vector<std::string>& prefixes) {
    EventLog out;
    for (const auto& line : log)
        for (const auto& p : prefixes)
            if (line.compare(0, p.size(), p) == 0) { out.push_back(line); break; }
    return out;
}

}  // namespace trel_test
