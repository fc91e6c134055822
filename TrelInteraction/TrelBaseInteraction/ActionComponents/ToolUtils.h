#pragma once
#include "TrelBaseInteractionExport.h"
#include "vorm/Guid.h"
#include "vorm/Values.h"

namespace vorm {
class IDocument;
}

namespace trel {

class AxisDbObject;
class CRBRoadObj;

/// Road and axis lookups in the road database, and the road or axis an element in a document shows.
class ToolUtils {
public:
    ToolUtils() = delete;

    /// The GUID of the road's axis object; null when the road or its axis is not in the database.
    TREL_BASE_INTERACTION_EXPORT static GUID GetAxisIdByRoadId(const GUID& roadId);
    /// The GUID of the first road the database lists on that axis, or null.
    TREL_BASE_INTERACTION_EXPORT static GUID GetRoadIdByAxisId(const GUID& axisId);
    /// That first road; owned by the database.
    TREL_BASE_INTERACTION_EXPORT static CRBRoadObj* GetRoadObjectByAxisId(const GUID& axisId);
    /// The first road the database lists on that axis whose segments cover `stake` (on the
    /// axis's own scale, ends included); the first road on the axis when none does; owned by
    /// the database, null when the axis carries no road.
    TREL_BASE_INTERACTION_EXPORT static CRBRoadObj* GetRoadObjectByAxisStake(const GUID& axisId, double stake);
    /// The road's axis object; owned by the database.
    TREL_BASE_INTERACTION_EXPORT static AxisDbObject* GetAxisDbObjectByRoadId(const GUID& roadId);

    /// True when element `id` is a road or a part of one; `roadId` is written only then.
    static bool GetRoadObjGUID(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& roadId);
    /// True when element `id` shows an axis; `axisId` is written only then.
    static bool GetAxisObjGUID(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& axisId);
};

}  // namespace trel
