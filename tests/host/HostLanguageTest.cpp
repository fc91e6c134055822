// The workbench speaks one language: the locale (or --language) chooses it, and a window in
// either language shows no text of the other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTest>
#include <memory>

#include "CommandCenter.h"
#include "DialogAnswerer.h"
#include "MainWindowFixture.h"
#include "Language.h"
#include "WindowTexts.h"
#include "vorm/Services.h"

namespace {

TEST(Language, TheLocaleChoosesAndARequestOverridesIt) {
    struct Case {
        const char* requested;
        const char* locale;
        const char* expected;  // "" refused
    };
    const Case cases[] = {
        {"", "zh_CN", "zh"}, {"", "zh_TW", "zh"}, {"", "en_US", "en"}, {"", "de_DE", "en"}, {"", "C", "en"},
        {"en", "zh_CN", "en"}, {"ZH", "en_US", "zh"}, {"fr", "zh_CN", ""}, {"chinese", "en_US", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.requested) + " / " + c.locale);
        EXPECT_EQ(trelhost::Language::Choose(QString::fromLatin1(c.requested), QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.expected));
    }
}

/// Qt's own button texts in Chinese, as Qt's translation shows them where the system has it.
class QtButtonsInChinese : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QPlatformTheme") != 0) return QString();
        if (qstrcmp(source, "OK") == 0) return QStringLiteral("确定");
        if (qstrcmp(source, "Cancel") == 0) return QStringLiteral("取消");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

TEST(Language, QtsOwnButtonsAreAnsweredByTheirEnglishNamesWhateverTheyShow) {
    QtButtonsInChinese chinese;
    QCoreApplication::installTranslator(&chinese);
    const std::pair<const char*, int> cases[] = {{"OK", QMessageBox::Ok}, {"Cancel", QMessageBox::Cancel}, {"取消", QMessageBox::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("title"), QStringLiteral("text"), QMessageBox::Ok | QMessageBox::Cancel);
        ASSERT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(trelhost::DialogAnswerer::StandardButtonName(box.button(QMessageBox::Ok)), QStringLiteral("OK"));
        trelhost::DialogAnswerer answers;
        QStringList failures;
        answers.SetFailureHandler([&](int, const QString& message) { failures << message; });
        answers.Add(trelhost::DialogAnswerer::How::Button, QString::fromUtf8(c.first), 1);
        EXPECT_EQ(box.exec(), c.second);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    }
    QCoreApplication::removeTranslator(&chinese);
}

TEST(Language, ChineseBringsQtsOwnDialogTextsInChinese) {
    trelhost::Language language;
    QString error;
    ASSERT_TRUE(language.Install(QStringLiteral("zh"), &error)) << error.toStdString();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("title"), QStringLiteral("text"), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    language.Uninstall();
    QMessageBox english(QMessageBox::Warning, QStringLiteral("title"), QStringLiteral("text"), QMessageBox::Cancel);
    EXPECT_EQ(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

#if defined(TREL_HOST_FIXTURE_LIBRARY) && defined(TREL_WITH_DEMO)
/// A window built after its language was installed, as the host builds it.
class LanguageWindow : public ::testing::TestWithParam<const char*>, protected host_test::SampleWindow {
protected:
    void SetUp() override {
        QString error;
        if (!m_language.Install(QString::fromLatin1(GetParam()), &error)) GTEST_SKIP() << error.toStdString();
        Build();
        if (!HasDemo()) GTEST_SKIP() << "the demo commands went with an earlier test of this process";
    }
    void TearDown() override {
        Destroy();
        m_language.Uninstall();
    }
    /// The model's own names (roads, axes, elements) are data, not texts of either language.
    QString WithoutModelNames(QString text) const {
        for (const vorm::ElementId& id : m_document->GetElementIds()) {
            const std::wstring& name = m_document->GetElement(id)->GetBasicInformation()->GetName();
            if (!name.empty()) text.remove(QString::fromStdWString(name));
        }
        for (const char* road : {"Main Avenue West", "Main Avenue", "Ring Road", "Cross Street"}) text.remove(QLatin1String(road));
        return text;
    }

    trelhost::Language m_language;
};

TEST_P(LanguageWindow, ShowsNoTextOfTheOtherLanguage) {
    const bool chinese = QLatin1String(GetParam()) == QLatin1String("zh");
    // A command running with its form, the history of one that ended, a pick's feedback, a
    // refused option: the texts of the window, the library and the module together.
    vorm::ModelViewWidget* view = m_window->View();
    QCursor::setPos(view->mapToGlobal(view->rect().center()));
    m_window->Submit(QStringLiteral("Demo.InputNumber bogus=1"));
    m_window->RunCommand(QStringLiteral("Demo.SelectStake"));
    m_window->RunCommand(QStringLiteral("Demo.InputNumber"));
    QApplication::processEvents();
    m_window->ShowStatusMessage(vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"),
                                                                          std::wstring(L"此处没有可拾取的元素")));
    // A dock a command shows under its id takes the command's name.
    auto* dock = new QDockWidget(QStringLiteral("Demo.OffsetLine"));
    m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->show();
    EXPECT_EQ(dock->windowTitle(),
              trelhost::CommandCenter::DisplayName(*vorm::ICommandManager::Get()->FindCommand(L"Demo.OffsetLine")));
    const QStringList texts = trel_test::ShownTexts(m_window.get());
    ASSERT_GT(texts.size(), 40);
    QStringList other;
    for (const QString& t : texts) {
        const QString shown = WithoutModelNames(t);
        // Key names, the product's name and what the test typed read the same in both languages.
        const QStringList same{QStringLiteral("Esc"), QStringLiteral("Trel"), QStringLiteral("CAD"), QStringLiteral("bogus")};
        if (chinese ? !trel_test::EnglishWords(shown, same).isEmpty()
                    : trel_test::HasChinese(shown))
            other << t;
    }
    EXPECT_TRUE(other.isEmpty()) << other.join(QStringLiteral(" | ")).toStdString();
    // And the language is the one asked for: the menu bar's first menu.
    EXPECT_TRUE(texts.contains(chinese ? QStringLiteral("文件(&F)") : QStringLiteral("&File")));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageWindow, ::testing::Values("zh", "en"));
#endif

}  // namespace
