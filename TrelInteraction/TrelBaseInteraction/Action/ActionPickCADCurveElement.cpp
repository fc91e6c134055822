/*
 * Limits the pick to curves of imported drawings through a filter of its own. The constructor also
 * records the category in m_categoryUids, but CreatePickFilter does not pass that list on, so
 * editing the list alone leaves the filter unchanged.
 */
#include "Action/ActionPickCADCurveElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "PickFilter/PickFilterCADCurve.h"

ActionPickCADCurveElement::ActionPickCADCurveElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag) {
    m_categoryUids.insert(m_categoryUids.end(), {
        trel::IMPORT_CAD_CURVE_CATEGORY});
}

ActionPickCADCurveElement::~ActionPickCADCurveElement() = default;

vorm::OwnerPtr<trel::PickFilterBase> ActionPickCADCurveElement::CreatePickFilter() {
    return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterCADCurve(GetCurrentDocument()));
}
