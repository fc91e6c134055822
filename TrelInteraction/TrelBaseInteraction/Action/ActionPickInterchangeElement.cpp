/*
 * Narrows the inherited pick to three interchange categories, added to m_categoryUids in the
 * constructor. There is no filter override, so the base class's CreatePickFilter works from
 * exactly this list.
 */
#include "Action/ActionPickInterchangeElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"

ActionPickInterchangeElement::ActionPickInterchangeElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag) {
    m_categoryUids.insert(m_categoryUids.end(), {
        trel::INTERCHANGE_NOSE_CATEGORY, trel::INTERCHANGE_CONNECTIONLANE_CATEGORY,
        trel::INTERCHANGE_AUXILIARYLANE_CATEGORY});
}

ActionPickInterchangeElement::~ActionPickInterchangeElement() = default;
