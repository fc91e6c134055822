#pragma once
/// Tab through overlapping candidates under the cursor: each key steps to the next one in
/// order of distance (Shift+Tab to the previous), until the cursor leaves the spot.
#include <functional>
#include <string>
#include <vector>

#include "vorm/Pick.h"

namespace vorm {

class IDocument;

class PickCycle {
public:
    /// Drops the cycle; the next step starts again from the nearest candidate.
    void Reset();
    bool IsActive() const { return m_active; }
    /// A cursor move: the cycle holds while `pos` stays within `tolerance` of where it began,
    /// and resets once it leaves (false then).
    bool Follow(const Vector3d& pos, double tolerance);
    /// One Tab (`forward`) or Shift+Tab at `pos`. `candidates` are the candidates at the spot
    /// the cycle began (at `pos` when it starts now), best first. The first step starts from
    /// the best one, which the plain pick already shows. Returns the chosen node, or null when
    /// there is no candidate.
    const IGraphicsNodeReference* Step(std::vector<PickHit> candidates, const Vector3d& pos, bool forward);
    /// Where the cycle began: the candidates of the next step are queried there.
    const Vector3d& Anchor() const { return m_anchor; }
    const IGraphicsNodeReference* Current() const;
    /// 0-based position of the chosen candidate, and how many there are.
    int Index() const { return m_index; }
    int Count() const { return static_cast<int>(m_candidates.size()); }

    /// "2 of 3: Band_SideWalk, Main Avenue East": the position, the element's category and name.
    std::wstring Describe(const IDocument* document) const;
    /// Hears the description after every step (the host shows it in its status line).
    static void SetStatusListener(std::function<void(const std::wstring&)> listener);
    static void Report(const std::wstring& text);

private:
    bool m_active = false;
    Vector3d m_anchor;
    std::vector<PickHit> m_candidates;
    int m_index = 0;
};

}  // namespace vorm
