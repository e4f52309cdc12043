#pragma once

#include "model/lightsetting.h"
#include "model/matching.h"

#include <QList>
#include <QObject>

class LightModeTitle;
class QSettings;
class QWidget;

// The summary of the lighting presets: one row per preset with its switch, its key-area and
// light-strip modes and an Edit button, laid out on the lighting page. The rows are rebuilt
// whenever the presets or the language change; their clicks are handed on unchanged.
class LightingSummary : public QObject
{
    Q_OBJECT

public:
    explicit LightingSummary(QWidget *page);

    // The rows of the presets in lights; shown unless visible is false (an open editor).
    void rebuild(const QList<LightSetting> &lights, const Matching &matching, QSettings *languageText,
        const QString &editText, bool visible);
    void setScale(double scale);
    void setVisible(bool visible);
    QList<LightModeTitle *> rows() const { return m_rows; }
    // The page width the rows need, so that it never scrolls sideways.
    static int width(double scale);

signals:
    void editButtonClicked(int index);
    void checkButtonClicked(int index, int state);

private:
    QWidget *m_page;
    double m_scale = 1.0;
    QList<LightModeTitle *> m_rows;
};
