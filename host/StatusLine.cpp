/*
 * Keeps the labels of the status bar in step with the view. Cursor moves arrive by signal and
 * rewrite coordinates, scale and stake, while a view change recomputes the point under a resting
 * cursor and feeds it through the same path. An event filter on the view adds what the signals do
 * not carry: the Shift state and the cursor leaving.
 */
#include "StatusLine.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QStatusBar>

#include "StatusSink.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

StatusLine::StatusLine(QStatusBar* bar, vorm::ModelViewWidget* view)
    : QObject(bar), m_bar(bar), m_view(view), m_message(new QLabel), m_info(new QLabel), m_stake(new QLabel), m_coordinates(new QLabel), m_scale(new QLabel) {
    m_message->setObjectName(QStringLiteral("StatusMessage"));
    m_message->setMinimumWidth(0);
    m_info->setObjectName(QStringLiteral("StatusInfo"));
    m_stake->setObjectName(QStringLiteral("StatusStakeOffset"));
    m_coordinates->setObjectName(QStringLiteral("StatusCoordinates"));
    // Reserves room for a long coordinate pair, so the neighbouring readouts do not shift as
    // digits come and go.
    m_coordinates->setMinimumWidth(m_coordinates->fontMetrics().horizontalAdvance(QStringLiteral("X -000000.000  Y -000000.000")));
    m_scale->setObjectName(QStringLiteral("StatusScale"));
    // Pick feedback takes the room the readouts leave, and goes first.
    bar->addWidget(m_message, 1);
    bar->addPermanentWidget(m_info);
    bar->addPermanentWidget(m_stake);
    bar->addPermanentWidget(m_coordinates);
    bar->addPermanentWidget(m_scale);
    // Other code writes into this label through the sink, so the destructor has to detach it
    // before the label goes.
    StatusSink::Attach(m_info);
    connect(view, &vorm::ModelViewWidget::cursorMoved, this, &StatusLine::OnCursorMoved);
    connect(view, &vorm::ModelViewWidget::viewChanged, this, &StatusLine::Refresh);
    view->installEventFilter(this);
    Refresh();
}

StatusLine::~StatusLine() { StatusSink::Attach(nullptr); }

void StatusLine::Refresh() {
    m_scale->setText(tr("%1 px/m").arg(m_view->GetScale(), 0, 'g', 4));
    // The point under the cursor moved with the view; outside the view there is none.
    const QPoint local = m_view->mapFromGlobal(QCursor::pos());
    // The scale above is already updated, as it holds wherever the cursor is; coordinates and
    // stake need a point in the view.
    if (!m_view->rect().contains(local)) {
        m_coordinates->clear();
        m_stake->clear();
        return;
    }
    const vorm::Vector3d p = m_view->ScreenToWorld(local.x(), local.y());
    OnCursorMoved(p.X(), p.Y());
}

void StatusLine::OnCursorMoved(double x, double y) {
    m_coordinates->setText(QStringLiteral("X %1  Y %2").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3));
    m_scale->setText(tr("%1 px/m").arg(m_view->GetScale(), 0, 'g', 4));
    // The reach is fixed on screen, not in the model: at 4 pixels per metre a pixel is 0.25 m, so
    // 200 pixels reach 50 m. Shift counts as of the last mouse move.
    m_stake->setText(StatusSink::CursorInfo(x, y, kStakeReadoutPixels * m_view->GetWorldPerPixel(), m_shiftHeld));
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    // A cursor that left the view has no world position.
    // The view tells of the move before it reaches this line; its Shift state is read here first.
    if (watched == m_view && event->type() == QEvent::MouseMove)
        m_shiftHeld = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
    if (watched == m_view && event->type() == QEvent::Leave) {
        m_coordinates->clear();
        m_stake->clear();
    }
    // Events are watched, not consumed; the view still has to handle them.
    return QObject::eventFilter(watched, event);
}

void StatusLine::ShowMessage(const QString& text) {
    m_message->setText(text);
    // The tooltip keeps the whole text readable when the label is too narrow for it.
    m_message->setToolTip(text);
}

QString StatusLine::Coordinates() const { return m_coordinates->text(); }
QString StatusLine::Scale() const { return m_scale->text(); }
QString StatusLine::Info() const { return m_info->text(); }
QString StatusLine::StakeOffset() const { return m_stake->text(); }
QString StatusLine::Message() const { return m_message->text(); }

}  // namespace trelhost
