/*
 * Shows a label, a percent bar and a Cancel button as one widget in the status bar, hidden until
 * Start and again after Finish. Cancel only emits cancelRequested, so the box stays until Finish
 * is called.
 */
#include "LoadProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace trelhost {

LoadProgress::LoadProgress(QStatusBar* bar) : QObject(bar), m_box(new QWidget(bar)) {
    auto* layout = new QHBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_box);
    m_bar = new QProgressBar(m_box);
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(160);
    m_bar->setMaximumHeight(16);
    m_cancel = new QPushButton(tr("Cancel"), m_box);
    m_cancel->setObjectName(QStringLiteral("loadCancel"));
    layout->addWidget(m_name);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    bar->addPermanentWidget(m_box);
    m_box->hide();
    connect(m_cancel, &QPushButton::clicked, this, &LoadProgress::cancelRequested);
}

void LoadProgress::Start(const QString& fileName) {
    m_name->setText(tr("Opening %1").arg(fileName));
    m_bar->setValue(0);
    m_box->show();
}

// QProgressBar ignores a value outside 0 to 100 and keeps the old one.
void LoadProgress::SetPercent(int percent) { m_bar->setValue(percent); }
void LoadProgress::Finish() { m_box->hide(); }
// isHidden() tells the box's own state, so this holds even while the window is not on screen.
bool LoadProgress::IsShown() const { return !m_box->isHidden(); }
// The label's whole text, with the translated "Opening" around the name.
QString LoadProgress::FileName() const { return m_name->text(); }
int LoadProgress::Percent() const { return m_bar->value(); }

}  // namespace trelhost
