#pragma once

#include <QRadioButton>

// A choice of a function panel: a radio button that carries the code it stands for.
class ZeltRadio : public QRadioButton
{
    Q_OBJECT

public:
    ZeltRadio(int code, const QString &text, QWidget *parent = nullptr);

    int code() const { return m_code; }
    void setScale(double scale);

signals:
    void clicked(ZeltRadio *radio);

private:
    int m_code;
};
