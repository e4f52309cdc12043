/*
 * Platform-neutral half of the capture: the mode's emptiness is the capturing state, start() and
 * stop() call the subclass's install() or uninstall() only when that state changes, and the report
 * methods turn platform input into the signals.
 */
#include "inputcapture.h"

#include "keys/keytable.h"

#include <QWidget>

InputCapture::InputCapture(QWidget *window, QObject *parent) : QObject(parent), m_window(window) { }

InputCapture::~InputCapture() = default;

void InputCapture::start(const QString &mode)
{
    if (mode.isEmpty()) {
        stop();
        return;
    }
    // Read before m_mode changes, since isCapturing() depends on it: start("macro") followed by
    // start("editComb") installs once.
    const bool wasCapturing = isCapturing();
    m_mode = mode;
    if (!wasCapturing)
        install();
}

void InputCapture::stop()
{
    if (!isCapturing())
        return;
    // Cleared before uninstall(), so a report arriving meanwhile is ignored.
    m_mode.clear();
    uninstall();
}

void InputCapture::reportKey(bool down, int vkCode)
{
    if (!isCapturing())
        return;
    const QString name = KeyTable::keyByVk(vkCode).name;
    if (down)
        emit keyDown(vkCode, name);
    else
        emit keyUp(vkCode, name);
}

QString InputCapture::mouseButtonName(int code)
{
    switch (code) {
    case LeftButtonCode: return QStringLiteral("Left");
    case RightButtonCode: return QStringLiteral("Right");
    case MiddleButtonCode: return QStringLiteral("Middle");
    default: return QString();
    }
}

void InputCapture::reportMouseButton(bool down, int code)
{
    if (!isCapturing())
        return;
    const QString name = mouseButtonName(code);
    // Drops every code other than 240, 241 and 242.
    if (name.isEmpty())
        return;
    if (down)
        emit mouseButtonDown(code, name);
    else
        emit mouseButtonUp(code, name);
}
