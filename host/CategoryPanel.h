#pragma once
/// Lists the document's element categories with their colours and element counts; the check
/// box of a category shows or hides its elements (hidden ones are not picked either).
#include <QTreeWidget>
#include <vector>

#include "vorm/Values.h"

namespace vorm { class IDocument; }

namespace trelhost {

class CategoryPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryPanel(vorm::IDocument* document, QWidget* parent = nullptr);
    ~CategoryPanel() override;
    /// Rebuilds the list now (changes to the document also schedule it).
    void Rebuild();
    /// A width that shows every category's whole name and its count.
    int PreferredWidth() const;
    /// Shows or hides a category by name, as its check box does; false when not listed.
    bool SetCategoryShown(const QString& name, bool shown);

private:
    vorm::IDocument* m_document;
    int m_listener = -1;
    bool m_scheduled = false;
    bool m_filling = false;
    std::vector<vorm::UniIdentity> m_listed;
};

}  // namespace trelhost
