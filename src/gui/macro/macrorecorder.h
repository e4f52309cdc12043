#pragma once

#include "macro/macrorecording.h"

#include <QObject>

class MacroEventList;
class MacroEventPanel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;

// The recording controls of the macro page: Record/Stop, the delay option, and the events the
// keys and mouse buttons add to the macro being recorded. The page decides when a recording
// starts and ends and what is told to the user; this object keeps the recording's rules.
class MacroRecorder : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QPushButton *record;
        QRadioButton *noDelay;
        QRadioButton *fixedDelay;
        QLineEdit *fixedDelayField;
    };
    // What became of an input event.
    enum class Outcome {
        Added,
        AddedAndFull, // added, and nothing more fits but the releases of the keys held
        Refused, // a press that would leave no room for its release
    };

    MacroRecorder(const Controls &controls, MacroEventList *events, MacroEventPanel *rows, QObject *parent);

    void setLanguageText(QSettings *languageText) { m_languageText = languageText; }
    // Record or Stop, with its icon once the page has been shown.
    void showButton(bool withIcon);

    bool isActive() const { return m_recording.isActive(); }
    int startRow() const { return m_recording.startRow(); }
    QList<MacroEvent> recorded() const;
    void restartClock() { m_recording.restartClock(); }

    // Records after the events there are.
    void start();
    // Ends the recording, releasing the keys still held. False when none was running.
    bool finish();
    // Adds one event of the running recording.
    Outcome add(const QString &type, const QString &name, int code, const QString &state);
    // Whether the pointer is on Record/Stop, whose click ends the recording and is not in it.
    bool isPointerOverButton() const;
    // Takes back a mouse press that ends the recording; false when the last event recorded is
    // not a mouse press.
    bool takeBackLastPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordingDelay::Option delayOption() const;

    Controls m_controls;
    MacroEventList *m_events;
    MacroEventPanel *m_rows;
    QSettings *m_languageText = nullptr;
    MacroRecording m_recording;
    bool m_pointerOverButton = false;
};
