/*
 * Picks model lines, with the curve type as a further condition handed to the filter. The
 * constructor stores the type in m_curveType and CreatePickFilter passes it on once the action
 * starts; the category list is filled too but does not reach this filter.
 */
#include "Action/ActionPickModelLineElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "PickFilter/PickFilterModelLine.h"

ActionPickModelLineElement::ActionPickModelLineElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    trel::CurveType curveType, const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag), m_curveType(curveType) {
    m_categoryUids.insert(m_categoryUids.end(), {
        vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE});
}

ActionPickModelLineElement::~ActionPickModelLineElement() = default;

vorm::OwnerPtr<trel::PickFilterBase> ActionPickModelLineElement::CreatePickFilter() {
    return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLine(GetCurrentDocument(), m_curveType));
}
