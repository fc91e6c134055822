#pragma once
#include <vector>

#include "TrelBaseInteractionExport.h"
#include "vorm/Document.h"
#include "vorm/Pick.h"

namespace trel {

/// Shapes of model lines a filter accepts; the values combine as bit flags.
enum CurveType : int {
    CT_LINE = 1,
    CT_ARC = 2,
    CT_MULTI_SEGMENTS = 4,
};

/// Base of the library's pick filters: judges elements of one document and clones itself,
/// because every platform pick takes ownership of the filter it is given.
class TREL_BASE_INTERACTION_EXPORT PickFilterBase : public vorm::IPickFilter {
public:
    explicit PickFilterBase(vorm::IDocument* document);
    PickFilterBase(const PickFilterBase&) = default;
    PickFilterBase& operator=(const PickFilterBase&) = default;
    ~PickFilterBase() override;

    bool AllowElement(const vorm::ElementId& id) const override = 0;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override = 0;
    bool SetPickTargetOption(vorm::IPickTarget* target) override = 0;
    virtual vorm::OwnerPtr<PickFilterBase> clone() = 0;

protected:
    vorm::IDocument* GetDocument() const;
    int FindCategoryUid(const std::vector<vorm::UniIdentity>& categoryUids, const vorm::UniIdentity& categoryUid) const;

    /// The element's category, or null when the document, the element or its information is missing.
    /// Not a copy: the filters run for every candidate under the cursor.
    const vorm::UniIdentity* ReadCategory(const vorm::ElementId& id) const;
    /// The element in the document, or null.
    const vorm::IElement* FindElement(const vorm::ElementId& id) const;
    /// Makes no kind pickable, then only whole element shapes, or only curves; false for a null target.
    static bool PickOnly(vorm::IPickTarget* target, bool curves);
    /// Whether a generic element's external object is a model line or multi-segment line of `curveType`.
    static bool IsCurveOfType(const vorm::IElement& element, CurveType curveType);

private:
    vorm::IDocument* m_pDocument;
};

}  // namespace trel
