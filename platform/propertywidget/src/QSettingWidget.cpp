/*
 * Puts push buttons on a property widget. The constructor can add one at the front of the main
 * layout, and each ShowPanelButtons call rebuilds a row at its end from the current option. Both
 * report to OnToolButtonClicked, which gets 0 from the front button and the option's id from a row
 * button.
 */
#include "trel/QSettingWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "trel/PanelButtonOption.h"

namespace trel {

QSettingWidget::QSettingWidget(QWidget* parent, bool toolButton) : QPropertyWidget(parent) {
    if (toolButton) {
        m_toolButton = new QPushButton(this);
        m_toolButton->setObjectName(QStringLiteral("toolButton"));
        MainLayout()->insertWidget(0, m_toolButton);
        connect(m_toolButton, &QPushButton::clicked, this, [this] { OnToolButtonClicked(0); });
    }
}

QSettingWidget::~QSettingWidget() = default;

void QSettingWidget::ShowPanelButtons() {
    // The old row goes later: this may run from one of its own buttons' clicks.
    if (m_panelButtons) {
        m_panelButtons->hide();
        m_panelButtons->deleteLater();
        // Cleared before the early return below, so that with no options GetPanelButtons gives an
        // empty list instead of searching a row awaiting deletion.
        m_panelButtons = nullptr;
    }
    PanelButtonOption* option = GetPanelButtonOption();
    if (!option || option->GetCount() == 0) return;
    m_panelButtons = new QWidget(this);
    m_panelButtons->setObjectName(QStringLiteral("panelButtons"));
    auto* row = new QHBoxLayout(m_panelButtons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (int i = 0; i < option->GetCount(); ++i) {
        auto* b = new QPushButton(option->GetCaption(i), m_panelButtons);
        // Captured by value, so a click does not read the option again and later changes to it
        // cannot alter this button's id.
        const int id = option->GetId(i);
        connect(b, &QPushButton::clicked, this, [this, id] { OnToolButtonClicked(id); });
        row->addWidget(b);
    }
    MainLayout()->addWidget(m_panelButtons);
}

std::vector<QPushButton*> QSettingWidget::GetPanelButtons() const {
    std::vector<QPushButton*> out;
    if (!m_panelButtons) return out;
    for (QPushButton* b : m_panelButtons->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) out.push_back(b);
    return out;
}

}  // namespace trel
