#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class RadioView;
class ZeltRadio;

// The key choices of the "keyboard key" category: one page of radios per key group of the
// key-code table, one page shown at a time.
class KeySetView : public QWidget
{
    Q_OBJECT

public:
    explicit KeySetView(QWidget *parent = nullptr);

    void setScale(double scale);
    int groupCount() const { return m_pages.size(); }
    RadioView *page(int group) const;
    int currentGroup() const;
    // Shows the group's page and checks the key with the code (none when the page lacks it).
    void showGroup(int group, int code);
    void clear();

signals:
    void radio_checked(int keyCode);

public slots:
    void zeltRadio_clicked1(ZeltRadio *radio);
    void zeltRadio_clicked2(ZeltRadio *radio);
    void zeltRadio_clicked3(ZeltRadio *radio);
    void zeltRadio_clicked4(ZeltRadio *radio);
    void zeltRadio_clicked5(ZeltRadio *radio);
    void zeltRadio_clicked6(ZeltRadio *radio);
    void zeltRadio_clicked7(ZeltRadio *radio);

private:
    QStackedWidget *m_stack;
    QList<RadioView *> m_pages;
};
