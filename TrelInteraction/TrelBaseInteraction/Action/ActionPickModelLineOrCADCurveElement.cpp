/*
 * Lets one pick take either model lines or imported CAD curves. Both categories go into
 * m_categoryUids, but the filter built by the overridden CreatePickFilter receives only the
 * document and m_curveType, so a further kind of element has to be handled in that filter, not
 * just added to the list.
 */
#include "Action/ActionPickModelLineOrCADCurveElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "PickFilter/PickFilterModelLineOrCADCurve.h"

ActionPickModelLineOrCADCurveElement::ActionPickModelLineOrCADCurveElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    trel::CurveType curveType, const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag), m_curveType(curveType) {
    m_categoryUids.insert(m_categoryUids.end(), {
        vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE, trel::IMPORT_CAD_CURVE_CATEGORY});
}

ActionPickModelLineOrCADCurveElement::~ActionPickModelLineOrCADCurveElement() = default;

vorm::OwnerPtr<trel::PickFilterBase> ActionPickModelLineOrCADCurveElement::CreatePickFilter() {
    return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLineOrCADCurve(GetCurrentDocument(), m_curveType));
}
