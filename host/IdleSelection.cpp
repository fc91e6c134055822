/*
 * Watches the view's events while no command runs and turns them into hover marks and a selection.
 * Mouse positions go through Under to an element id; a move updates the pre-highlight and emits
 * hovered, while a press or Escape changes m_selected. Apply then carries m_selected to the
 * highlights, the property panel and the display, so each change to the list has to be followed by
 * it. Events are observed, not consumed: the view still receives them.
 */
#include "IdleSelection.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "ElementHitTest.h"
#include "PropertyPanel.h"
#include "vorm/CategoryNames.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Pick.h"

namespace trelhost {

IdleSelection::IdleSelection(vorm::ModelViewWidget* view, vorm::IDocument* document, PropertyPanel* properties)
    : QObject(view), m_view(view), m_document(document), m_properties(properties) {
    view->installEventFilter(this);
}

vorm::ElementId IdleSelection::Under(double sx, double sy) const {
    if (!m_document) return vorm::ElementId::InvalidID;
    const vorm::Vector3d p = m_view->ScreenToWorld(sx, sy);
    // The tolerance is fixed in pixels and scaled to world units, so picking feels the same at any
    // zoom: 4 pixels at 0.5 units per pixel would reach 2 units.
    const double tolerance = vorm::PickNodeReferenceOption::DefaultPixelTolerance() * m_view->GetWorldPerPixel();
    return ElementHitTest::Nearest(*m_document, p, tolerance);
}

QString IdleSelection::Describe(const vorm::ElementId& id) const {
    const vorm::IElement* e = m_document && id.IsValid() ? m_document->GetElement(id) : nullptr;
    const vorm::IElementBasicInformation* info = e ? e->GetBasicInformation() : nullptr;
    if (!info) return QString();
    const QString category = QString::fromStdWString(vorm::CategoryNames::OfElement(e));
    const QString name = QString::fromStdWString(info->GetName());
    return name.isEmpty() ? category : QStringLiteral("%1 %2").arg(category, name);
}

void IdleSelection::Select(const vorm::ElementId& id) {
    m_selected.clear();
    if (id.IsValid()) m_selected.push_back(id);
    Apply();
}

// The selection holds ids, not pointers, so an element may vanish while selected; its id stays in
// the list until the next call here.
void IdleSelection::Apply() {
    // Elements deleted meanwhile (a reload) drop out.
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(),
                                    [this](const vorm::ElementId& id) { return !m_document || !m_document->GetElement(id); }),
                     m_selected.end());
    vorm::IHighlights* highlights = vorm::IHighlights::Get();
    // The highlights are rebuilt from nothing each time, which also removes the marks of ids that
    // were just dropped.
    highlights->Clear();
    for (const vorm::ElementId& id : m_selected)
        highlights->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
    m_properties->SetSelectedCount(static_cast<int>(m_selected.size()));
    // The panel gets an element only when exactly one is selected; for none or several it gets
    // InvalidID beside the count.
    m_properties->SetElementId(m_selected.size() == 1 ? m_selected.front() : vorm::ElementId::InvalidID);
    m_view->RefreshDisplay(false);
}

bool IdleSelection::eventFilter(QObject* watched, QEvent* event) {
    // A running command has the mouse and keys to itself, so hover and selection stand still until
    // it ends.
    if (watched != m_view || m_view->GetActionManager()->IsRunning()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // With a button held the move belongs to a drag, and the hover mark stays as it was.
        if (e->buttons() != Qt::NoButton) break;
        const vorm::ElementId id = Under(e->localPos().x(), e->localPos().y());
        vorm::IPreHighlights* pre = vorm::IPreHighlights::Get();
        const auto& current = pre->GetGraphicsNodeReferences();
        // Moving within one element, or over empty space with nothing marked, counts as the same,
        // which spares a redraw and a signal on every mouse move.
        const bool same = id.IsValid() ? current.size() == 1 && current[0]->GetElementId() == id : current.empty();
        if (!same) {
            pre->Clear();
            if (id.IsValid()) pre->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
            m_view->RefreshDisplay(false);
            emit hovered(Describe(id));
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        const vorm::ElementId id = Under(e->localPos().x(), e->localPos().y());
        const bool ctrl = e->modifiers() & Qt::ControlModifier, shift = e->modifiers() & Qt::ShiftModifier;
        auto at = std::find(m_selected.begin(), m_selected.end(), id);
        // Ctrl is tested first, so it wins when Shift is held too. Ctrl on an element already
        // selected changes nothing, and so does Shift on one that is not.
        if (ctrl) {
            // Ctrl adds; a miss with a modifier held keeps the selection.
            if (id.IsValid() && at == m_selected.end()) m_selected.push_back(id);
        } else if (shift) {
            if (at != m_selected.end()) m_selected.erase(at);
        } else {
            m_selected.clear();
            // A plain click on empty space leaves the list cleared.
            if (id.IsValid()) m_selected.push_back(id);
        }
        Apply();
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Select(vorm::ElementId::InvalidID);
        break;
    case QEvent::Leave:
        // Redraws and reports only if a mark was showing when the cursor left.
        if (!vorm::IPreHighlights::Get()->GetGraphicsNodeReferences().empty()) {
            vorm::IPreHighlights::Get()->Clear();
            m_view->RefreshDisplay(false);
            emit hovered(QString());
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trelhost
