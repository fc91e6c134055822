#pragma once
/// Curves, graphics nodes, element shapes, node references and temporary dimensions.
#include <memory>
#include <string>
#include <vector>

#include "vorm/Object.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

/// Axis-aligned plan bounds.
struct Box2d {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool IsEmpty() const { return minX > maxX || minY > maxY; }
    void Add(double x, double y) {
        if (x < minX) minX = x;
        if (y < minY) minY = y;
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
    }
    void Add(const Vector3d& p) { Add(p.X(), p.Y()); }
    void Add(const Box2d& b) { if (!b.IsEmpty()) { Add(b.minX, b.minY); Add(b.maxX, b.maxY); } }
    /// Whether the two boxes share a point (edges included); an empty box meets nothing.
    bool Meets(const Box2d& o) const {
        return !IsEmpty() && minX <= o.maxX && maxX >= o.minX && minY <= o.maxY && maxY >= o.minY;
    }
    /// Whether `o` lies within this box, edges included (an empty `o` does, having no point outside).
    bool Holds(const Box2d& o) const { return o.minX >= minX && o.maxX <= maxX && o.minY >= minY && o.maxY <= maxY; }
    Box2d Inflated(double d) const { Box2d b = *this; b.minX -= d; b.minY -= d; b.maxX += d; b.maxY += d; return b; }
};

/// A 3D curve; kinds are asked with interned type names.
class ICurve3d : public IObject {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::ICurve3d")
    /// Kind test by interned type name ("vorm::ILine3d", "vorm::IArc3d", ...).
    virtual bool IsKindOf(const UniqueString* typeName) const = 0;
    virtual Vector3d GetStartPoint() const = 0;
    virtual Vector3d GetEndPoint() const = 0;
    /// Points along the curve, no farther apart in chord error than `tolerance`.
    virtual std::vector<Vector3d> Tessellate(double tolerance) const = 0;
    /// Plan distance from `p` to the curve, with the nearest point.
    virtual double DistanceInPlan(const Vector3d& p, Vector3d* nearest = nullptr) const = 0;
    virtual Box2d GetBounds() const = 0;
    virtual void Translate(const Vector3d& v) = 0;
    virtual OwnerPtr<ICurve3d> Clone() const = 0;
};

/// A straight segment.
class ILine3d : public ICurve3d {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::ILine3d")
    static OwnerPtr<ILine3d> Create(const Vector3d& start, const Vector3d& end);
};

/// A circular arc in a plane parallel to XY; angles in radians, sweep positive counter-clockwise.
class IArc3d : public ICurve3d {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IArc3d")
    static OwnerPtr<IArc3d> Create(const Vector3d& center, double radius, double startAngle, double sweepAngle);
    virtual Vector3d GetCenter() const = 0;
    virtual double GetRadius() const = 0;
    virtual double GetStartAngle() const = 0;
    virtual double GetSweepAngle() const = 0;
};

/// Axis samples of one stretch, stored once for every line drawn beside it: plan points as floats
/// about a local origin, with their right-hand unit normals. Never changed once made, so any
/// thread may read it. Its points and normals are one array, in a block of bulk storage when made
/// inside a `BulkScope` (with the rest of a model's parts), else on the heap.
class OffsetSamples {
public:
    /// `normals` has one entry per point.
    OffsetSamples(const std::vector<Vector3d>& points, const std::vector<Vector3d>& normals);
    ~OffsetSamples();
    OffsetSamples(const OffsetSamples&) = delete;
    OffsetSamples& operator=(const OffsetSamples&) = delete;
    size_t Size() const { return m_size; }
    /// The point `offset` to the right of sample `i` (to the left when negative).
    Vector3d At(size_t i, double offset) const {
        const float* xy = m_data + 4 * i;
        return Vector3d(m_ox + xy[0] + offset * xy[2], m_oy + xy[1] + offset * xy[3], 0.0);
    }
    size_t MemoryBytes() const { return sizeof(*this) + 4 * m_size * sizeof(float); }

private:
    double m_ox = 0, m_oy = 0;
    float* m_data = nullptr;  // per sample: x, y, then the normal's x, y
    size_t m_size = 0;
};

/// A line beside an axis: its samples at one offset, forward or backward.
struct OffsetRun {
    std::shared_ptr<const OffsetSamples> samples;
    double offset = 0;
    bool reversed = false;
};

/// A polyline through runs beside an axis, as `IPolyline3d::CreateOffset` makes it.
struct OffsetLine {
    std::vector<OffsetRun> runs;
    bool closed = false;
};

/// An open polyline (used for tessellated alignments and edges).
class IPolyline3d : public ICurve3d {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IPolyline3d")
    static OwnerPtr<IPolyline3d> Create(std::vector<Vector3d> points);
    /// The same line kept in a third of the room, for long drawn lines: points that share one
    /// height and span at most 32 km are held as floats about the middle of their bounds (within
    /// a millimetre of what was given); others as `Create` does.
    static OwnerPtr<IPolyline3d> CreatePlan(std::vector<Vector3d> points);
    /// A polyline through the runs one after the other, back to its first point when `closed`;
    /// it holds the shared samples, and its points are made when asked for.
    static OwnerPtr<IPolyline3d> CreateOffset(std::vector<OffsetRun> runs, bool closed);
    /// The points, made for the caller: a polyline beside an axis keeps none of its own.
    virtual std::vector<Vector3d> GetPoints() const = 0;
    virtual size_t GetPointCount() const = 0;
    /// The points into `out` (replacing what it held), reusing its room: for loops over many.
    virtual void CopyPointsTo(std::vector<Vector3d>& out) const = 0;
};

/// Something an element shape is made of.
class IGraphicsNode : public IObject {
public:
    virtual Box2d GetBounds() const = 0;
    /// Plan distance from `p`; zero inside filled areas.
    virtual double DistanceInPlan(const Vector3d& p) const = 0;
    virtual void Translate(const Vector3d& v) = 0;
    virtual OwnerPtr<IGraphicsNode> CloneNode() const = 0;
};

/// A curve as a graphics node.
class IGraphicsCurve3d : public IGraphicsNode {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IGraphicsCurve3d")
    /// Holds a copy of the curve.
    static OwnerPtr<IGraphicsCurve3d> Create(const ICurve3d& curve);
    /// Takes the curve itself, with no copy.
    static OwnerPtr<IGraphicsCurve3d> Create(OwnerPtr<ICurve3d> curve);
    /// A straight segment as a node; its geometry is an `ILine3d` made in the same allocation.
    static OwnerPtr<IGraphicsCurve3d> CreateLine(const Vector3d& start, const Vector3d& end);
    virtual const ICurve3d* GetGeometry() const = 0;
};

/// A filled outline (a closed ring of plan points).
class IGraphicsPolygon : public IGraphicsNode {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IGraphicsPolygon")
    static OwnerPtr<IGraphicsPolygon> Create(std::vector<Vector3d> ring);
    /// A ring through the runs one after the other (a band: its inner line forward, its outer
    /// line back); it holds the shared samples, and its points are made when asked for.
    static OwnerPtr<IGraphicsPolygon> CreateOffset(std::vector<OffsetRun> runs);
    /// The ring's points, made for the caller: a ring beside an axis keeps none of its own.
    virtual std::vector<Vector3d> GetRing() const = 0;
    virtual size_t GetPointCount() const = 0;
    /// The ring into `out` (replacing what it held), reusing its room: for loops over many.
    virtual void CopyRingTo(std::vector<Vector3d>& out) const = 0;
};

/// A short text drawn at a point (stake labels).
class IGraphicsText : public IGraphicsNode {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IGraphicsText")
    static OwnerPtr<IGraphicsText> Create(const Vector3d& position, std::wstring text, double angle = 0.0);
    virtual const Vector3d& GetPosition() const = 0;
    virtual const std::wstring& GetText() const = 0;
    virtual double GetAngle() const = 0;
};

/// A stake tick across an axis, with the label it has, if any.
struct AxisTick {
    Vector3d start, end;
    bool labelled = false;
    Vector3d labelAt;
    std::wstring label;
    double labelAngle = 0.0;
};

/// The shape of an element: child nodes on a render layer.
class IGraphicsElementShape : public IGraphicsNode {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IGraphicsElementShape")
    static OwnerPtr<IGraphicsElementShape> Create(int renderLayer);
    /// An axis's shape on layer 0: the line (when not null), then each tick as a line node
    /// (`IGraphicsCurve3d::CreateLine`) followed by its label as a text node, the ticks and the
    /// labels kept as float records (within a millimetre; those with heights or spread over more
    /// than 32 km as given) whose nodes are made in one block the first time one is asked for, the
    /// labels' texts pooled for the life of the process. It answers and grows as a created shape
    /// given those nodes; plan ticks stay plan lines when moved.
    static OwnerPtr<IGraphicsElementShape> CreateAxis(OwnerPtr<ICurve3d> line, std::vector<AxisTick> ticks);
    virtual int GetRenderLayer() const = 0;
    virtual void AddChild(OwnerPtr<IGraphicsNode> child) = 0;
    virtual int GetChildCount() const = 0;
    virtual const IGraphicsNode* GetChild(int index) const = 0;
    /// Whether the shape offers snap points, and whether picks may hit it.
    virtual void SetIsSnappable(bool on) = 0;
    virtual bool IsSnappable() const = 0;
    virtual void SetIsSelectable(bool on) = 0;
    virtual bool IsSelectable() const = 0;
    /// Pen width in pixels for temporary graphics; 0 leaves it to the view.
    virtual void SetLineWidth(double pixels) = 0;
    virtual double GetLineWidth() const = 0;
    virtual OwnerPtr<IGraphicsElementShape> Clone() const = 0;
};

/// Refers to a picked node: an element and the path of child indices inside its shape;
/// an empty path is the whole element shape.
class IGraphicsNodeReference {
public:
    static OwnerPtr<IGraphicsNodeReference> CreateGraphicsElementShapeReference(const ElementId& id);
    static OwnerPtr<IGraphicsNodeReference> Create(const ElementId& id, std::vector<int> path);

    IGraphicsNodeReference(const ElementId& id, std::vector<int> path) : m_id(id), m_path(std::move(path)) {}
    virtual ~IGraphicsNodeReference() = default;
    const ElementId& GetElementId() const { return m_id; }
    const std::vector<int>& GetPath() const { return m_path; }
    bool IsWholeElement() const { return m_path.empty(); }
    bool IsEqual(const IGraphicsNodeReference& o) const { return m_id == o.m_id && m_path == o.m_path; }
    bool operator==(const IGraphicsNodeReference& o) const { return IsEqual(o); }
    bool operator!=(const IGraphicsNodeReference& o) const { return !IsEqual(o); }
    OwnerPtr<IGraphicsNodeReference> Clone() const { return Create(m_id, m_path); }

private:
    ElementId m_id;
    std::vector<int> m_path;
};

/// A plane coordinate system (origin and axes) that a view supplies for dimensions.
struct Coordinate3d {
    Vector3d origin;
    Vector3d xAxis{1, 0, 0};
    Vector3d yAxis{0, 1, 0};
};

/// A temporary dimension shown while it lives; every live one is drawn by the views.
class ITemporaryDimensionContext {
public:
    static OwnerPtr<ITemporaryDimensionContext> CreateLinearContext(const Vector3d& start, const Vector3d& end,
                                                                    bool showText, bool flipText,
                                                                    const Coordinate3d& coordinate);
    virtual ~ITemporaryDimensionContext() = default;
    virtual const Vector3d& GetStart() const = 0;
    virtual const Vector3d& GetEnd() const = 0;
    virtual bool IsTextShown() const = 0;
    virtual bool IsTextFlipped() const = 0;
    virtual const Coordinate3d& GetCoordinate() const = 0;
    /// All dimensions alive now, in creation order.
    static std::vector<const ITemporaryDimensionContext*> LiveContexts();
};

}  // namespace vorm
