/*
 * Runs the modal route list: a filter field over a list of axes, a button that asks for a pick in
 * the view instead, and OK and Cancel. The constructor builds the widgets, fills the list and only
 * then connects the signals. List row, m_names and m_shown share one index, which the filter
 * relies on, so rows must not be sorted, added or removed on their own. m_selectedAxisId follows
 * clicks and filtering and is read again from the highlighted row on confirming. The result is the
 * accept or reject code together with GetSelectedAxisId and IsPickClicked.
 */
#include "ActionComponents/SelectRoadDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariant>

#include "ActionComponents/RoadDatabaseAccess.h"
#include "ActionComponents/RouteListEntries.h"
#include "trel/AxisAdapter.h"
#include "vorm/Services.h"

namespace Ui {

// The dialog's widget tree, built in code with the names a designer form would give it.
class SelectRoadDialog {
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLineEdit* lineEdit_filter = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QListWidget* listWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton* toolButton_pick = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* pushButton_ok = nullptr;
    QPushButton* pushButton_cancle = nullptr;

    // Every widget gets the dialog as its parent or through a layout, so the dialog deletes them.
    // Tab order follows creation order, which is why the filter field is made before the list.
    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("SelectRoadDialog"));
        // Wide enough for a route's roads and stake range beside its name.
        dialog->resize(560, 360);
        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        // Above the list, and first to have the keyboard: with thousands of routes, typing is
        // how one is found.
        lineEdit_filter = new QLineEdit(dialog);
        lineEdit_filter->setObjectName(QStringLiteral("lineEdit_filter"));
        lineEdit_filter->setClearButtonEnabled(true);
        verticalLayout_2->addWidget(lineEdit_filter);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        listWidget = new QListWidget(dialog);
        listWidget->setObjectName(QStringLiteral("listWidget"));
        // One row height for all: laying out thousands of routes then measures one of them.
        listWidget->setUniformItemSizes(true);
        horizontalLayout->addWidget(listWidget);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        toolButton_pick = new QToolButton(dialog);
        toolButton_pick->setObjectName(QStringLiteral("toolButton_pick"));
        toolButton_pick->setMinimumSize(QSize(25, 25));
        toolButton_pick->setMaximumSize(QSize(25, 25));
        toolButton_pick->setIconSize(QSize(20, 20));
        verticalLayout->addWidget(toolButton_pick);
        // Takes up the spare height, so the pick button stays at the top of its column.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout->addItem(verticalSpacer);
        horizontalLayout->addLayout(verticalLayout);
        verticalLayout_2->addLayout(horizontalLayout);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // Takes up the spare width, so OK and Cancel stay at the right edge.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer);
        pushButton_ok = new QPushButton(dialog);
        pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
        QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
        fixed.setHorizontalStretch(0);
        fixed.setVerticalStretch(0);
        fixed.setHeightForWidth(pushButton_ok->sizePolicy().hasHeightForWidth());
        pushButton_ok->setSizePolicy(fixed);
        horizontalLayout_2->addWidget(pushButton_ok);
        pushButton_cancle = new QPushButton(dialog);
        pushButton_cancle->setObjectName(QStringLiteral("pushButton_cancle"));
        // The policy object is shared by both buttons, so the one flag taken from the button
        // itself is set again before the second use.
        fixed.setHeightForWidth(pushButton_cancle->sizePolicy().hasHeightForWidth());
        pushButton_cancle->setSizePolicy(fixed);
        horizontalLayout_2->addWidget(pushButton_cancle);
        verticalLayout_2->addLayout(horizontalLayout_2);
        retranslateUi(dialog);
        // Looks for slots named on_object_signal. The dialog's slots are named otherwise, so the
        // constructor connects them itself.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog) {
        vorm::TranslatorManager* tr = vorm::TranslatorManager::Get();
        const QString module = QStringLiteral("TrelBaseInteraction");
        dialog->setWindowTitle(tr->Translate(module, QStringLiteral("选择路线")));
        lineEdit_filter->setPlaceholderText(tr->Translate(module, QStringLiteral("输入名称筛选路线")));
        toolButton_pick->setText(QString());
        pushButton_ok->setText(tr->Translate(module, QStringLiteral("确定")));
        pushButton_cancle->setText(tr->Translate(module, QStringLiteral("取消")));
    }
};

}  // namespace Ui

namespace {

// Reads back the QUuid that RouteItem::data gives under Qt::UserRole. The item must not be null.
GUID GuidOf(const QListWidgetItem* item) { return vorm::GuidUtils::FromQUuid(item->data(Qt::UserRole).toUuid()); }

}  // namespace

SelectRoadDialog::SelectRoadDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::SelectRoadDialog) {
    m_pUi->setupUi(this);
    // The application registers this icon; without it the button shows none.
    m_pUi->toolButton_pick->setIcon(QIcon(QStringLiteral(":/images/pointer.png")));
    // The list does not take ownership of a delegate set on it, so the list is also made its
    // parent and deletes it.
    m_pUi->listWidget->setItemDelegate(new trel::detail::RouteItemDelegate(m_pUi->listWidget));
    // Before the connects: ApplyFilter needs the rows, m_names and m_shown to be in place.
    FillList();
    // Lets eventFilter see the field's key presses before the field handles them.
    m_pUi->lineEdit_filter->installEventFilter(this);
    connect(m_pUi->lineEdit_filter, &QLineEdit::textChanged, this, &SelectRoadDialog::ApplyFilter);
    connect(m_pUi->pushButton_ok, &QPushButton::clicked, this, &SelectRoadDialog::OnOkButtonClicked);
    connect(m_pUi->pushButton_cancle, &QPushButton::clicked, this, &SelectRoadDialog::OnCancleButtonClicked);
    connect(m_pUi->toolButton_pick, &QToolButton::clicked, this, &SelectRoadDialog::OnPickButtonClicked);
    connect(m_pUi->listWidget, &QListWidget::itemClicked, this, &SelectRoadDialog::OnListWidgetClicked);
    connect(m_pUi->listWidget, &QListWidget::itemDoubleClicked, this, &SelectRoadDialog::OnListWidgetDbClicked);
}

// Frees only the struct of pointers. The widgets are children of the dialog and go with the
// QWidget destructor that runs after this.
SelectRoadDialog::~SelectRoadDialog() { delete m_pUi; }

// Picking and cancelling both end in reject(), so this flag is what tells them apart.
bool SelectRoadDialog::IsPickClicked() { return m_bPickClicked; }

// Holds the first route as soon as the list is filled, so a value here does not mean that the user
// chose it; the dialog must have been accepted as well.
GUID SelectRoadDialog::GetSelectedAxisId() { return m_selectedAxisId; }

void SelectRoadDialog::FillList() {
    std::vector<trel::detail::RouteEntry> routes = trel::detail::ListRoutes();
    QListWidget* list = m_pUi->listWidget;
    // One object for all items, so the roads are gathered once for the whole list and not once per
    // route.
    auto details = std::make_shared<trel::detail::RouteDetails>();
    m_names.reserve(routes.size());
    m_shown.assign(routes.size(), 1);
    for (trel::detail::RouteEntry& route : routes) {
        list->addItem(new trel::detail::RouteItem(route, details));
        // The name is moved out only after the item has copied it. The axis GUID stays in the
        // entry and is still read from the front one below.
        m_names.push_back(std::move(route.name));
    }
    if (!routes.empty()) {
        // Highlights the first route, so OK and Enter have one to take at once.
        list->setCurrentRow(0);
        m_selectedAxisId = routes.front().axisId;
    }
}

// With "Main" highlighted above "Ramp A" and "Ramp B", typing "ramp" hides row 0 and moves the
// highlight to row 1. Emptying the field shows all rows again and leaves the highlight on row 1,
// because that row is still shown.
void SelectRoadDialog::ApplyFilter(const QString& text) {
    QListWidget* list = m_pUi->listWidget;
    int firstShown = -1;
    // One repaint after the rows change, not one request per row.
    list->setUpdatesEnabled(false);
    for (int row = 0; row < static_cast<int>(m_names.size()); ++row) {
        const bool shown = text.isEmpty() || m_names[row].contains(text, Qt::CaseInsensitive);
        // Only rows that change are touched: a key typed usually narrows what is already shown.
        if (static_cast<bool>(m_shown[row]) != shown) {
            list->item(row)->setHidden(!shown);
            m_shown[row] = shown;
        }
        if (shown && firstShown < 0) firstShown = row;
    }
    list->setUpdatesEnabled(true);
    const int current = list->currentRow();
    if (current >= 0 && m_shown[current]) return;
    // When nothing matches this is -1, which clears the highlight. OK and Enter then do nothing,
    // and the next text that matches something highlights its first row.
    list->setCurrentRow(firstShown);
    if (firstShown >= 0) m_selectedAxisId = GuidOf(list->item(firstShown));
}

// Lets the user type and move through the list without leaving the field. Left, Right, Home and
// End are not passed on, as they move the text cursor.
bool SelectRoadDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pUi->lineEdit_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(m_pUi->listWidget, event);
            // Stops the event here, so the field does not handle the same key a second time.
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectRoadDialog::OnOkButtonClicked() {
    // The route the list shows highlighted is the one taken, however the highlight got there
    // (a click, the arrow keys, a typed letter); with routes but none shown (the filter) there
    // is none to take.
    QListWidgetItem* item = m_pUi->listWidget->currentItem();
    if (item) m_selectedAxisId = GuidOf(item);
    else if (m_pUi->listWidget->count() > 0) return;
    // The list was filled when the dialog opened, so the axis is looked up again before it is
    // handed on. If it is not found, or there is no database, the dialog ends as cancelled.
    trel::IqDatabase* database = trel::detail::RoadDatabase();
    if (database && database->GetObject(m_selectedAxisId, 0))
        accept();
    else
        reject();
}

void SelectRoadDialog::OnCancleButtonClicked() { reject(); }

void SelectRoadDialog::OnPickButtonClicked() {
    // Set before reject(), so it already holds when the dialog reports that it has finished.
    m_bPickClicked = true;
    reject();
}

void SelectRoadDialog::OnListWidgetClicked(QListWidgetItem* item) {
    if (item) m_selectedAxisId = GuidOf(item);
}

void SelectRoadDialog::OnListWidgetDbClicked(QListWidgetItem* item) {
    if (item) {
        m_selectedAxisId = GuidOf(item);
        // OnOkButtonClicked takes the current item and not m_selectedAxisId, so the clicked row
        // has to be current before the call.
        m_pUi->listWidget->setCurrentItem(item);
    }
    OnOkButtonClicked();
}

void SelectRoadDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // Enter takes the current route as it stands, without asking the database.
        if (QListWidgetItem* item = m_pUi->listWidget->currentItem()) {
            m_selectedAxisId = GuidOf(item);
            accept();
        }
        // Enter stops here even with no route highlighted, so it does not reach QDialog, which
        // would press the default button.
        return;
    }
    QDialog::keyPressEvent(event);
}
