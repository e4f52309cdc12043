#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// Captures the user's keys and mouse buttons while the program records: a macro on the macro
// page ("macro"), the key of one macro event ("editMacro") or a key stroke for a key
// assignment ("editComb"). The main window owns one capture and routes what it reports to the
// page that records.
//
//     InputCapture *capture = InputCapture::create(mainWindow, mainWindow);
//     connect(capture, &InputCapture::keyDown, ...);   // and keyUp, mouseButtonDown, ...
//     capture->start(QStringLiteral("macro"));
//     ...
//     capture->stop();
//
// Keys: every press and release while capturing is reported with its Windows virtual-key code
// and the key's name from the key-code table (empty when the table lacks the code; a key the
// platform gives no code at all is reported as code 0, which no key carries). Key input
// is swallowed while capturing: it reaches no widget of this program and, where the platform
// allows, no other program. Repeats the platform marks as such are dropped; a receiver that
// must see one press per held key also drops a press of the key last pressed.
//
// Mouse: left, right and middle button presses and releases are reported as the macro codes
// 240, 241, 242 with the names "Left", "Right", "Middle". Mouse input is never swallowed.
//
// Windows: low-level keyboard and mouse hooks forward every event to the window as the private
// messages 1534 (keyboard) and 1535 (mouse), which the capture turns into these signals.
// Linux: the window grabs the keyboard (an X11 active grab; under Wayland only the program's
// own windows) and an application event filter takes key and mouse-button events; X11/XKB key
// codes become virtual-key codes through NativeKeyMap. Mouse buttons are seen in the
// program's own windows only.
class InputCapture : public QObject
{
    Q_OBJECT

public:
    // Window messages the Windows hooks send to the window; the values are fixed.
    static constexpr unsigned HookKeyboardMessage = 1534;
    static constexpr unsigned HookMouseMessage = 1535;
    // Codes and names of the mouse buttons in macros.
    static constexpr int LeftButtonCode = 240;
    static constexpr int RightButtonCode = 241;
    static constexpr int MiddleButtonCode = 242;

    // "Left", "Right" or "Middle" for a mouse-button code, empty for any other code.
    static QString mouseButtonName(int code);

    // The capture of the running platform; window is the program's main window.
    static InputCapture *create(QWidget *window, QObject *parent = nullptr);
    ~InputCapture() override;

    // Starts capturing for a mode; while capturing, a new start only changes the mode.
    void start(const QString &mode);
    // Stops capturing; nothing is reported afterwards.
    void stop();
    QString mode() const { return m_mode; }
    bool isCapturing() const { return !m_mode.isEmpty(); }

    // Entry points of the platform code: one press or release. Ignored when not capturing.
    void reportKey(bool down, int vkCode);
    void reportMouseButton(bool down, int code);

signals:
    void keyDown(int vkCode, const QString &name);
    void keyUp(int vkCode, const QString &name);
    void mouseButtonDown(int code, const QString &name);
    void mouseButtonUp(int code, const QString &name);

protected:
    InputCapture(QWidget *window, QObject *parent);
    QWidget *window() const { return m_window; }

    // Puts the platform's capture in place and takes it away again.
    virtual void install() = 0;
    virtual void uninstall() = 0;

private:
    QPointer<QWidget> m_window;
    QString m_mode;
};
