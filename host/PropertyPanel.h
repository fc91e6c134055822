#pragma once
/// The host's property panel: a two-column grid describing the element it is given.
#include <QWidget>

#include "vorm/Panels.h"

class QTableWidget;
class QTableWidgetItem;

namespace vorm { class IDocument; }

namespace trelhost {

class PropertyPanel : public QWidget, public vorm::IPropertyWidget {
    Q_OBJECT
public:
    /// `document` is where element ids are looked up; it may be set later.
    explicit PropertyPanel(vorm::IDocument* document, QWidget* parent = nullptr);
    void SetDocument(vorm::IDocument* document);

    void SetElementId(const vorm::ElementId& id) override;
    /// With no single element shown, how many are selected (the panel says so).
    void SetSelectedCount(int count);
    vorm::ElementId GetElementId() const override { return m_id; }
    void Refresh() override;
    void SetPanelEnabled(bool enabled) override;
    bool IsPanelEnabled() const override { return isEnabled(); }
    void SetPropertyPanelEventHandler(vorm::IPropertyPanelEventHandler* handler) override;
    vorm::IPropertyPanelEventHandler* GetPropertyPanelEventHandler() const override { return m_handler; }
    int GetRefreshCount() const override { return m_refreshes; }

    /// The value shown for a property ("Id", "Category", "Name", ...); empty when absent.
    QString ValueOf(const QString& property) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void AddRow(const QString& property, const QString& value, bool editable = false);
    void OnItemChanged(QTableWidgetItem* item);

    vorm::IDocument* m_document;
    vorm::ElementId m_id;
    vorm::IPropertyPanelEventHandler* m_handler = nullptr;
    QTableWidget* m_table;
    int m_refreshes = 0;
    int m_selectedCount = 0;
    bool m_filling = false;
};

}  // namespace trelhost
