#pragma once
/// Lists the document's element categories with their colours and element counts.
#include <QTreeWidget>

namespace vorm { class IDocument; }

namespace trelhost {

class CategoryPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryPanel(vorm::IDocument* document, QWidget* parent = nullptr);
    ~CategoryPanel() override;
    /// Rebuilds the list now (changes to the document also schedule it).
    void Rebuild();

private:
    vorm::IDocument* m_document;
    int m_listener = -1;
    bool m_scheduled = false;
};

}  // namespace trelhost
