// The recorder in the window, driven by real widget events where no replay reaches: keys in a
// menu, the undo keys, a category's check box.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "CategoryPanel.h"
#include "MainWindowFixture.h"
#include "ScriptRecorder.h"
#include "vorm/CategoryNames.h"

namespace {

class RecordWindow : public ::testing::Test, protected host_test::SampleWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Build();
        m_recorder = std::make_unique<trelhost::ScriptRecorder>(m_window.get());
        QString error;
        ASSERT_TRUE(m_recorder->Open(m_dir.filePath(QStringLiteral("r.script")), QString(), &error)) << error.toStdString();
    }
    void TearDown() override {
        m_recorder.reset();
        Destroy();
    }
    /// The recorded steps, comments and view lines left out.
    QStringList Steps() {
        m_recorder->Finish();
        QFile f(m_dir.filePath(QStringLiteral("r.script")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList steps;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("view "))) steps << line;
        return steps;
    }
    QMenu* Menu(int index) { return m_window->menuBar()->actions().at(index)->menu(); }

    QTemporaryDir m_dir;
    std::unique_ptr<trelhost::ScriptRecorder> m_recorder;
};

TEST_F(RecordWindow, KeysInAMenuAreNotViewKeysAndTheUndoKeysAndCategoryBoxesAre) {
    QWidget* view = m_window->View();
    view->setFocus();
    // A menu opened over the view: its keys choose in the menu.
    QMenu* edit = Menu(1);
    edit->popup(view->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(edit->isVisible());
    // Back in the view a key is the view's; the undo and redo keys are Edit > Undo and Redo.
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    // A category's check box, off and on again.
    trelhost::CategoryPanel* categories = m_window->Categories();
    QTreeWidgetItem* item = categories->topLevelItem(0);
    // Recorded by its key, which reads the same in every language.
    QString key;
    for (const vorm::ElementId& id : m_document->GetElementIds()) {
        const vorm::UniIdentity& c = m_document->GetElement(id)->GetBasicInformation()->GetCategoryUid();
        if (QString::fromStdWString(vorm::CategoryNames::Of(c)) == item->text(0)) key = QString::fromStdWString(c.GetName());
    }
    ASSERT_FALSE(key.isEmpty());
    ASSERT_NE(key, item->text(0)) << "the panel shows the key, not the designer's name";
    item->setCheckState(0, Qt::Unchecked);
    item->setCheckState(0, Qt::Checked);
    const QStringList steps = Steps();
    ASSERT_EQ(steps.size(), 5) << steps.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(steps[0], QStringLiteral("key Escape"));
    EXPECT_EQ(steps[1], QStringLiteral("undo"));
    EXPECT_EQ(steps[2], QStringLiteral("redo"));
    EXPECT_EQ(steps[3], QStringLiteral("category %1 off").arg(key));
    EXPECT_EQ(steps[4], QStringLiteral("category %1 on").arg(key));
}

}  // namespace
