/*
 * Builds document elements that carry a line, an arc or a polyline, and returns the object inside
 * them. The Make methods wrap a curve in an external object and give the element a drawing shape
 * made from a copy of it, without touching a document. The Create methods check their arguments,
 * call a Make method, add the element and find its object again through AddAndFind. Arguments they
 * refuse yield null and add nothing.
 */
#include "trel/ModelLine.h"

namespace trel {
namespace {

class ModelLineObject final : public IModelLine {
public:
    VORM_DECLARE_CLASS_TYPE("trel::ModelLine")
    explicit ModelLineObject(vorm::OwnerPtr<vorm::ICurve3d> curve) : m_curve(std::move(curve)) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override {
        return vorm::QueryKinds<ModelLineObject, IModelLine, vorm::IExternalObject>(this, kind);
    }
    vorm::IElement* GetOwnerElement() const override { return m_owner; }
    void SetOwnerElement(vorm::IElement* element) override { m_owner = element; }
    const vorm::ICurve3d* GetGeometryCurve() const override { return m_curve.get(); }

private:
    // Owned here and lent out by GetGeometryCurve, so that pointer must not outlive this object.
    vorm::OwnerPtr<vorm::ICurve3d> m_curve;
    // Not owned; null until SetOwnerElement is called.
    vorm::IElement* m_owner = nullptr;
};

// The polyline counterpart of ModelLineObject. It keeps the curve as IPolyline3d, so callers reach
// the points without a cast.
class MultiSegmentsObject final : public IMultiSegments {
public:
    VORM_DECLARE_CLASS_TYPE("trel::MultiSegments")
    explicit MultiSegmentsObject(vorm::OwnerPtr<vorm::IPolyline3d> line) : m_line(std::move(line)) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override {
        return vorm::QueryKinds<MultiSegmentsObject, IMultiSegments, vorm::IExternalObject>(this, kind);
    }
    vorm::IElement* GetOwnerElement() const override { return m_owner; }
    void SetOwnerElement(vorm::IElement* element) override { m_owner = element; }
    const vorm::IPolyline3d* GetGeometry() const override { return m_line.get(); }

private:
    vorm::OwnerPtr<vorm::IPolyline3d> m_line;
    vorm::IElement* m_owner = nullptr;
};

vorm::OwnerPtr<vorm::IGenericElement> WithCurveShape(vorm::OwnerPtr<vorm::IGenericElement> element,
                                                     const vorm::ICurve3d& curve) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(curve));
    element->SetElementShape(std::move(shape));
    return element;
}

// The document takes over the element, so the object is looked up again by id instead of keeping a
// pointer from before. The result belongs to the document's element and is null if the lookup or
// either cast fails.
template <class T>
T* AddAndFind(vorm::IDocument* document, vorm::OwnerPtr<vorm::IGenericElement> element) {
    const vorm::ElementId id = document->AddElement(std::move(element));
    auto* generic = dynamic_cast<vorm::IGenericElement*>(document->GetElement(id));
    return generic ? dynamic_cast<T*>(generic->GetExternalObject()) : nullptr;
}

}  // namespace

vorm::OwnerPtr<vorm::IGenericElement> ModelLine::MakeElement(vorm::OwnerPtr<vorm::ICurve3d> curve) {
    if (!curve) return nullptr;
    // Cloned first, because the original moves into the external object on the next statement
    // while the shape still needs the geometry.
    vorm::OwnerPtr<vorm::ICurve3d> copy = curve->Clone();
    auto element = vorm::IGenericElement::Create(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE,
                                                 vorm::OwnerPtr<vorm::IExternalObject>(new ModelLineObject(std::move(curve))));
    return WithCurveShape(std::move(element), *copy);
}

vorm::OwnerPtr<vorm::IGenericElement> ModelLine::MakeMultiSegmentsElement(std::vector<vorm::Vector3d> points) {
    // The same test stands in CreateMultiSegments, so that a null element never gets as far as
    // AddAndFind.
    if (points.size() < 2) return nullptr;
    auto line = vorm::IPolyline3d::Create(std::move(points));
    vorm::OwnerPtr<vorm::ICurve3d> copy = line->Clone();
    auto element = vorm::IGenericElement::Create(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE,
                                                 vorm::OwnerPtr<vorm::IExternalObject>(new MultiSegmentsObject(std::move(line))));
    return WithCurveShape(std::move(element), *copy);
}

IModelLine* ModelLine::Create(vorm::IDocument* document, const vorm::Vector3d& start, const vorm::Vector3d& end, int) {
    // Coinciding end points are refused: a line without length has no direction.
    if (!document || start.Distance(end) <= 0.0) return nullptr;
    return AddAndFind<IModelLine>(document, MakeElement(vorm::ILine3d::Create(start, end)));
}

IModelLine* ModelLine::CreateArc(vorm::IDocument* document, const vorm::Vector3d& center, double radius,
                                 double startAngle, double sweepAngle, int) {
    // The negated comparison also refuses a NaN radius. A negative sweep passes; only zero is
    // refused.
    if (!document || !(radius > 0.0) || sweepAngle == 0.0) return nullptr;
    return AddAndFind<IModelLine>(document, MakeElement(vorm::IArc3d::Create(center, radius, startAngle, sweepAngle)));
}

IMultiSegments* ModelLine::CreateMultiSegments(vorm::IDocument* document, std::vector<vorm::Vector3d> points, int) {
    if (!document || points.size() < 2) return nullptr;
    return AddAndFind<IMultiSegments>(document, MakeMultiSegmentsElement(std::move(points)));
}

}  // namespace trel
