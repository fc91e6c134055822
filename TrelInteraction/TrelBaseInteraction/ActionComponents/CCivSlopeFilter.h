#pragma once
#include "PickFilter/PickFilterBase.h"

/// Accepts what a side component can be placed along: road entities (bands, segments, the road
/// itself) and axes; curbs are not offered.
class CCivSlopeFilter : public trel::PickFilterBase {
public:
    explicit CCivSlopeFilter(vorm::IDocument* document);
    CCivSlopeFilter(const CCivSlopeFilter&) = default;
    CCivSlopeFilter& operator=(const CCivSlopeFilter&) = default;
    ~CCivSlopeFilter() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    vorm::OwnerPtr<trel::PickFilterBase> clone() override;
};
