/*
 * A plain holder for one caption and one icon: both default to empty, and the getters return
 * copies, so a value read earlier does not follow a later SetCaption or SetIcon.
 */
#pragma once
/// The setting widget's tool button: its caption and icon.
#include <QIcon>
#include <QString>

namespace trel {

class ToolButtonOption {
public:
    explicit ToolButtonOption(const QString& caption = QString(), const QIcon& icon = QIcon())
        : m_caption(caption), m_icon(icon) {}
    virtual ~ToolButtonOption() = default;
    QString GetCaption() const { return m_caption; }
    QIcon GetIcon() const { return m_icon; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    void SetIcon(const QIcon& icon) { m_icon = icon; }

private:
    QString m_caption;
    QIcon m_icon;
};

}  // namespace trel
