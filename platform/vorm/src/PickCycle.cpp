/*
 * Steps through overlapping pick candidates while the cursor rests on one spot. The first Step
 * fixes an anchor point, and later ones move an index through the fresh list they are given,
 * wrapping at both ends. Follow ends the cycle once the position it is asked about lies beyond the
 * tolerance around that anchor. Describe words the current choice, and Report passes text to one
 * process-wide listener.
 */
#include "vorm/PickCycle.h"

#include <QString>

#include "vorm/CategoryNames.h"
#include "vorm/Document.h"
#include "vorm/Services.h"

namespace vorm {
namespace {

std::function<void(const std::wstring&)>& Listener() {
    static std::function<void(const std::wstring&)> l;
    return l;
}

}  // namespace

void PickCycle::Reset() {
    m_active = false;
    m_candidates.clear();
    m_index = 0;
}

bool PickCycle::Follow(const Vector3d& pos, double tolerance) {
    if (!m_active) return false;
    const double dx = pos.X() - m_anchor.X(), dy = pos.Y() - m_anchor.Y();
    // Measured from the anchor, not the last position, so small moves cannot add up; with
    // tolerance 3 an offset of (2, 2) stays, as 8 <= 9.
    if (dx * dx + dy * dy <= tolerance * tolerance) return true;
    Reset();
    return false;
}

const IGraphicsNodeReference* PickCycle::Step(std::vector<PickHit> candidates, const Vector3d& pos, bool forward) {
    // Keep stepping from the chosen node even if the list changed under it (an element deleted).
    int from = 0;
    if (m_active) {
        const IGraphicsNodeReference* current = Current();
        for (size_t i = 0; current && i < candidates.size(); ++i)
            if (candidates[i].node && candidates[i].node->IsEqual(*current)) from = static_cast<int>(i);
    } else {
        m_anchor = pos;
    }
    // Only now may the old list go: the search above compares against a node it owns.
    m_candidates = std::move(candidates);
    // An empty list still leaves the cycle active: Follow holds at the anchor while Current gives
    // null.
    m_active = true;
    const int n = Count();
    if (n == 0) {
        m_index = 0;
        return nullptr;
    }
    // A new cycle counts candidate 0 as already shown, so of 3 the first step forward gives 1 and
    // the first step back gives (-1 % 3 + 3) % 3 = 2.
    m_index = ((forward ? from + 1 : from - 1) % n + n) % n;
    return Current();
}

const IGraphicsNodeReference* PickCycle::Current() const {
    if (!m_active || m_index < 0 || m_index >= Count()) return nullptr;
    return m_candidates[m_index].node.get();
}

std::wstring PickCycle::Describe(const IDocument* document) const {
    const IGraphicsNodeReference* node = Current();
    if (!node) return std::wstring();
    // "2 of 3: " in the chosen language, by substitution: a translation cannot change the formatting.
    std::wstring text = TranslatorManager::Get()
                            ->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("第 %1 个(共 %2 个): "))
                            .arg(m_index + 1)
                            .arg(Count())
                            .toStdWString();
    const IElement* element = document ? document->GetElement(node->GetElementId()) : nullptr;
    if (!element) return text + std::to_wstring(node->GetElementId().AsInt64());
    const std::wstring category = CategoryNames::OfElement(element);
    const std::wstring& name = element->GetBasicInformation()->GetName();
    text += category;
    if (!category.empty() && !name.empty()) text += L", ";
    return text + name;
}

void PickCycle::SetStatusListener(std::function<void(const std::wstring&)> listener) { Listener() = std::move(listener); }

void PickCycle::Report(const std::wstring& text) {
    if (Listener()) Listener()(text);
}

}  // namespace vorm
