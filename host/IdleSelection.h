#pragma once
/// Selection with no command running: hovering pre-highlights the element under the cursor,
/// a click selects it, Ctrl-click adds, Shift-click removes, Escape clears.
#include <QObject>
#include <QString>
#include <vector>

#include "vorm/Values.h"

namespace vorm {
class IDocument;
class ModelViewWidget;
}  // namespace vorm

namespace trelhost {

class PropertyPanel;

class IdleSelection : public QObject {
    Q_OBJECT
public:
    IdleSelection(vorm::ModelViewWidget* view, vorm::IDocument* document, PropertyPanel* properties);

    /// Replaces the selection with `id` (InvalidID clears it).
    void Select(const vorm::ElementId& id);
    const std::vector<vorm::ElementId>& Selected() const { return m_selected; }

signals:
    /// The element under the idle cursor changed: its category and name, or empty for none.
    void hovered(const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vorm::ElementId Under(double sx, double sy) const;
    QString Describe(const vorm::ElementId& id) const;
    void Apply();

    vorm::ModelViewWidget* m_view;
    vorm::IDocument* m_document;
    PropertyPanel* m_properties;
    std::vector<vorm::ElementId> m_selected;
};

}  // namespace trelhost
