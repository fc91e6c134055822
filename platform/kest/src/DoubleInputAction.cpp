/*
 * Takes one number from the user, typed or given by a click, and returns it through a record owned
 * by the caller. InitAction resets the record and shows the field, moves carry the field along and
 * inform the callback, and a click or Enter fills the record before the action is marked finished.
 * Escape and a right click end it as cancelled.
 */
#include "kest/FloatingInputField.h"
#include "kest/IDoubleInputAction.h"
#include "kest/KestActionBase.h"
#include "vorm/ActionManager.h"

namespace kest {
namespace {

class DoubleInputAction final : public KestActionBase {
public:
    // The record is held by plain pointer and written until the action finishes, so it must live
    // that long.
    DoubleInputAction(DoubleInputExchangeData* data, PointCallback cb) : m_data(data), m_callback(std::move(cb)) {}

    void InitAction(vorm::IUiView* view) override {
        // Without a record there is nowhere to put a result, so the action ends at once.
        if (!m_data) { MarkFinishStatus(vorm::ActionFinishStatus::Cancelled); return; }
        m_data->m_nInputType = -1;
        m_data->m_bCancelled = false;
        SetCursorType(vorm::CT_CrossHair);
        if (m_data->m_bShowInputField) m_field.Show(view, m_data->m_wstrPrompt);
    }
    bool OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) override {
        m_field.MoveTo(view, pos);
        // The value returned on a move is dropped; only a click stores it.
        if (m_callback) m_callback(view, pos, pos);
        return true;
    }
    bool OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override {
        if (!m_data) return false;
        // Kind and position are written before the callback runs, so a callback that reads the
        // record sees this click. With no callback, m_dValue keeps what it held.
        m_data->m_nInputType = 1;
        m_data->m_ptPosition = pos;
        m_data->m_ptSecondPosition = pos;
        if (m_callback) m_data->m_dValue = m_callback(view, pos, pos);
        m_field.Hide();
        MarkFinishStatus(vorm::ActionFinishStatus::Successful);
        return true;
    }
    bool OnRButtonDown(vorm::IUiView*, const vorm::Vector3d&) override { Cancel(); return true; }
    // Escape and Enter are handled before the field sees the key. Typing 12.5 and Enter stores
    // kind 0 and 12.5; a lone minus sign and Enter changes nothing and the input stays open.
    bool OnKeyDown(vorm::IUiView*, int key) override {
        if (!m_data) return false;
        if (key == vorm::VK_Escape) { Cancel(); return true; }
        if (key == vorm::VK_Enter) {
            double v = 0;
            // Enter on an empty or unreadable field waits for a proper number.
            if (!m_field.GetNumber(v)) return true;
            m_data->m_nInputType = 0;
            m_data->m_dValue = v;
            m_field.Hide();
            MarkFinishStatus(vorm::ActionFinishStatus::Successful);
            return true;
        }
        return m_field.HandleKey(key);
    }

private:
    void Cancel() {
        // The test is needed because a right click gets here without checking the record.
        if (m_data) m_data->m_bCancelled = true;
        m_field.Hide();
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
    }
    DoubleInputExchangeData* m_data;
    PointCallback m_callback;
    FloatingInputField m_field;
};

}  // namespace

vorm::OwnerPtr<vorm::IAction> IDoubleInputAction::Create(DoubleInputExchangeData* data, PointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new DoubleInputAction(data, std::move(callback)));
}

}  // namespace kest
