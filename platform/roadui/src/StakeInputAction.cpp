#include "kest/FloatingInputField.h"
#include "kest/KestActionBase.h"
#include "trel/StakeInput.h"
#include "vorm/ActionManager.h"

namespace trel {
namespace {

class StakeInputAction final : public kest::KestActionBase {
public:
    StakeInputAction(StakeInputExchangeData* data, StakePointCallback cb) : m_data(data), m_callback(std::move(cb)) {}

    void InitAction(vorm::IUiView* view) override {
        if (!m_data) {
            MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
            return;
        }
        m_data->m_nInputType = -1;
        m_data->m_bCancelled = false;
        SetCursorType(vorm::CT_CrossHair);
        SetPromptMessage(m_data->m_wstrPrompt);
        if (m_data->m_bShowInputField) m_field.Show(view, m_data->m_wstrPrompt);
    }
    bool OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) override {
        m_cursor = pos;
        m_field.MoveTo(view, pos);
        if (m_callback) m_callback(view, pos, pos);
        return true;
    }
    bool OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override {
        if (!m_data) return false;
        m_data->m_nInputType = 1;
        m_data->m_ptPosition = pos;
        m_data->m_ptSecondPosition = pos;
        if (m_callback) m_data->m_dValue = m_callback(view, pos, pos);
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }
    bool OnRButtonDown(vorm::IUiView*, const vorm::Vector3d&) override {
        Cancel();
        return true;
    }
    bool OnKeyDown(vorm::IUiView* view, int key) override {
        if (!m_data) return false;
        if (key == vorm::VK_Escape) {
            Cancel();
            return true;
        }
        if (key == vorm::VK_Enter) {
            double v = 0.0;
            // Enter on an empty or unreadable field waits for a proper number.
            if (!m_field.GetNumber(v)) return true;
            m_data->m_nInputType = 0;
            m_data->m_dValue = v;
            Finish(vorm::ActionFinishStatus::Successful);
            return true;
        }
        if (!m_field.HandleKey(key)) return false;
        // Let the caller show the typed stake while it is being typed.
        double v = 0.0;
        if (m_field.GetNumber(v)) {
            m_data->m_nInputType = 0;
            m_data->m_dValue = v;
        } else {
            m_data->m_nInputType = -1;
        }
        if (m_callback) m_callback(view, m_cursor, m_cursor);
        return true;
    }
    void ActionCancelled() override { m_field.Hide(); }

private:
    void Finish(vorm::ActionFinishStatus status) {
        m_field.Hide();
        MarkFinishStatus(status);
    }
    void Cancel() {
        if (m_data) m_data->m_bCancelled = true;
        Finish(vorm::ActionFinishStatus::Cancelled);
    }

    StakeInputExchangeData* m_data;
    StakePointCallback m_callback;
    kest::FloatingInputField m_field;
    vorm::Vector3d m_cursor;
};

}  // namespace

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new StakeInputAction(data, std::move(callback)));
}

}  // namespace trel
