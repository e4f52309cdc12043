/*
 * Opens a PageEdit on a copy of the Tamor project in a temporary data folder and waits for the
 * window to be exposed. The constructor can first replace the macro store and the project file.
 * Its helpers reach the device control and view, read back what the project file now holds, click
 * key caps and pick combo box rows the way a user would. Members are public so tests can use the
 * data folder, the matching and the page directly.
 */
#pragma once

// An edit page on a copy of the Tamor project in a temporary data folder, shared by the key
// editor and profile page tests.

#include "keyedit/devicecontrol.h"
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "profile/pageedit.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QComboBox>
#include <QtTest>

#include <memory>

class EditPageFixture
{
public:
    explicit EditPageFixture(const QList<Macro> &macros = {}, const QString &projectFile = QString())
    {
        // When no macros are given but a store file exists, it is overwritten with an empty list,
        // so macros from an earlier test never carry over.
        if (!macros.isEmpty() || QFile::exists(DataPaths::macroStorePath()))
            MacroStore::saveMacros(DataPaths::macroStorePath(), macros);
        m_listed.setDevice(QStringLiteral("VARNOK Tamor"));
        m_listed.setName(QStringLiteral("Tamor_68"));
        // `data` is declared before `m_listed`, so the temporary folder already exists when its
        // path is used here.
        m_listed.setPath(data.path() + QStringLiteral("/project/Tamor_68.zelt"));
        if (!projectFile.isEmpty()) {
            // Removed first because QFile::copy does not overwrite an existing file.
            QFile::remove(m_listed.path());
            QFile::copy(projectFile, m_listed.path());
            // The copied file may keep read-only permissions from its source. Owner read and write
            // let the page save over it.
            QFile(m_listed.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        matching = XmlStore::readMatching(data.path() + QStringLiteral("/matching/VARNOK Tamor.xml"));
        page = std::make_unique<PageEdit>();
        page->resize(1280, 800);
        page->loadProject(m_listed, matching);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    DeviceControl *control() const { return page->deviceControl(); }
    DeviceView *view() const { return control()->deviceView(); }
    QString projectPath() const { return m_listed.path(); }
    // The project as its file now holds it.
    Project saved() const { return XmlStore::readProject(m_listed); }
    // Looks up the profile whose index equals the project's current index. Returns a default
    // Profile when none matches, including for a project without profiles.
    Profile savedCurrent() const
    {
        const Project project = saved();
        for (const Profile &profile : project.profiles()) {
            if (profile.index() == project.current())
                return profile;
        }
        return Profile();
    }

    void clickKey(int index) const
    {
        ZeltButton *cap = view()->button(index);
        QVERIFY(cap);
        QTest::mouseClick(cap, Qt::LeftButton);
    }

    // What a user's pick from a drop-down list does.
    template<typename Parent> static void choose(Parent *parent, const char *name, int row)
    {
        auto *box = parent->template findChild<QComboBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        QVERIFY2(row < box->count(), name);
        box->setCurrentIndex(row);
        // setCurrentIndex alone does not emit `activated`, which Qt emits only for user picks.
        // Emitting it here runs the same handlers a real pick would.
        emit box->activated(row);
    }

    TempDataFolder data;
    Matching matching;
    std::unique_ptr<PageEdit> page;

private:
    Project m_listed;
};
