#pragma once
// A line beside an axis (a segment's outline) as one object with its element: the curve node and
// its polyline are bases of it too.
#include <vector>

#include "CompactPart.h"
#include "OffsetGeometry.h"

namespace vorm::detail {

// The curve node and its geometry answer for their own interfaces; their node and curve calls go
// by other names, so that one class can be both and the shape as well.
class LineNodeFace : public IGraphicsCurve3d {
public:
    const char* ObjectKind() const final { return IGraphicsCurve3d::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IGraphicsCurve3d>(static_cast<const IGraphicsCurve3d*>(this), kind);
    }
    Box2d GetBounds() const final { return LineBounds(); }
    double DistanceInPlan(const Vector3d& p) const final { return LineDistance(p, nullptr); }
    void Translate(const Vector3d& v) final { LineTranslate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const final { return OwnerPtr<IGraphicsNode>(IGraphicsCurve3d::Create(LineClone()).release()); }

protected:
    virtual Box2d LineBounds() const = 0;
    virtual double LineDistance(const Vector3d& p, Vector3d* nearest) const = 0;
    virtual void LineTranslate(const Vector3d& v) = 0;
    virtual OwnerPtr<ICurve3d> LineClone() const = 0;
};

class LineCurveFace : public IPolyline3d {
public:
    const char* ObjectKind() const final { return IPolyline3d::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IPolyline3d, ICurve3d>(static_cast<const IPolyline3d*>(this), kind);
    }
    bool IsKindOf(const UniqueString* typeName) const final {
        return typeName && (SameKind(typeName->c_str(), IPolyline3d::ClassType()) || SameKind(typeName->c_str(), ICurve3d::ClassType()));
    }
    Box2d GetBounds() const final { return CurveBounds(); }
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const final { return CurveDistance(p, nearest); }
    void Translate(const Vector3d& v) final { CurveTranslate(v); }
    OwnerPtr<ICurve3d> Clone() const final { return CurveClone(); }

protected:
    virtual Box2d CurveBounds() const = 0;
    virtual double CurveDistance(const Vector3d& p, Vector3d* nearest) const = 0;
    virtual void CurveTranslate(const Vector3d& v) = 0;
    virtual OwnerPtr<ICurve3d> CurveClone() const = 0;
};

/// An element whose shape is one curve node of a polyline beside an axis, made by NewElement.
/// Copies of the node and the curve are of the common kinds.
class CompactLine final : public CompactPart, public LineNodeFace, public OffsetPathPoints<LineCurveFace, CompactLine> {
    friend class OffsetPathPoints<LineCurveFace, CompactLine>;

public:
    CompactLine(const UniIdentity& category, OffsetLine line) : CompactPart(category), m_path(std::move(line.runs), line.closed) {}
    ~CompactLine() override { DestroyExternal(Tail()); }
    void Adopt(const void* at, bool apart) { AdoptAt(Tail(), at, apart); }
    IExternalObject* GetExternalObject() const override { return ExternalAt(Tail()); }

    // The node's geometry: the polyline itself.
    const ICurve3d* GetGeometry() const override { return static_cast<const LineCurveFace*>(this); }

protected:
    Box2d LineBounds() const override { return m_path.Bounds(); }
    double LineDistance(const Vector3d& p, Vector3d* nearest) const override { return m_path.PolylineDistance(p, nearest); }
    void LineTranslate(const Vector3d& v) override { m_path.Translate(v); }
    OwnerPtr<ICurve3d> LineClone() const override { return OwnerPtr<ICurve3d>(new OffsetPolyline3d(m_path)); }
    Box2d CurveBounds() const override { return LineBounds(); }
    double CurveDistance(const Vector3d& p, Vector3d* nearest) const override { return LineDistance(p, nearest); }
    void CurveTranslate(const Vector3d& v) override { LineTranslate(v); }
    OwnerPtr<ICurve3d> CurveClone() const override { return LineClone(); }
    const IGraphicsNode* Node() const override { return static_cast<const LineNodeFace*>(this); }
    Box2d NodeBounds() const override { return LineBounds(); }
    double NodeDistance(const Vector3d& p) const override { return LineDistance(p, nullptr); }
    void NodeTranslate(const Vector3d& v) override { LineTranslate(v); }

private:
    const char* Tail() const { return reinterpret_cast<const char*>(this) + sizeof(*this); }
    OffsetPath m_path;
};

}  // namespace vorm::detail
