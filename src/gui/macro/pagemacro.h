#pragma once

#include "keys/keytable.h"
#include "macro/macro.h"

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class QListWidget;
class QSettings;

// The macro page: the macro table of the macro store and the events of the selected macro.
// While recording, the main window hands it the keys and mouse buttons it captures.
class PageMacro : public QWidget
{
    Q_OBJECT

public:
    explicit PageMacro(QWidget *parent = nullptr);

    void setScale(double scale);
    void setLanguage(QSettings *languageText, const QString &language);

    // The macro table as stored in the data folder.
    QList<Macro> macroList() const;

    // Recording entry points: one event each, with the time since the previous one as delay.
    void addKeyEvent(const QString &type, const KeyCode &key, const QString &state);
    void addMouseEvent(const QString &type, const QString &name, int code, const QString &state);
    void setEditedKey(const KeyCode &key);
    void restartDelayTimer();
    QList<MacroEvent> recordedEvents() const { return m_recorded; }
    KeyCode editedKey() const { return m_editedKey; }

signals:
    void recordStart(QString type);
    void recordStop();

public slots:
    void on_macroAdd_clicked();
    void on_macroDelete_clicked();
    void on_macroCopy_clicked();
    void on_macroImport_clicked();
    void on_macroExport_clicked();
    void on_itemAdd_clicked();
    void on_itemDelete_clicked();
    void on_itemUp_clicked();
    void on_itemDown_clicked();
    void on_itemClear_clicked();

private:
    void showMacros();

    double m_scale = 1.0;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");
    QList<MacroEvent> m_recorded;
    KeyCode m_editedKey;
    QElapsedTimer m_delay;
    QListWidget *m_macroList;
};
