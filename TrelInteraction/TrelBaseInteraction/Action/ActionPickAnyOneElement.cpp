/*
 * Runs the inherited pick with an empty category list: the overridden CreatePickFilter supplies a
 * filter that is given only the current document, so m_categoryUids plays no part in what can be
 * picked here.
 */
#include "Action/ActionPickAnyOneElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "PickFilter/PickFilterAnyOneElement.h"

ActionPickAnyOneElement::ActionPickAnyOneElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag) {
}

ActionPickAnyOneElement::~ActionPickAnyOneElement() = default;

vorm::OwnerPtr<trel::PickFilterBase> ActionPickAnyOneElement::CreatePickFilter() {
    return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterAnyOneElement(GetCurrentDocument()));
}
