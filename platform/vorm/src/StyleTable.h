#pragma once
// The category styles as one view draws them, copied once per change of any style: tiles are drawn
// on worker threads, which must not read the styles the GUI thread may change meanwhile.
#include <QBrush>
#include <QPen>
#include <memory>
#include <unordered_map>

#include "vorm/ModelViewWidget.h"

namespace vorm {

struct Look {
    bool visible = true;
    int order = 0;
    QPen pen;      // cosmetic: widths are pixels at any zoom
    QBrush brush;
    QColor fill;
};

class StyleTable {
public:
    /// The table for the styles as they are now; the same table while no style changes.
    static std::shared_ptr<const StyleTable> Current();
    const Look& Find(const UniIdentity& category) const;

private:
    std::unordered_map<GUID, Look> m_looks;
    Look m_default;
};

}  // namespace vorm
