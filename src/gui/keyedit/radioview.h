#pragma once

#include "keys/functioncatalogue.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class ZeltRadio;

// A grid of mutually exclusive choices, each carrying a code; the common ground of the
// multimedia, mouse, Fn and lighting-control panels and of each page of the key set panel.
class RadioView : public QWidget
{
    Q_OBJECT

public:
    // One choice: its code, its language key and the text shown before a language is applied.
    struct Choice
    {
        int code = 0;
        QString languageKey;
        QString defaultText;
    };

    RadioView(int columns, int cellWidth, QWidget *parent = nullptr);

    void setChoices(const QList<Choice> &choices);
    // The choices of a panel of function codes, in panel order.
    static QList<Choice> choicesOf(const QList<FunctionCatalogue::FunctionCode> &codes);
    QList<ZeltRadio *> radios() const { return m_radios; }
    ZeltRadio *radio(int code) const;
    void setScale(double scale);
    // Re-reads the texts from the current language file.
    void retranslate();

    // Checks the choice with the code; none when no choice has it.
    void preselect(int code);
    void clear();
    // Code of the checked choice, or nothing checked (-1 is never a code of these panels).
    int checkedCode() const;

signals:
    void radio_checked(int keyCode);

public slots:
    void zeltRadio_clicked(ZeltRadio *radio);

protected:
    // Top of a row; the language-key page spaces its rows differently.
    virtual int rowTop(int row) const;
    void layoutRadios();

private:
    QList<Choice> m_choices;
    QList<ZeltRadio *> m_radios;
    QButtonGroup *m_group;
    int m_columns;
    int m_cellWidth;
    double m_scale = 1.0;
};
