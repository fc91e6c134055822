#pragma once
/// Model lines (one straight or arc curve) and multi-segment lines as document elements.
#include "vorm/Document.h"

namespace trel {

/// A model line: a generic element of category BICU_MODEL_LINE holding one curve.
class IModelLine : public vorm::IExternalObject {
public:
    VORM_DECLARE_CLASS_TYPE("trel::IModelLine")
    /// The line's curve (a vorm::ILine3d or vorm::IArc3d).
    virtual const vorm::ICurve3d* GetGeometryCurve() const = 0;
};

/// A line of several straight segments, also of category BICU_MODEL_LINE.
class IMultiSegments : public vorm::IExternalObject {
public:
    VORM_DECLARE_CLASS_TYPE("trel::IMultiSegments")
    virtual const vorm::IPolyline3d* GetGeometry() const = 0;
};

/// Creates model lines in a document.
class ModelLine {
public:
    /// A straight model line from `start` to `end`; null for a null document or a zero-length line.
    /// `option` is reserved (0). The element is owned by the document.
    static IModelLine* Create(vorm::IDocument* document, const vorm::Vector3d& start, const vorm::Vector3d& end,
                              int option);
    /// An arc model line (angles in radians, sweep positive counter-clockwise).
    static IModelLine* CreateArc(vorm::IDocument* document, const vorm::Vector3d& center, double radius,
                                 double startAngle, double sweepAngle, int option);
    /// A multi-segment line through at least two points.
    static IMultiSegments* CreateMultiSegments(vorm::IDocument* document, std::vector<vorm::Vector3d> points,
                                               int option);

    /// The elements without adding them (the loader adds them all at once).
    static vorm::OwnerPtr<vorm::IGenericElement> MakeElement(vorm::OwnerPtr<vorm::ICurve3d> curve);
    static vorm::OwnerPtr<vorm::IGenericElement> MakeMultiSegmentsElement(std::vector<vorm::Vector3d> points);
};

}  // namespace trel
