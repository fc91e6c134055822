#pragma once
/// Lists the document's element categories with their colours and element counts; the check
/// box of a category shows or hides its elements (hidden ones are not picked either).
#include <QIcon>
#include <QTreeWidget>
#include <map>
#include <utility>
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
    /// Shows or hides a category, as its check box does; false when not listed. The name may
    /// be the one shown, the one its module wrote (before translation) or the category's key.
    bool SetCategoryShown(const QString& name, bool shown);

signals:
    /// A category's check box changed: its key (as `Band_SlowLane`) and whether it now shows.
    void categoryToggled(const QString& key, bool shown);

protected:
    void changeEvent(QEvent* event) override;

private:
    vorm::IDocument* m_document;
    int m_listener = -1;
    bool m_scheduled = false;
    bool m_filling = false;
    std::vector<vorm::UniIdentity> m_listed;
    /// One icon per pen and fill colour, kept across rebuilds: Qt caches an icon's pixmaps by the
    /// icon, so a new icon on every rebuild fills the pixmap cache up to its limit.
    std::map<std::pair<QRgb, QRgb>, QIcon> m_swatches;
};

}  // namespace trelhost
