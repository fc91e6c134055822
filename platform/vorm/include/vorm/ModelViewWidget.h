#pragma once
/// The model view: a widget that draws the document and feeds its actions.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "vorm/ActionManager.h"
#include "vorm/Ui.h"

namespace vorm {

class TiledPicture;

/// How elements of a category are drawn.
struct CategoryStyle {
    QColor pen = QColor(60, 60, 60);
    QColor fill = QColor(0, 0, 0, 0);
    double penWidth = 1.0;
    int order = 0;  // larger draws later (on top)
};

/// The category styles every view uses.
class CategoryStyles {
public:
    static void Set(const UniIdentity& category, const CategoryStyle& style);
    static CategoryStyle Find(const UniIdentity& category);
    /// Hidden categories are not drawn.
    static void SetVisible(const UniIdentity& category, bool visible);
    static bool IsVisible(const UniIdentity& category);
    /// Counts every change of a style or of visibility, so views know to redraw.
    static int GetRevision();
};

class ModelViewWidget : public QWidget, public IUiView {
    Q_OBJECT
public:
    ModelViewWidget(IUiDocument* uiDocument, QWidget* parent = nullptr);
    ~ModelViewWidget() override;

    IUiDocument* GetUiDocument() const override { return m_uiDocument; }
    IModelView* GetModelView() const override;
    ActionManager* GetActionManager() const override { return m_manager.get(); }
    double GetWorldPerPixel() const override { return 1.0 / m_scale; }
    Vector3d ScreenToWorld(double x, double y) const override;
    void WorldToScreen(const Vector3d& p, double& x, double& y) const override;
    void RefreshDisplay(bool immediately) override;

    /// Centre at `center` with `pixelsPerUnit`, kept within the zoom range; non-finite values are ignored.
    void SetTransform(const Vector3d& center, double pixelsPerUnit);
    /// The zoom range in pixels per world unit.
    static constexpr double kMinScale = 1e-6;
    static constexpr double kMaxScale = 1e6;
    /// Farthest a centre may lie from the origin, so world-to-screen stays exact enough to draw.
    static constexpr double kMaxCoordinate = 1e12;
    void ZoomExtents();
    void ZoomAt(double sx, double sy, double factor);
    void Pan(double dx, double dy);
    Vector3d GetCenter() const { return m_center; }
    double GetScale() const { return m_scale; }
    const Vector3d& GetCursorWorld() const { return m_cursor; }
    int GetPaintCount() const { return m_paintCount; }
    /// How often the model itself was drawn (into the cache, or directly without it).
    int GetModelDrawCount() const { return m_modelDrawCount; }
    /// Off, every paint draws the whole model again at once (to compare against the tiled picture).
    void SetCacheEnabled(bool on);
    bool IsCacheEnabled() const { return m_cacheEnabled; }
    /// Whether the model picture on screen is sharp: after a zoom it may still be the last one
    /// scaled, until the tiles are drawn (from the event loop, or at once by CompletePicture).
    bool IsPictureComplete() const;
    /// Draws what the picture still lacks now: screenshots and replays capture the sharp picture.
    void CompletePicture();
    /// Elements in view above which the model's coarse picture is drawn, when it has one; 0 never.
    void SetDetailLimit(size_t elements);
    size_t GetDetailLimit() const { return m_detailLimit; }
    /// Whether the view shows the coarse picture now.
    bool IsCoarse() const;
    /// Forgets the rendered tiles (the next frame draws them all, as after a zoom).
    void ClearTileCache();
    /// Tiles drawn whole since the view was made.
    int GetTilesRendered() const { return m_tilesRendered; }
    /// Parts of tiles drawn since the view was made: what a pan uncovers of a tile not drawn yet.
    int GetTilePartsRendered() const { return m_tilePartsRendered; }

    /// Translates a Qt key to the virtual-key code of the key slots; -1 for keys it does not know.
    static int ToVirtualKey(int qtKey, const QString& text);

signals:
    void cursorMoved(double x, double y);
    /// The centre or the scale changed (zoom, pan, zoom to extents).
    void viewChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    /// While an action runs, Tab belongs to it (a pick steps through candidates), not to focus.
    bool focusNextPrevChild(bool next) override;

private:
    /// Shows the cursor the innermost action asks for; an arrow when none runs.
    void ApplyCursor();
    void InvalidateModel();
    void InvalidateView();
    void DrawHighlights(QPainter& painter);
    void DrawOverlay(QPainter& painter);
    uint64_t OverlayKey() const;
    bool CacheCurrent() const;
    int m_appliedCursor = -1;
    int m_appliedPickBox = -1;
    IUiDocument* m_uiDocument;
    std::unique_ptr<IModelView> m_modelView;
    std::unique_ptr<ActionManager> m_manager;
    Vector3d m_center;
    double m_scale = 1.0;
    Vector3d m_cursor;
    bool m_panning = false;
    QPoint m_panLast;
    int m_paintCount = 0;
    bool m_keyCursorShown = false;
    int m_modelDrawCount = 0;
    int m_docListener = -1;
    // The model in tiles, and that picture with highlights over it; what moves is painted on top.
    std::unique_ptr<TiledPicture> m_picture;
    QImage m_modelImage, m_sceneImage;
    bool m_cacheEnabled = true;
    bool m_sceneValid = false;  // the model image is sharp and shows the view as it is
    bool m_deferSharp = false;  // a zoom shows the last picture scaled first
    bool m_sharpQueued = false;
    size_t m_detailLimit;
    int m_tilesRendered = 0;
    int m_tilePartsRendered = 0;
    int m_stylesSeen = -1;
    int m_highlightsSeen = -1;
    uint64_t m_overlayPainted = 0;
};

}  // namespace vorm
