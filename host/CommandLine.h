#pragma once
/// The command line: completes command ids (their display names beside them, the entry Enter
/// takes marked) and hands over what the user entered.
#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStandardItemModel;

namespace trelhost {

class CommandLine : public QLineEdit {
    Q_OBJECT
public:
    /// The item role that holds a completion's command id.
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit CommandLine(QWidget* parent = nullptr);
    /// The commands to complete, each with its display name (`names` in the order of `ids`).
    void SetCommandIds(const QStringList& ids, const QStringList& names = {});
    const QStringList& CommandIds() const { return m_ids; }
    QCompleter* Completer() const { return m_completer; }
    /// The id Enter takes for the text typed now: the entry chosen in the list, a whole id, or
    /// the one id the text fits; empty when it fits several or none.
    QString EnterTakes() const;

signals:
    /// Enter was pressed; the line is cleared afterwards.
    void submitted(const QString& text);
    /// Escape was pressed with an empty line.
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Enter (or Space on a partly typed id) while completions show: the entry Enter takes
    /// replaces the id; with none, the text goes as typed (and is refused as ambiguous).
    bool AcceptSuggestion(int key);
    void SubmitLine();
    bool IsExactId(const QString& word) const;

    QStringList m_ids;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
    /// The entry chosen with the arrow keys since the text was last edited.
    QString m_chosen;
};

}  // namespace trelhost
