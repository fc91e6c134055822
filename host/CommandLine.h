#pragma once
/// The command line: completes command ids and hands over what the user entered.
#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStringListModel;

namespace trelhost {

class CommandLine : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandLine(QWidget* parent = nullptr);
    void SetCommandIds(const QStringList& ids);
    const QStringList& CommandIds() const { return m_ids; }
    QCompleter* Completer() const { return m_completer; }

signals:
    /// Enter was pressed; the line is cleared afterwards.
    void submitted(const QString& text);
    /// Escape was pressed with an empty line.
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Enter (or Space on a partly typed id) while completions show: the top one replaces the id.
    bool AcceptSuggestion(int key);
    void SubmitLine();
    bool IsExactId(const QString& word) const;

    QStringList m_ids;
    QStringListModel* m_model;
    QCompleter* m_completer;
};

}  // namespace trelhost
