/*
 * Opens the inherited pick to axes, roads and the parts of a road by adding ten categories to
 * m_categoryUids. The base class's CreatePickFilter reads the list when the pick starts, so
 * another kind of band needs only its category added here.
 */
#include "Action/ActionPickAxisOrRoadElement.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"

ActionPickAxisOrRoadElement::ActionPickAxisOrRoadElement(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : ActionPickNodeReferenceByCategory(dialog, std::move(exchangeData), {}, option, pickFlag) {
    m_categoryUids.insert(m_categoryUids.end(), {
        trel::Axis_CATEGORY, trel::Road_CATEGORY, trel::SEGMENT_CATEGORY, trel::FAST_MODEL_CATEGORY,
        trel::SLOW_MODEL_CATEGORY, trel::SIDEWALK_MODEL_CATEGORY, trel::SOILSHOULDER_MODEL_CATEGORY,
        trel::GREENBAND_MODEL_CATEGORY, trel::VER_CURB_CATEGORY, trel::FLUSH_CURB_CATEGORY});
}

ActionPickAxisOrRoadElement::~ActionPickAxisOrRoadElement() = default;
