#include "trel/ItemButtonOption.h"

namespace trel {

ItemButtonOption::ItemButtonOption(int count, const QIcon* const* icons, const QString* captions) {
    for (int i = 0; i < count; ++i) {
        Button b;
        if (icons && icons[i]) {
            b.icon = *icons[i];
            b.hasIcon = true;
        }
        if (captions) b.caption = captions[i];
        m_buttons.push_back(std::move(b));
    }
}

ItemButtonOption::~ItemButtonOption() = default;

const ItemButtonOption::Button* ItemButtonOption::At(int index) const {
    return index >= 0 && index < GetCount() ? &m_buttons[static_cast<size_t>(index)] : nullptr;
}

const QIcon* ItemButtonOption::GetIcon(int index) const { const Button* b = At(index); return b && b->hasIcon ? &b->icon : nullptr; }
QString ItemButtonOption::GetCaption(int index) const { const Button* b = At(index); return b ? b->caption : QString(); }
QString ItemButtonOption::GetStyleSheet(int index) const { const Button* b = At(index); return b ? b->styleSheet : QString(); }
bool ItemButtonOption::IsVisible(int index) const { const Button* b = At(index); return b && b->visible; }
bool ItemButtonOption::IsEnable(int index) const { const Button* b = At(index); return b && b->enabled; }
void ItemButtonOption::SetStyleSheet(int index, const QString& s) { if (At(index)) m_buttons[static_cast<size_t>(index)].styleSheet = s; }
void ItemButtonOption::SetVisible(int index, bool v) { if (At(index)) m_buttons[static_cast<size_t>(index)].visible = v; }
void ItemButtonOption::SetEnable(int index, bool e) { if (At(index)) m_buttons[static_cast<size_t>(index)].enabled = e; }

}  // namespace trel
