#pragma once
/// The buttons shown at the end of a property row: an icon and an optional caption each.
#include <QIcon>
#include <QString>
#include <vector>

namespace trel {

class ItemButtonOption {
public:
    /// `icons` holds `count` icon pointers (null entries allowed, and one icon may stand several
    /// times); the option keeps copies, the caller keeps its icons. `captions` (null for none)
    /// holds `count` texts.
    ItemButtonOption(int count, const QIcon* const* icons, const QString* captions = nullptr);
    virtual ~ItemButtonOption();
    ItemButtonOption(const ItemButtonOption&) = delete;
    ItemButtonOption& operator=(const ItemButtonOption&) = delete;

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    /// Null for an index out of range and for a button given no icon.
    const QIcon* GetIcon(int index) const;
    QString GetCaption(int index) const;
    QString GetStyleSheet(int index) const;
    bool IsVisible(int index) const;
    bool IsEnable(int index) const;
    void SetStyleSheet(int index, const QString& styleSheet);
    void SetVisible(int index, bool visible);
    void SetEnable(int index, bool enable);

private:
    struct Button {
        QIcon icon;
        bool hasIcon = false;
        QString caption;
        QString styleSheet;
        bool visible = true;
        bool enabled = true;
    };
    const Button* At(int index) const;
    std::vector<Button> m_buttons;
};

}  // namespace trel
