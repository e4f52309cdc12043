#include "app/mainwindow.h"
#include "app/pagewelcome.h"
#include "app/uiscale.h"
#include "keyedit/devicecontrol.h"
#include "macro/pagemacro.h"
#include "profile/pageedit.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Parts of the window that are made or dressed only when first needed (the profile editor, the
// macro page's fonts and record icon, the welcome page's code image) must look as if they had
// been there from the start: with the scale and language the window gave before.
class TestDeferredParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editorTakesTheWindowsLanguageAndScale();
    void macroPageFontsAndIconWhenShown();
    void welcomeCodeImageWithEnglishTexts();
    void windowImagesDrawnWhenShownAtItsScale();
    void trayIconReadWhenDrawn();

private:
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestDeferredParts::initTestCase()
{
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
}

void TestDeferredParts::init()
{
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language/language.ini")));
}

void TestDeferredParts::cleanup()
{
    DataPaths::setLanguageSettingFileOverride(QString());
    m_data.reset();
    m_config.reset();
}

void TestDeferredParts::editorTakesTheWindowsLanguageAndScale()
{
    MainWindow window;
    window.menuLanguageEnglish();
    auto *edit = window.findChild<PageEdit *>();
    QVERIFY(edit);
    window.on_pageWelcome_openProject(m_data->path() + QStringLiteral("/project/Tamor_68.zelt"));
    QVERIFY(window.isProjectOpen());

    DeviceControl *control = edit->deviceControl();
    QCOMPARE(control->parentWidget(), edit);
    QCOMPARE(control->findChild<QPushButton *>(QStringLiteral("btnTab1"))->text(), QStringLiteral("Default"));
    // Text follows the window's scale but never goes below the desktop's font.
    QCOMPARE(control->font().pixelSize(), qMax(qRound(14 * window.scale()), UiScale::desktopFontPixels()));
    QVERIFY(control->lightingPart());
    QCOMPARE(control->matching().device(), QStringLiteral("VARNOK Tamor"));
    QCOMPARE(control->profile().index(), edit->project().current());

    // A language chosen while the project is open reaches the editor as before.
    window.menuLanguageChinese();
    QCOMPARE(control->findChild<QPushButton *>(QStringLiteral("btnTab1"))->text(),
        langText(Language::languageText(QStringLiteral("zh")), QStringLiteral("default")));
}

void TestDeferredParts::macroPageFontsAndIconWhenShown()
{
    PageMacro page;
    page.setScale(1.5);
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.font().pixelSize(), 21);
    auto *title = page.findChild<QLabel *>(QStringLiteral("labMacros"));
    QCOMPARE(title->font().pixelSize(), 24);
    QVERIFY(title->font().bold());
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("btnRecord"))->icon().isNull());

    // Once shown, a new scale applies at once.
    page.setScale(1.0);
    QCOMPARE(page.font().pixelSize(), qMax(14, UiScale::desktopFontPixels()));
    QCOMPARE(title->font().pixelSize(), qMax(16, UiScale::desktopFontPixels()));
}

void TestDeferredParts::welcomeCodeImageWithEnglishTexts()
{
    PageWelcome page;
    page.setLanguage(Language::languageText(QStringLiteral("zh")), QStringLiteral("zh"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *code = page.findChild<QLabel *>(QStringLiteral("labQRcode"));

    page.setLanguage(Language::languageText(QStringLiteral("en")), QStringLiteral("en"));
    QVERIFY(code->isVisible());
    QCOMPARE(code->pixmap(Qt::ReturnByValue).size(), QSize(150, 150));

    // A new scale redraws it at the new size.
    page.setScale(0.5);
    QCOMPARE(code->pixmap(Qt::ReturnByValue).size(), QSize(75, 75));
}

void TestDeferredParts::windowImagesDrawnWhenShownAtItsScale()
{
    MainWindow window;
    auto *logo = window.findChild<QLabel *>(QStringLiteral("labLogo"));
    auto *welcome = window.findChild<QWidget *>(QStringLiteral("btnWelcome"));
    QVERIFY(logo && welcome);
    auto *navIcon = welcome->findChild<QLabel *>(QStringLiteral("labIcon"));
    QVERIFY(navIcon);
    // Building the window draws none of its images; they would be drawn again at its scale.
    QVERIFY(logo->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(navIcon->pixmap(Qt::ReturnByValue).isNull());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double scale = window.scale();
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), QSize(int(150 * scale), int(150 * scale)));
    QCOMPARE(navIcon->pixmap(Qt::ReturnByValue).size(), QSize(int(24 * scale), int(24 * scale)));
    const QImage selected = navIcon->pixmap(Qt::ReturnByValue).toImage();

    // Shown, a new page's icons are drawn at once.
    auto *edit = window.findChild<QWidget *>(QStringLiteral("btnEdit"))->findChild<QLabel *>(QStringLiteral("labIcon"));
    const QImage editBefore = edit->pixmap(Qt::ReturnByValue).toImage();
    window.on_btnMacro_clicked();
    QVERIFY(navIcon->pixmap(Qt::ReturnByValue).toImage() != selected);
    QCOMPARE(edit->pixmap(Qt::ReturnByValue).toImage(), editBefore);
}

void TestDeferredParts::trayIconReadWhenDrawn()
{
    MainWindow window;
    auto *tray = window.findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    QVERIFY(!tray->icon().isNull());
    const QImage drawn = tray->icon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(drawn.size(), QSize(32, 32));
    QCOMPARE(drawn, QIcon(QStringLiteral(":/image/logo.png")).pixmap(QSize(32, 32)).toImage());
}

QTEST_MAIN(TestDeferredParts)
#include "tst_deferredparts.moc"
