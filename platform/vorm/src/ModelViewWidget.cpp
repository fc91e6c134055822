#include "vorm/ModelViewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/KeyboardCursor.h"

namespace vorm {
namespace {

std::unordered_map<GUID, CategoryStyle>& Styles() { static std::unordered_map<GUID, CategoryStyle> s; return s; }

class ModelView final : public IModelView {
public:
    const std::wstring& GetName() const override { return m_name; }
    const Coordinate3d& GetWorkPlane() const override { return m_plane; }
private:
    std::wstring m_name = L"Plan";
    Coordinate3d m_plane;
};

}  // namespace

void CategoryStyles::Set(const UniIdentity& category, const CategoryStyle& style) { Styles()[category.GetGuid()] = style; }

CategoryStyle CategoryStyles::Find(const UniIdentity& category) {
    auto it = Styles().find(category.GetGuid());
    return it == Styles().end() ? CategoryStyle() : it->second;
}

ModelViewWidget::ModelViewWidget(IUiDocument* uiDocument, QWidget* parent)
    : QWidget(parent), m_uiDocument(uiDocument), m_modelView(new ModelView), m_manager(new ActionManager(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    if (m_uiDocument) {
        m_uiDocument->AddView(this);
        if (IDocument* doc = m_uiDocument->GetDbDocument())
            m_docListener = doc->AddChangeListener([this] { update(); });
    }
}

ModelViewWidget::~ModelViewWidget() {
    m_manager->CancelAll();
    if (m_uiDocument) {
        if (IDocument* doc = m_uiDocument->GetDbDocument()) doc->RemoveChangeListener(m_docListener);
        m_uiDocument->RemoveView(this);
    }
    if (IUiDocumentViewManager::Get()->GetCurrentUiView() == this) IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
}

IModelView* ModelViewWidget::GetModelView() const { return m_modelView.get(); }

Vector3d ModelViewWidget::ScreenToWorld(double x, double y) const {
    return {m_center.X() + (x - width() / 2.0) / m_scale, m_center.Y() - (y - height() / 2.0) / m_scale, 0};
}

void ModelViewWidget::WorldToScreen(const Vector3d& p, double& x, double& y) const {
    x = (p.X() - m_center.X()) * m_scale + width() / 2.0;
    y = height() / 2.0 - (p.Y() - m_center.Y()) * m_scale;
}

void ModelViewWidget::RefreshDisplay(bool immediately) {
    if (immediately) repaint();
    else update();
}

void ModelViewWidget::SetTransform(const Vector3d& center, double pixelsPerUnit) {
    m_center = Vector3d(center.X(), center.Y(), 0);
    if (pixelsPerUnit > 0) m_scale = pixelsPerUnit;
    update();
}

void ModelViewWidget::ZoomExtents() {
    IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    if (!doc) return;
    const Box2d b = doc->GetExtents();
    if (b.IsEmpty()) return;
    const double w = std::max(b.maxX - b.minX, 1.0), h = std::max(b.maxY - b.minY, 1.0);
    const double scale = 0.9 * std::min(width() / w, height() / h);
    SetTransform({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0}, scale);
}

void ModelViewWidget::ZoomAt(double sx, double sy, double factor) {
    // The world point under the cursor stays under the cursor.
    const Vector3d before = ScreenToWorld(sx, sy);
    m_scale = std::clamp(m_scale * factor, 1e-6, 1e6);
    const Vector3d after = ScreenToWorld(sx, sy);
    m_center = m_center + (before - after);
    update();
}

void ModelViewWidget::Pan(double dx, double dy) {
    m_center = m_center + Vector3d(-dx / m_scale, dy / m_scale, 0);
    update();
}

int ModelViewWidget::ToVirtualKey(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Backspace: return VK_Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_Enter;
    case Qt::Key_Shift: return VK_Shift;
    case Qt::Key_Control: return VK_Control;
    case Qt::Key_Escape: return VK_Escape;
    case Qt::Key_Space: return VK_Space;
    case Qt::Key_Left: return VK_Left;
    case Qt::Key_Up: return VK_Up;
    case Qt::Key_Right: return VK_Right;
    case Qt::Key_Down: return VK_Down;
    case Qt::Key_Delete: return VK_Delete;
    case Qt::Key_Minus: return VK_OemMinus;
    case Qt::Key_Period: return VK_OemPeriod;
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    if (text == QLatin1String("-")) return VK_OemMinus;
    if (text == QLatin1String(".")) return VK_OemPeriod;
    return -1;
}

namespace {

QPointF ToScreen(const ModelViewWidget& v, const Vector3d& p) {
    double x, y;
    v.WorldToScreen(p, x, y);
    return {x, y};
}

void PaintNode(QPainter& painter, const ModelViewWidget& view, const IGraphicsNode* node, const QPen& pen,
               const QBrush& brush) {
    if (auto* shape = static_cast<const IGraphicsElementShape*>(node->QueryObject(IGraphicsElementShape::ClassType()))) {
        for (int i = 0; i < shape->GetChildCount(); ++i) PaintNode(painter, view, shape->GetChild(i), pen, brush);
        return;
    }
    if (auto* curve = static_cast<const IGraphicsCurve3d*>(node->QueryObject(IGraphicsCurve3d::ClassType()))) {
        const auto pts = curve->GetGeometry()->Tessellate(0.5 * view.GetWorldPerPixel());
        QPolygonF poly;
        for (const auto& p : pts) poly << ToScreen(view, p);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(poly);
        return;
    }
    if (auto* polygon = static_cast<const IGraphicsPolygon*>(node->QueryObject(IGraphicsPolygon::ClassType()))) {
        QPolygonF poly;
        for (const auto& p : polygon->GetRing()) poly << ToScreen(view, p);
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPolygon(poly);
        return;
    }
    if (auto* text = static_cast<const IGraphicsText*>(node->QueryObject(IGraphicsText::ClassType()))) {
        painter.save();
        painter.setPen(pen.color());
        painter.translate(ToScreen(view, text->GetPosition()));
        painter.rotate(-text->GetAngle() * 180.0 / 3.14159265358979323846);
        painter.drawText(QPointF(2, -2), QString::fromStdWString(text->GetText()));
        painter.restore();
    }
}

}  // namespace

void ModelViewWidget::paintEvent(QPaintEvent*) {
    ++m_paintCount;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(250, 250, 247));
    IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    if (!doc) return;
    const Vector3d a = ScreenToWorld(0, height()), b = ScreenToWorld(width(), 0);
    Box2d visible;
    visible.Add(a);
    visible.Add(b);
    std::vector<ElementId> ids;
    doc->QueryElements(visible, ids);
    // Draw by category order, then by id, so fills sit under lines.
    std::vector<std::pair<int, const IElement*>> order;
    for (const ElementId& id : ids) {
        const IElement* e = doc->GetElement(id);
        if (!e || !e->GetElementShape()) continue;
        const int o = CategoryStyles::Find(e->GetBasicInformation()->GetCategoryUid()).order;
        order.emplace_back(o, e);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& entry : order) {
        const CategoryStyle st = CategoryStyles::Find(entry.second->GetBasicInformation()->GetCategoryUid());
        PaintNode(painter, *this, entry.second->GetElementShape(), QPen(st.pen, st.penWidth), QBrush(st.fill));
    }
    auto paintSet = [&](const NodeReferenceSet& set, const QColor& color, double width) {
        for (const auto& ref : set.GetGraphicsNodeReferences()) {
            const IElement* e = doc->GetElement(ref->GetElementId());
            const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
            if (!shape) continue;
            QColor fill = color;
            fill.setAlpha(70);
            const IGraphicsNode* node = shape;
            if (!ref->GetPath().empty()) node = shape->GetChild(ref->GetPath().front());
            if (node) PaintNode(painter, *this, node, QPen(color, width), QBrush(fill));
        }
    };
    paintSet(*IHighlights::Get(), QColor(230, 120, 0), 3.0);
    paintSet(*IPreHighlights::Get(), QColor(0, 150, 255), 2.5);
    for (ActionBase* act = m_manager->GetRootAction(); act; act = act->GetChildAction())
        for (const auto& shape : act->GetTempGraphics())
            PaintNode(painter, *this, shape.get(), QPen(QColor(220, 0, 80), 1.5, Qt::DashLine), QBrush(Qt::NoBrush));
    if (m_keyCursorShown) {
        const QPointF c = ToScreen(*this, m_cursor);
        painter.setPen(QPen(QColor(20, 20, 20), 1.0));
        painter.drawLine(c - QPointF(8, 0), c + QPointF(8, 0));
        painter.drawLine(c - QPointF(0, 8), c + QPointF(0, 8));
    }
    for (const ITemporaryDimensionContext* dim : ITemporaryDimensionContext::LiveContexts()) {
        const QPointF s = ToScreen(*this, dim->GetStart()), e = ToScreen(*this, dim->GetEnd());
        painter.setPen(QPen(QColor(0, 120, 60), 1.2));
        painter.drawLine(s, e);
        if (dim->IsTextShown())
            painter.drawText((s + e) / 2, QString::number(dim->GetStart().Distance(dim->GetEnd()), 'f', 3));
    }
}

void ModelViewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (m_panning) {
        const QPoint d = e->pos() - m_panLast;
        m_panLast = e->pos();
        Pan(d.x(), d.y());
        return;
    }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    // The pointer does not follow the keyboard's cursor, so the view marks where it is.
    const bool fromKey = KeyboardCursor::IsFromKey(e);
    if (fromKey || m_keyCursorShown) update();
    m_keyCursorShown = fromKey;
    emit cursorMoved(m_cursor.X(), m_cursor.Y());
    m_manager->MouseMove(m_cursor, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
}

void ModelViewWidget::mousePressEvent(QMouseEvent* e) {
    setFocus();
    IUiDocumentViewManager::Get()->SetCurrentUiView(this);
    if (e->button() == Qt::MiddleButton) {
        m_panning = true;
        m_panLast = e->pos();
        return;
    }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    const bool c = e->modifiers() & Qt::ControlModifier, s = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::LeftButton) m_manager->LButtonDown(m_cursor, c, s);
    else if (e->button() == Qt::RightButton) m_manager->RButtonDown(m_cursor, c, s);
}

void ModelViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) { m_panning = false; return; }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    const bool c = e->modifiers() & Qt::ControlModifier, s = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::LeftButton) m_manager->LButtonUp(m_cursor, c, s);
    else if (e->button() == Qt::RightButton) m_manager->RButtonUp(m_cursor, c, s);
}

void ModelViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) { ZoomExtents(); return; }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    if (e->button() == Qt::LeftButton)
        m_manager->LButtonDoubleClick(m_cursor, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
}

void ModelViewWidget::wheelEvent(QWheelEvent* e) {
    const double steps = e->angleDelta().y() / 120.0;
    ZoomAt(e->position().x(), e->position().y(), std::pow(1.2, steps));
}

void ModelViewWidget::keyPressEvent(QKeyEvent* e) {
    const int vk = ToVirtualKey(e->key(), e->text());
    if (vk < 0) { QWidget::keyPressEvent(e); return; }
    if (m_manager->KeyDown(vk, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier)) return;
    // Keys the action left alone: arrows move the cursor, Enter and Space click there.
    if (!KeyboardCursor::HandleKey(this, e)) QWidget::keyPressEvent(e);
}

void ModelViewWidget::keyReleaseEvent(QKeyEvent* e) {
    const int vk = ToVirtualKey(e->key(), e->text());
    if (vk < 0) { QWidget::keyReleaseEvent(e); return; }
    m_manager->KeyUp(vk, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
}

void ModelViewWidget::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

bool ModelViewWidget::focusNextPrevChild(bool next) {
    if (m_manager->IsRunning()) return false;
    return QWidget::focusNextPrevChild(next);
}

void ModelViewWidget::ApplyCursor() {}

}  // namespace vorm
