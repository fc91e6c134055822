#pragma once
/// The setting-panel tests' fixture: a panel shown in a dock for a recording interaction, its
/// editors by row name.
#include <QLineEdit>
#include <QTest>
#include <map>

#include "SettingPanel/ActionParameters.h"
#include "SettingPanel/SettingPanel.h"
#include "SettingsFixture.h"

namespace trel_test {

inline const wchar_t* const kDock = L"test.settings";

class SettingPanelTest : public SettingsFixture {
protected:
    trel::SettingPanel* Show(trel::IActionParametersInteraction* action) {
        trel::ISettingPanel* panel = trel::ISettingPanel::DisplayPanel(action, kDock, false, true);
        auto* concrete = dynamic_cast<trel::SettingPanel*>(panel);
        if (concrete) {
            EXPECT_TRUE(concrete->Update(true));
        }
        Pump();  // the tree lays its rows out, as it has by the time the designer clicks
        return concrete;
    }
    template <class W>
    W* Editor(trel::SettingPanel* panel, const QString& name) {
        const int row = panel->FindRow(name);
        EXPECT_GE(row, 0) << name.toStdString();
        return qobject_cast<W*>(panel->GetRowEditor(row));
    }
    static void TypeInto(QWidget* w, const QString& text) {
        QLineEdit* line = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    std::map<QString, trel::PropertyRowInfo> RowsByName(trel::SettingPanel* panel) {
        std::map<QString, trel::PropertyRowInfo> m;
        for (const auto& r : panel->GetRows()) m[r.name] = r;
        return m;
    }
};

// Adds `p` under `group` with a row name of its own.
inline void Add(RecordingInteraction& ia, vorm::IParameter* p, const wchar_t* name, const wchar_t* group = L"", bool canLock = false) {
    auto* row = new trel::ActionParameter(p);
    row->SetName(name);
    row->SetCanLock(canLock);
    ia.AddParameter(row, group, 0);
}

}  // namespace trel_test
