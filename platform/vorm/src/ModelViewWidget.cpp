/*
 * Shows a document's plan in a Qt widget and turns mouse and key events into panning, zooming and
 * input for the running actions. A paint stacks three layers: the model picture built from tiles,
 * the highlights, and an overlay drawn afresh each time. With caching on, the first two are kept
 * in images; m_sceneValid says whether they still hold, and moving the view or changing the model
 * clears it. After a zoom a scaled picture may be shown first, with the sharp one following from
 * the event loop. RefreshDisplay compares what was last painted with the present state, so that
 * actions can call it freely.
 */
#include "vorm/ModelViewWidget.h"

#include <QKeyEvent>
#include <cstring>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "LevelOfDetail.h"
#include "TiledPicture.h"
#include "ViewPainter.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/KeyboardCursor.h"
#include "vorm/Pick.h"

namespace vorm {
namespace {

// Mixes one value into a running hash (64-bit FNV-1a over the value's bytes).
void Mix(uint64_t& h, uint64_t v) {
    // Bytes are taken by shifting, lowest first, so the result does not depend on the machine's
    // byte order.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (i * 8)) & 0xff;
        h *= 1099511628211ull;
    }
}
void MixDouble(uint64_t& h, double d) {
    uint64_t v = 0;
    static_assert(sizeof v == sizeof d, "64-bit doubles");
    // Hashes the bit pattern, so the smallest change of a coordinate counts. 0.0 and -0.0 differ
    // here, which costs at most one needless repaint.
    std::memcpy(&v, &d, sizeof v);
    Mix(h, v);
}

class ModelView final : public IModelView {
public:
    const std::wstring& GetName() const override { return m_name; }
    const Coordinate3d& GetWorkPlane() const override { return m_plane; }
private:
    std::wstring m_name = L"Plan";
    Coordinate3d m_plane;
};

// What the tiled picture is asked to show: the view's model, centre, zoom and size.
TiledPicture::View PictureView(const ModelViewWidget& w) {
    TiledPicture::View v;
    // Null without a UI document, or when that has no database document.
    v.doc = w.GetUiDocument() ? w.GetUiDocument()->GetDbDocument() : nullptr;
    v.center = w.GetCenter();
    v.scale = w.GetScale();
    v.width = w.width();
    v.height = w.height();
    v.dpr = w.devicePixelRatioF();
    v.detailLimit = w.GetDetailLimit();
    return v;
}

}  // namespace

ModelViewWidget::ModelViewWidget(IUiDocument* uiDocument, QWidget* parent)
    : QWidget(parent), m_uiDocument(uiDocument), m_modelView(new ModelView), m_manager(new ActionManager(this)),
      m_picture(new TiledPicture), m_detailLimit(LevelOfDetail::kDetailLimit) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    if (m_uiDocument) {
        m_uiDocument->AddView(this);
        if (IDocument* doc = m_uiDocument->GetDbDocument())
            m_docListener = doc->AddChangeListener([this] { InvalidateModel(); });
    }
}

ModelViewWidget::~ModelViewWidget() {
    // Actions are cancelled first, while the view is still registered and its document can still
    // be reached.
    m_manager->CancelAll();
    if (m_uiDocument) {
        // The listener captured this widget, so it must be gone before the widget is.
        if (IDocument* doc = m_uiDocument->GetDbDocument()) doc->RemoveChangeListener(m_docListener);
        m_uiDocument->RemoveView(this);
    }
    // The manager would otherwise keep a pointer to a destroyed view.
    if (IUiDocumentViewManager::Get()->GetCurrentUiView() == this) IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
}

IModelView* ModelViewWidget::GetModelView() const { return m_modelView.get(); }

// Screen y grows downwards and world y upwards, hence the minus. In an 800 x 600 widget centred on
// (0, 0) at scale 2, pixel (500, 200) is world (50, 50).
Vector3d ModelViewWidget::ScreenToWorld(double x, double y) const {
    return {m_center.X() + (x - width() / 2.0) / m_scale, m_center.Y() - (y - height() / 2.0) / m_scale, 0};
}

// The inverse of ScreenToWorld; z plays no part in a plan.
void ModelViewWidget::WorldToScreen(const Vector3d& p, double& x, double& y) const {
    x = (p.X() - m_center.X()) * m_scale + width() / 2.0;
    y = height() / 2.0 - (p.Y() - m_center.Y()) * m_scale;
}

void ModelViewWidget::RefreshDisplay(bool immediately) {
    ApplyCursor();
    if (immediately) {
        // Paints before returning, without asking whether anything changed; the other path only
        // queues a paint.
        repaint();
        return;
    }
    // Actions ask after every event; only a change of what is shown is worth a repaint.
    if (!CacheCurrent() || OverlayKey() != m_overlayPainted) update();
}

// For changes to the model or its look: the picture's stored content goes too. When only the view
// moved, InvalidateView is enough and lets tiles be used again.
void ModelViewWidget::InvalidateModel() {
    m_picture->Clear();
    InvalidateView();
}

void ModelViewWidget::InvalidateView() {
    m_sceneValid = false;
    update();
}

void ModelViewWidget::SetCacheEnabled(bool on) {
    if (on == m_cacheEnabled) return;
    m_cacheEnabled = on;
    // Without highlights both images share one pixel buffer, so both must be dropped to free it.
    m_modelImage = QImage();
    m_sceneImage = QImage();
    InvalidateModel();
}

bool ModelViewWidget::IsPictureComplete() const { return !m_cacheEnabled || (m_sceneValid && !m_deferSharp); }

void ModelViewWidget::CompletePicture() {
    // With the flag down the repaint asks for the sharp picture at once, and a timer still queued
    // finds nothing left to do.
    m_deferSharp = false;
    if (m_cacheEnabled && !m_sceneValid && isVisible()) repaint();
}

void ModelViewWidget::SetDetailLimit(size_t elements) {
    // Zero means no limit. One below the maximum is used because LevelOfDetail::Choose counts up
    // to limit + 1, which would wrap to 0 at the maximum itself.
    m_detailLimit = elements == 0 ? std::numeric_limits<size_t>::max() - 1 : elements;
    InvalidateModel();
}

bool ModelViewWidget::IsCoarse() const { return m_picture->IsCoarse(PictureView(*this)); }

void ModelViewWidget::ClearTileCache() {
    m_picture->ClearTiles();
    InvalidateView();
}

namespace {

// A clamp does not stop a NaN, so SetTransform turns away non-finite centres before calling this.
double ClampCoordinate(double v) { return std::clamp(v, -ModelViewWidget::kMaxCoordinate, ModelViewWidget::kMaxCoordinate); }

}  // namespace

// A non-finite centre rejects the whole call, scale included. An unusable scale is merely ignored:
// the centre still moves and the old scale stays.
void ModelViewWidget::SetTransform(const Vector3d& center, double pixelsPerUnit) {
    if (!std::isfinite(center.X()) || !std::isfinite(center.Y())) return;
    m_center = Vector3d(ClampCoordinate(center.X()), ClampCoordinate(center.Y()), 0);
    if (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) m_scale = std::clamp(pixelsPerUnit, kMinScale, kMaxScale);
    // A move is drawn sharp by default. Callers that accept a scaled picture first set the flag
    // after this call, since it would be lost if set before.
    m_deferSharp = false;
    InvalidateView();
    emit viewChanged();
}

void ModelViewWidget::ZoomExtents() {
    IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    if (!doc) return;
    const Box2d b = doc->GetExtents();
    if (b.IsEmpty()) return;
    // At least one unit each way, so a single point or a straight line does not divide by zero.
    const double w = std::max(b.maxX - b.minX, 1.0), h = std::max(b.maxY - b.minY, 1.0);
    // Leaves a margin: extents of 100 x 50 in an 800 x 600 widget give 0.9 * min(8, 12) = 7.2, so
    // the model is 720 pixels wide.
    const double scale = 0.9 * std::min(width() / w, height() / h);
    SetTransform({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0}, scale);
    m_deferSharp = true;
}

void ModelViewWidget::ZoomAt(double sx, double sy, double factor) {
    if (!std::isfinite(factor) || factor <= 0) return;
    // The world point under the cursor stays under the cursor.
    const Vector3d before = ScreenToWorld(sx, sy);
    // Must change between the two conversions, as their difference is the shift wanted. In an 800
    // wide widget centred on x = 0 at scale 1, pixel 600 is world 200; at scale 2 it would be 100,
    // so the centre moves by 100 and pixel 600 is 200 again. At a zoom limit the scale stays, the
    // difference is zero and the view does not creep.
    m_scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    const Vector3d after = ScreenToWorld(sx, sy);
    SetTransform(m_center + (before - after), m_scale);
    m_deferSharp = true;
}

// Takes a drag in pixels and moves the centre the opposite way, so the model follows the pointer:
// at scale 2 a drag of (10, 10) moves the centre by (-5, 5).
void ModelViewWidget::Pan(double dx, double dy) {
    // By whole pixels the tiles drawn stay where they are: only what the move uncovers is drawn.
    SetTransform(m_center + Vector3d(-dx / m_scale, dy / m_scale, 0), m_scale);
}

int ModelViewWidget::ToVirtualKey(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Backspace: return VK_Backspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the direction is still told by the Shift modifier passed
    // along with the key.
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
    case Qt::Key_Plus: return VK_OemPlus;
    case Qt::Key_Period: return VK_OemPeriod;
    default: break;
    }
    // These ranges rely on both enumerations running without gaps: Key_C is two past Key_A, so it
    // becomes VK_A + 2.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    // The typed text catches signs that arrive under another key code.
    if (text == QLatin1String("-")) return VK_OemMinus;
    if (text == QLatin1String(".")) return VK_OemPeriod;
    if (text == QLatin1String("+")) return VK_OemPlus;
    // Reaches a number input, which says it takes no comma rather than losing it.
    if (key == Qt::Key_Comma) return VK_OemComma;
    // The key handlers take a negative result as unmapped and pass the event to QWidget.
    return -1;
}

// True while the last painted model and highlights still hold. The image is measured in device
// pixels: an 800 x 600 widget at ratio 1.5 needs 1200 x 900, so a move to a screen of another
// ratio also fails the test.
bool ModelViewWidget::CacheCurrent() const {
    return m_sceneValid && m_stylesSeen == CategoryStyles::GetRevision() &&
           m_highlightsSeen == IHighlights::Get()->GetChangeCount() &&
           (!m_cacheEnabled || m_sceneImage.size() == size() * devicePixelRatioF());
}

// Sums up what DrawOverlay paints. Anything new drawn there must be mixed in here too, or
// RefreshDisplay will miss its changes. Centre and scale are left out because SetTransform already
// invalidates the view.
uint64_t ModelViewWidget::OverlayKey() const {
    uint64_t h = 1469598103934665603ull;
    for (const auto& ref : IPreHighlights::Get()->GetGraphicsNodeReferences()) {
        Mix(h, static_cast<uint64_t>(ref->GetElementId().AsInt64()));
        for (int i : ref->GetPath()) Mix(h, static_cast<uint64_t>(i));
        // Ends each reference. Without it, element 7 with path {3} would hash like elements 7 and
        // 3 with empty paths.
        Mix(h, ~0ull);
    }
    Mix(h, 0x5eedull);
    // Shapes enter by address, so an action that supplies a new shape object changes the key.
    for (ActionBase* act = m_manager->GetRootAction(); act; act = act->GetChildAction())
        for (const auto& shape : act->GetTempGraphics()) Mix(h, reinterpret_cast<uintptr_t>(shape.get()));
    Mix(h, m_keyCursorShown ? 1 : 0);
    // The position counts only while the cross is drawn; otherwise every mouse move would force a
    // repaint.
    if (m_keyCursorShown) {
        MixDouble(h, m_cursor.X());
        MixDouble(h, m_cursor.Y());
    }
    Mix(h, 0xd1ull);
    for (const ITemporaryDimensionContext* dim : ITemporaryDimensionContext::LiveContexts()) {
        Mix(h, reinterpret_cast<uintptr_t>(dim));
        for (const Vector3d* p : {&dim->GetStart(), &dim->GetEnd()}) {
            MixDouble(h, p->X());
            MixDouble(h, p->Y());
        }
        Mix(h, dim->IsTextShown() ? 1 : 0);
    }
    return h;
}

namespace {

void PaintSet(ViewPainter& vp, const IDocument* doc, const NodeReferenceSet& set, const QColor& color, double width) {
    for (const auto& ref : set.GetGraphicsNodeReferences()) {
        // A reference may name an element the document does not find, or one without a shape; both
        // are passed over.
        const IElement* e = doc->GetElement(ref->GetElementId());
        const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
        if (!shape) continue;
        QColor fill = color;
        fill.setAlpha(70);
        const IGraphicsNode* node = shape;
        // Only the first index of the path is followed: {2, 0} paints the whole of child 2, and an
        // empty path the whole element.
        if (!ref->GetPath().empty()) node = shape->GetChild(ref->GetPath().front());
        if (node) vp.PaintNode(node, QPen(color, width), QBrush(fill));
    }
}

}  // namespace

void ModelViewWidget::DrawHighlights(QPainter& painter) {
    IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    if (!doc) return;
    painter.setRenderHint(QPainter::Antialiasing);
    ViewPainter vp(painter, m_center, m_scale, width(), height());
    PaintSet(vp, doc, *IHighlights::Get(), QColor(230, 120, 0), 3.0);
}

void ModelViewWidget::DrawOverlay(QPainter& painter) {
    IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    painter.setRenderHint(QPainter::Antialiasing);
    ViewPainter vp(painter, m_center, m_scale, width(), height());
    if (doc) PaintSet(vp, doc, *IPreHighlights::Get(), QColor(0, 150, 255), 2.5);
    // Solid: a shape that wants dashes draws them (a crossing box does, a window box must not show any).
    for (ActionBase* act = m_manager->GetRootAction(); act; act = act->GetChildAction())
        for (const auto& shape : act->GetTempGraphics())
            vp.PaintNode(shape.get(), QPen(QColor(220, 0, 80), shape->GetLineWidth() > 0 ? shape->GetLineWidth() : 1.5),
                         QBrush(Qt::NoBrush));
    if (m_keyCursorShown) {
        const QPen crossPen(QColor(20, 20, 20), 1.0);
        // Divided by the scale so the arms stay 8 pixels long at any zoom: at scale 4 they are 2
        // units.
        const double arm = 8.0 / m_scale;
        vp.PaintSegment(m_cursor - Vector3d(arm, 0, 0), m_cursor + Vector3d(arm, 0, 0), crossPen);
        vp.PaintSegment(m_cursor - Vector3d(0, arm, 0), m_cursor + Vector3d(0, arm, 0), crossPen);
    }
    const QPen dimPen(QColor(0, 120, 60), 1.2);
    for (const ITemporaryDimensionContext* dim : ITemporaryDimensionContext::LiveContexts()) {
        vp.PaintSegment(dim->GetStart(), dim->GetEnd(), dimPen);
        // The text is the measured length at the middle of the line: from (0, 0) to (3, 4) it
        // reads 5.000.
        if (dim->IsTextShown())
            vp.PaintLabel((dim->GetStart() + dim->GetEnd()) * 0.5, QString::number(dim->GetStart().Distance(dim->GetEnd()), 'f', 3),
                          dimPen);
    }
}

void ModelViewWidget::paintEvent(QPaintEvent*) {
    ++m_paintCount;
    QPainter painter(this);
    if (m_stylesSeen != CategoryStyles::GetRevision()) {
        m_stylesSeen = CategoryStyles::GetRevision();
        m_picture->Clear();
        m_sceneValid = false;
    }
    const TiledPicture::View view = PictureView(*this);
    // Read once before drawing and stored afterwards, so a change made in between still counts as
    // unseen.
    const int highlights = IHighlights::Get()->GetChangeCount();
    if (m_cacheEnabled) {
        // When only the highlights changed, the scene is put together again from the kept model
        // image and no tile is redrawn.
        bool sceneDirty = m_highlightsSeen != highlights || m_sceneImage.size() != size() * view.dpr;
        if (!m_sceneValid) {
            int rendered = 0, parts = 0;
            // False means the sharp picture is still to come; m_sceneValid then stays false and
            // the next paint asks again.
            m_sceneValid = m_picture->Paint(view, m_deferSharp, m_modelImage, rendered, parts);
            if (rendered + parts > 0) ++m_modelDrawCount;
            m_tilesRendered += rendered;
            m_tilePartsRendered += parts;
            sceneDirty = true;
            if (m_sceneValid) {
                m_deferSharp = false;
            } else if (!m_sharpQueued) {
                // The scaled picture is on screen now; the sharp one follows from the event loop.
                m_sharpQueued = true;
                // With the widget as context, Qt drops the call if the widget is destroyed first.
                // m_sharpQueued keeps a burst of wheel steps from queuing more than one.
                QTimer::singleShot(0, this, [this] {
                    m_sharpQueued = false;
                    // The flag is already down if the sharp picture was painted meanwhile, or if a
                    // later SetTransform asked for its own repaint.
                    if (!m_deferSharp) return;
                    m_deferSharp = false;
                    update();
                });
            }
        }
        if (sceneDirty) {
            // Without highlights the scene is the model picture itself: no copy of it per frame.
            if (IHighlights::Get()->GetGraphicsNodeReferences().empty()) {
                m_sceneImage = m_modelImage;
            } else {
                // Highlights go onto a separate copy, so m_modelImage stays without them for the
                // next change of highlights.
                m_sceneImage = m_modelImage.copy();
                // With the ratio set, a painter on the image works in the widget's logical pixels,
                // which DrawHighlights counts in.
                m_sceneImage.setDevicePixelRatio(view.dpr);
                QPainter scene(&m_sceneImage);
                DrawHighlights(scene);
            }
        }
        painter.drawImage(QPointF(0, 0), m_sceneImage);
    } else {
        ++m_modelDrawCount;
        TiledPicture::DrawDirect(painter, view);
        // No image is kept in this mode, but RefreshDisplay needs the mark to tell that nothing
        // has changed since.
        m_sceneValid = true;
        DrawHighlights(painter);
    }
    m_highlightsSeen = highlights;
    DrawOverlay(painter);
    m_overlayPainted = OverlayKey();
}

void ModelViewWidget::mouseMoveEvent(QMouseEvent* e) {
    // A pan keeps the move to itself: actions see none of it and m_cursor stays as it was.
    if (m_panning) {
        const QPoint d = e->pos() - m_panLast;
        m_panLast = e->pos();
        Pan(d.x(), d.y());
        return;
    }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    // The pointer does not follow the keyboard's cursor, so the view marks where it is.
    const bool fromKey = KeyboardCursor::IsFromKey(e);
    // Tested before the flag is overwritten: the first mouse move after a key move must repaint
    // once more to remove the cross.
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
    ApplyCursor();
}

void ModelViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) { m_panning = false; return; }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    const bool c = e->modifiers() & Qt::ControlModifier, s = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::LeftButton) m_manager->LButtonUp(m_cursor, c, s);
    else if (e->button() == Qt::RightButton) m_manager->RButtonUp(m_cursor, c, s);
    ApplyCursor();
}

void ModelViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so no pan has been started by it.
    if (e->button() == Qt::MiddleButton) { ZoomExtents(); return; }
    m_cursor = ScreenToWorld(e->localPos().x(), e->localPos().y());
    if (e->button() == Qt::LeftButton)
        m_manager->LButtonDoubleClick(m_cursor, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
}

void ModelViewWidget::wheelEvent(QWheelEvent* e) {
    // One notch of a usual wheel is 120, so two notches zoom by 1.44 and one back by 1 / 1.2.
    // Finer devices give fractions of a step.
    const double steps = e->angleDelta().y() / 120.0;
    ZoomAt(e->position().x(), e->position().y(), std::pow(1.2, steps));
}

void ModelViewWidget::keyPressEvent(QKeyEvent* e) {
    const int vk = ToVirtualKey(e->key(), e->text());
    if (vk < 0) { QWidget::keyPressEvent(e); return; }
    // The running action has first claim on a key; only what it declines moves the cursor or the
    // focus.
    if (m_manager->KeyDown(vk, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier)) {
        ApplyCursor();
        return;
    }
    // Keys the action left alone: arrows move the cursor, Enter and Space click there; Ctrl+Tab
    // leaves the view (Tab alone steps through a pick's candidates), to a setting panel say.
    if (KeyboardCursor::HandleKey(this, e)) {
    } else if (vk == VK_Tab && (e->modifiers() & Qt::ControlModifier)) {
        // Calls the base version directly, because this class's own override refuses while an
        // action runs.
        QWidget::focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
    } else {
        QWidget::keyPressEvent(e);
    }
    ApplyCursor();
}

void ModelViewWidget::keyReleaseEvent(QKeyEvent* e) {
    const int vk = ToVirtualKey(e->key(), e->text());
    if (vk < 0) { QWidget::keyReleaseEvent(e); return; }
    m_manager->KeyUp(vk, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
}

void ModelViewWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The centre stays in the middle of the widget, so a new size shifts every pixel position.
    InvalidateView();
}

bool ModelViewWidget::focusNextPrevChild(bool next) {
    // Qt tries to move the focus on Tab before it delivers the key. Refusing here lets Tab reach
    // keyPressEvent and so the action.
    if (m_manager->IsRunning()) return false;
    return QWidget::focusNextPrevChild(next);
}

namespace {

// A crosshair with a square the size of the pick tolerance, so the designer sees what a click takes.
QCursor PickBoxCursor(int tolerance) {
    // Leaves 6 pixels for the arms, and the odd size gives a true middle pixel. Tolerance 5 gives
    // half 11 and size 23: the box spans 6 to 16, the arms 0 to 5 and 17 to 22.
    const int half = std::max(tolerance, 2) + 6;
    const int size = 2 * half + 1;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The wide white pass goes first and the thin black one on top, so the cursor shows on light
    // and dark ground.
    for (const auto& [color, width] : {std::pair<QColor, int>{Qt::white, 3}, {Qt::black, 1}}) {
        p.setPen(QPen(color, width));
        p.drawLine(0, half, half - tolerance - 1, half);
        p.drawLine(half + tolerance + 1, half, size - 1, half);
        p.drawLine(half, 0, half, half - tolerance - 1);
        p.drawLine(half, half + tolerance + 1, half, size - 1);
        p.setBrush(Qt::NoBrush);
        p.drawRect(half - tolerance, half - tolerance, 2 * tolerance, 2 * tolerance);
    }
    return QCursor(pm, half, half);
}

}  // namespace

void ModelViewWidget::ApplyCursor() {
    // The innermost action that asks for a cursor decides; idle, the arrow.
    int type = CT_Arrow, box = 0;
    // Runs from the root inwards, so a deeper action overwrites the choice of its parents;
    // CT_Default leaves it as it is.
    for (ActionBase* a = m_manager->GetRootAction(); a; a = a->GetChildAction())
        if (a->GetCursorType() != CT_Default) {
            type = a->GetCursorType();
            box = a->GetPickBoxSize();
        }
    // Only the pick cursor has a box; asking the screen on every refresh costs.
    if (type == CT_Pick && box <= 0) box = PickNodeReferenceOption::DefaultPixelTolerance();
    // Avoids building the same pixmap again on every refresh. The box size matters only for the
    // pick cursor.
    if (type == m_appliedCursor && (type != CT_Pick || box == m_appliedPickBox)) return;
    m_appliedCursor = type;
    m_appliedPickBox = box;
    switch (type) {
    case CT_Pick: setCursor(PickBoxCursor(box)); break;
    case CT_CrossHair: setCursor(Qt::CrossCursor); break;
    case CT_Wait: setCursor(Qt::WaitCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

}  // namespace vorm
