#pragma once
/// The row of buttons at the bottom of a setting widget: each a caption and the tool-button
/// number its click reports.
#include <QString>
#include <vector>

namespace trel {

class PanelButtonOption {
public:
    PanelButtonOption() = default;
    virtual ~PanelButtonOption() = default;
    /// Adds a button; its click reports `id` to the widget's tool-button hook.
    void AddButton(const QString& caption, int id) { m_buttons.push_back({caption, id}); }
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    QString GetCaption(int index) const { return InRange(index) ? m_buttons[static_cast<size_t>(index)].caption : QString(); }
    /// -1 for an index out of range.
    int GetId(int index) const { return InRange(index) ? m_buttons[static_cast<size_t>(index)].id : -1; }

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
    struct Button {
        QString caption;
        int id;
    };
    std::vector<Button> m_buttons;
};

}  // namespace trel
