#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program the way a user does, in a private home and runtime folder.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    QProcessEnvironment environment(const QTemporaryDir &home, const QString &runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELT_HID_BACKEND"), QStringLiteral("virtual"));
        env.insert(QStringLiteral("ZELT_UPDATE_URL"), QStringLiteral("http://127.0.0.1:9/"));
        env.remove(QStringLiteral("ZELT_DATA_DIR"));
        return env;
    }

    // Waits until the first instance listens.
    static bool waitForSocket(const QString &socketPath)
    {
        for (int i = 0; i < 200; ++i) {
            if (QFileInfo(socketPath).exists() && !QFileInfo(socketPath).isFile())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    static QString appName() { return QFileInfo(QStringLiteral(ZELT_APP_PATH)).fileName(); }

    // The font file fontconfig gives for a pattern; empty without fontconfig's tools.
    static QString fontFile(const QString &pattern)
    {
        QProcess match;
        match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), pattern});
        if (!match.waitForFinished(10000) || match.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(match.readAllStandardOutput()).trimmed();
    }

    // What the program has mapped once its first window is painted.
    static QString mappedAtFirstPaint(const QString &executable, QProcessEnvironment env, const QTemporaryDir &home)
    {
        const QString painted = home.filePath(QStringLiteral("painted"));
        env.insert(QStringLiteral("ZELT_STARTUP_REPORT"), painted);
        QProcess started;
        started.setProcessEnvironment(env);
        started.start(executable, {});
        if (!started.waitForStarted())
            return {};
        QString mapped;
        const bool shown = QTest::qWaitFor([&painted] { return QFileInfo(painted).size() > 0; }, 30000);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(started.processId()));
        if (shown && maps.open(QIODevice::ReadOnly))
            mapped = QString::fromLocal8Bit(maps.readAll());
        started.terminate();
        started.waitForFinished(10000);
        return mapped;
    }

private slots:
    void secondStartBringsFirstForwardAndExits_data()
    {
        QTest::addColumn<bool>("staleName");
        QTest::newRow("clean start") << false;
        QTest::newRow("name left by a crashed instance") << true;
    }

    void secondStartBringsFirstForwardAndExits()
    {
        QFETCH(bool, staleName);
        QTemporaryDir home;
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(appName());
        if (staleName) {
            // A killed instance leaves its socket file behind; nobody listens on it.
            QFile stale(socketPath);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.close();
        }

        QProcess first;
        first.setProcessEnvironment(environment(home, runtime.path()));
        first.start(QStringLiteral(ZELT_APP_PATH), {});
        QVERIFY(first.waitForStarted());
        QVERIFY(waitForSocket(socketPath));

        QProcess second;
        second.setProcessEnvironment(environment(home, runtime.path()));
        second.start(QStringLiteral(ZELT_APP_PATH), {});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains(appName().toLocal8Bit() + " already running.\n"),
                 "second start must say it is already running");

        QVERIFY(first.state() == QProcess::Running);

        // The first start lays down the data folder from the seed. The instance answers before
        // the copy is finished, so the folders are awaited rather than expected at once.
        const QString data = home.filePath(QStringLiteral("Documents/Varnok Zelt Compiler"));
        for (const char *folder : {"/matching", "/project", "/xml"})
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data + QLatin1String(folder)).isDir(), 15000);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void simultaneousStartsRunOnlyOne()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTemporaryDir home;
            QTemporaryDir runtime;
            QProcess starts[2];
            for (QProcess &start : starts) {
                start.setProcessEnvironment(environment(home, runtime.path()));
                start.start(QStringLiteral(ZELT_APP_PATH), {});
            }
            for (QProcess &start : starts)
                QVERIFY(start.waitForStarted());
            // The loser says so and leaves; the winner goes on running.
            QElapsedTimer waited;
            waited.start();
            while (starts[0].state() == QProcess::Running && starts[1].state() == QProcess::Running
                   && waited.elapsed() < 15000)
                QTest::qWait(50);
            QTest::qWait(500);
            const int running = int(starts[0].state() == QProcess::Running) + int(starts[1].state() == QProcess::Running);
            QCOMPARE(running, 1);
            QProcess &loser = starts[0].state() == QProcess::Running ? starts[1] : starts[0];
            QProcess &winner = starts[0].state() == QProcess::Running ? starts[0] : starts[1];
            QCOMPARE(loser.exitCode(), 0);
            QVERIFY(loser.readAllStandardError().contains(appName().toLocal8Bit() + " already running.\n"));
            winner.terminate();
            QVERIFY(winner.waitForFinished(10000));
        }
    }

    void firstWindowLoadsOnlyTheFacesItShows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("regularChinese");
        QTest::newRow("English") << QStringLiteral("en") << false;
        QTest::newRow("Chinese") << QStringLiteral("zh") << true;
    }

    // The Chinese faces are several megabytes each. An English window shows no Chinese text,
    // and no heading of the first window is bold.
    void firstWindowLoadsOnlyTheFacesItShows()
    {
        QFETCH(QString, language);
        QFETCH(bool, regularChinese);
        const QString latin = fontFile(QStringLiteral("sans:lang=en"));
        const QString chinese = fontFile(QStringLiteral("sans:lang=zh-cn"));
        const QString chineseBold = fontFile(QStringLiteral("sans:lang=zh-cn:weight=bold"));
        if (latin.isEmpty() || chinese.isEmpty() || chinese == latin || chineseBold == chinese)
            QSKIP("needs fontconfig with a Chinese font in its own regular and bold files");

        // A copy of the program in a folder of its own keeps its language setting beside it.
        QTemporaryDir home;
        QTemporaryDir runtime;
        QTemporaryDir program;
        const QString executable = program.filePath(appName());
        QVERIFY(QFile::copy(QStringLiteral(ZELT_APP_PATH), executable));
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("language")));
        QFile setting(program.filePath(QStringLiteral("language/language.ini")));
        QVERIFY(setting.open(QIODevice::WriteOnly));
        setting.write("[language]\r\nlanguage=" + language.toLatin1() + "\r\n");
        setting.close();

        const QString mapped = mappedAtFirstPaint(executable, environment(home, runtime.path()), home);
        QVERIFY2(!mapped.isEmpty(), "no first window");
        QVERIFY2(mapped.contains(latin), qPrintable(latin));
        QCOMPARE(mapped.contains(chinese), regularChinese);
        QVERIFY2(!mapped.contains(chineseBold), qPrintable(chineseBold));
    }

    // No view draws with OpenGL, so the first window on a real display must not wait for the
    // window system's OpenGL set-up (it loads a graphics driver).
    void firstWindowSetsUpNoOpenGL()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb");
        int display = 180;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"),
            {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)), 10000);

        QTemporaryDir home;
        QTemporaryDir runtime;
        QProcessEnvironment env = environment(home, runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
        // The window system's keyboard library copies a counted string that has no terminator
        // with strndup, which the address sanitizer's strict string checks report as an overflow.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        const QString mapped = mappedAtFirstPaint(QStringLiteral(ZELT_APP_PATH), env, home);
        xvfb.terminate();
        xvfb.waitForFinished(5000);

        QVERIFY2(!mapped.isEmpty(), "no first window");
        QVERIFY(mapped.contains(QStringLiteral("libqxcb.so")));
        QVERIFY2(!mapped.contains(QStringLiteral("xcbglintegrations")), "the OpenGL integration was loaded");
    }

    // A runtime folder others may write to is not used: a listener planted there by another
    // user must not stop the program, which keeps its socket in a private folder instead.
    void sharedRuntimeFolderIsNeverUsed()
    {
#ifndef Q_OS_UNIX
        QSKIP("the instance socket's folder and permissions are a Unix matter");
#endif
        QTemporaryDir home;
        QTemporaryDir shared;
        QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
        QLocalServer planted;
        QVERIFY(planted.listen(shared.filePath(appName())));

        QProcess first;
        first.setProcessEnvironment(environment(home, shared.path()));
        first.start(QStringLiteral(ZELT_APP_PATH), {});
        QVERIFY(first.waitForStarted());
        const QString privateFolder = home.filePath(QStringLiteral(".cache/varnok-zelt-run"));
        QVERIFY(waitForSocket(privateFolder + QLatin1Char('/') + appName()));
        QVERIFY(first.state() == QProcess::Running);
        QCOMPARE(QFileInfo(privateFolder).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(!planted.hasPendingConnections());
        QVERIFY(!QFileInfo::exists(shared.filePath(appName() + QStringLiteral(".lock"))));

        // A second start finds the first through the private folder.
        QProcess second;
        second.setProcessEnvironment(environment(home, shared.path()));
        second.start(QStringLiteral(ZELT_APP_PATH), {});
        QVERIFY(second.waitForFinished(15000));
        QVERIFY(second.readAllStandardError().contains("already running"));
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void otherUsersCannotReachTheSocket()
    {
#ifndef Q_OS_UNIX
        QSKIP("the instance socket's folder and permissions are a Unix matter");
#endif
        QTemporaryDir home;
        QTemporaryDir runtime;
        QProcess first;
        first.setProcessEnvironment(environment(home, runtime.path()));
        first.start(QStringLiteral(ZELT_APP_PATH), {});
        QVERIFY(first.waitForStarted());
        const QString socketPath = runtime.filePath(appName());
        QVERIFY(waitForSocket(socketPath));
        const QFileDevice::Permissions permissions = QFileInfo(socketPath).permissions();
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        // The socket lives in the user's own runtime folder and only its owner may use it.
        QVERIFY(!(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
