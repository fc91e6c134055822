#pragma once
/// The Help menu: the workbench's keyboard conventions, and what this build is (its version
/// and the add-ins it loaded).
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMenu;
class QMessageBox;
class QWidget;

namespace trelhost {

class HelpMenu : public QObject {
    Q_OBJECT
public:
    HelpMenu(QWidget* window, QMenu* menu);

    void SetAddins(const QStringList& addins) { m_addins = addins; }
    /// The keys text and the about text, as the boxes show them.
    static QString KeysText();
    QString AboutText() const;
    /// Opens the box (not modal: the designer can keep it beside the view).
    QMessageBox* ShowKeys();
    QMessageBox* ShowAbout();

private:
    QMessageBox* Show(QPointer<QMessageBox>& box, const QString& name, const QString& title, const QString& text);

    QWidget* m_window;
    QStringList m_addins;
    QPointer<QMessageBox> m_keys;
    QPointer<QMessageBox> m_about;
};

}  // namespace trelhost
