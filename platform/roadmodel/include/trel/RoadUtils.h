#pragma once
/// Lookups between document elements, axes and roads.
#include "vorm/Document.h"

namespace trel { class CRBRoadObj; class AxisDbObject; }

/// Road lookups for the interaction code.
class RoadUtils {
public:
    /// The axis GUID an element leads to: an axis entity gives its axis, a road entity (road,
    /// segment, band, curb) the axis of its road. With `roadOnly` only road entities count.
    /// False (and `axisId` untouched) when the element leads to no axis.
    static bool GetRoadAxisObjGUID(vorm::IDocument* document, const vorm::ElementId& id, bool roadOnly, GUID& axisId);
    /// The road GUID a road entity leads to; false (untouched) when it leads to none.
    static bool GetRoadObjGUID(vorm::IDocument* document, const vorm::ElementId& id, GUID& roadId);
    /// The first road (in database order) built on the axis; null when none.
    static trel::CRBRoadObj* GetRoadFromAxis(const GUID& axisId);
    static trel::AxisDbObject* GetAxis(const GUID& axisId);
};
