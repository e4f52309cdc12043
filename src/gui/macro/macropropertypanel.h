#pragma once

#include "macro/macroevent.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;

// The property editor of the macro page: the selected event's delay, kind, and key or mouse
// button. It shows an event and tells when the key field takes or loses the focus, which
// starts and ends key capture; the page applies what the fields say.
class MacroPropertyPanel : public QObject
{
    Q_OBJECT

public:
    struct Fields
    {
        QLineEdit *delay;
        QComboBox *kind;
        QLineEdit *key;
        QComboBox *button;
        QLabel *keyLabel;
    };

    MacroPropertyPanel(const Fields &fields, QObject *parent);

    void setLanguageText(QSettings *languageText) { m_languageText = languageText; }
    void applyTexts();

    // The mouse buttons the button box lists, in its order: name and code of row 0..2.
    static QString buttonName(int row);
    static int buttonCode(int row);
    static int buttonCount() { return 3; }
    // The button row the box shows: the one chosen, within the buttons there are.
    int chosenButton() const;

    // Shows event, or empties and disables the fields when there is none.
    void showEvent(const MacroEvent *event);
    void showDelay(int delay);
    void showKeyName(const QString &name);
    QString delayText() const;
    void focusKeyField();

signals:
    void keyFieldFocused(bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString text(const QString &key) const;
    // The key field for a key event, the button box for a mouse event.
    void showKeyField(bool mouse);

    Fields m_fields;
    QSettings *m_languageText = nullptr;
};
