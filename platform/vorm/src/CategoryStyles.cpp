#include <unordered_map>
#include <unordered_set>

#include "StyleTable.h"

namespace vorm {
namespace {

std::unordered_map<GUID, CategoryStyle>& Styles() { static std::unordered_map<GUID, CategoryStyle> s; return s; }
std::unordered_set<GUID>& Hidden() { static std::unordered_set<GUID> s; return s; }
int& StylesRevision() { static int r = 0; return r; }

Look LookOf(const CategoryStyle& style, bool visible) {
    Look look;
    look.visible = visible;
    look.order = style.order;
    // Pens of up to two pixels draw as one: the painter's fast path for lines takes only those,
    // and the stroker for wider ones costs more than all else a frame draws.
    look.pen = QPen(style.pen, style.penWidth <= 2.0 ? 0.0 : style.penWidth);
    look.pen.setCosmetic(true);
    look.brush = QBrush(style.fill);
    look.fill = style.fill;
    return look;
}

}  // namespace

void CategoryStyles::Set(const UniIdentity& category, const CategoryStyle& style) {
    Styles()[category.GetGuid()] = style;
    ++StylesRevision();
}

void CategoryStyles::SetVisible(const UniIdentity& category, bool visible) {
    if (visible) Hidden().erase(category.GetGuid());
    else Hidden().insert(category.GetGuid());
    ++StylesRevision();
}

bool CategoryStyles::IsVisible(const UniIdentity& category) { return !Hidden().count(category.GetGuid()); }

int CategoryStyles::GetRevision() { return StylesRevision(); }

CategoryStyle CategoryStyles::Find(const UniIdentity& category) {
    auto it = Styles().find(category.GetGuid());
    return it == Styles().end() ? CategoryStyle() : it->second;
}

std::shared_ptr<const StyleTable> StyleTable::Current() {
    static std::shared_ptr<const StyleTable> table;
    static int seen = -1;
    if (table && seen == StylesRevision()) return table;
    auto next = std::make_shared<StyleTable>();
    next->m_default = LookOf(CategoryStyle(), true);
    for (const auto& [guid, style] : Styles()) next->m_looks.emplace(guid, LookOf(style, !Hidden().count(guid)));
    // A hidden category without a style of its own is hidden all the same.
    for (const GUID& guid : Hidden())
        if (!next->m_looks.count(guid)) {
            Look look = next->m_default;
            look.visible = false;
            next->m_looks.emplace(guid, look);
        }
    table = std::move(next);
    seen = StylesRevision();
    return table;
}

const Look& StyleTable::Find(const UniIdentity& category) const {
    auto it = m_looks.find(category.GetGuid());
    return it == m_looks.end() ? m_default : it->second;
}

}  // namespace vorm
