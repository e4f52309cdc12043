#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;

// The four Windows-key lock options of a win-lock key. Every click reports all four states, in
// the order Windows key, Alt+Tab, Alt+F4, Shift+Tab.
class WinlockView : public QWidget
{
    Q_OBJECT

public:
    explicit WinlockView(QWidget *parent = nullptr);

    void setScale(double scale);
    void setLanguage(const QString &language);
    void retranslate();
    // Sets the boxes from four "1"/"0" texts; any other list clears them.
    void setValues(const QStringList &values);
    void clear();
    QStringList values() const;
    QCheckBox *checkBox(int position) const { return m_boxes[position]; }

signals:
    void checkbox_checked(QStringList values);

public slots:
    void on_checkBox1_clicked(bool checked);
    void on_checkBox2_clicked(bool checked);
    void on_checkBox3_clicked(bool checked);
    void on_checkBox4_clicked(bool checked);

private:
    void layoutBoxes();

    QCheckBox *m_boxes[4] = {};
    double m_scale = 1.0;
    QString m_language = QStringLiteral("zh");
};
