/*
 * Passes the outcome of the road selection on as Qt signals, after turning the axis id into its
 * database object. The base works on the record owned here.
 */
#include "ActionComponents/QActionPickRoadCombine.h"

#include "ActionComponents/RoadDatabaseAccess.h"
#include "trel/AxisDbObject.h"

namespace trel {

QActionPickRoadCombine::QActionPickRoadCombine() : QObject(nullptr), ActionPickRoadCombine(&m_data), m_data() {}

QActionPickRoadCombine::~QActionPickRoadCombine() = default;

void QActionPickRoadCombine::OnRoadPicked(vorm::IUiView* view) {
    // The base runs first, so that the axis id read below comes from the record as its handling
    // leaves it.
    ActionPickRoadCombine::OnRoadPicked(view);
    AxisDbObject* axis = detail::FindDbObject<AxisDbObject>(m_data.m_AxisId);
    bool isContinue = false;
    bool isMark = false;
    // The flags are locals passed by reference, so a receiver may touch them only during the emit.
    emit signalOnSelectRoad(view, axis, isContinue, isMark);
}

void QActionPickRoadCombine::OnRoadSelect(GUID axisId, vorm::IUiView* view) {
    // The list has written the record already: no recomputing the road here.
    AxisDbObject* axis = detail::FindDbObject<AxisDbObject>(axisId);
    bool isContinue = false;
    bool isMark = false;
    emit signalOnSelectRoad(view, axis, isContinue, isMark);
}

void QActionPickRoadCombine::OnSelectCancel() { emit signalOnSelectCancel(); }

}  // namespace trel
