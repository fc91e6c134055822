/*
 * Narrows the inherited pick to axes: the constructor adds one category to m_categoryUids, and the
 * base class's CreatePickFilter builds the filter from that list.
 */
#include "Action/ActionPickAxisElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"

ActionPickAxisElement::ActionPickAxisElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag) {
    m_categoryUids.insert(m_categoryUids.end(), {
        trel::Axis_CATEGORY});
}

ActionPickAxisElement::~ActionPickAxisElement() = default;
