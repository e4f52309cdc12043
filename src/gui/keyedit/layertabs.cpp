/*
 * Builds the four checkable tab buttons of the layer row and keeps which one is checked and which
 * are shown. The constructor adds them to the row in layer order, checks the default layer's tab
 * and names the Fn tabs. check, caption and offer then take layer numbers counted from 1, so layer
 * 2 is m_tabs[1].
 */
#include "layertabs.h"

#include <QBoxLayout>
#include <QPushButton>

LayerTabs::LayerTabs(QWidget *parent, QBoxLayout *row)
{
    for (int i = 0; i < Count; ++i) {
        m_tabs[i] = new QPushButton(parent);
        m_tabs[i]->setObjectName(QStringLiteral("btnTab%1").arg(i + 1));
        m_tabs[i]->setCheckable(true);
        m_tabs[i]->setFocusPolicy(Qt::NoFocus);
        // Both states draw a 2 px bottom border, transparent when unchecked, so checking a tab
        // recolours its underline without shifting its text.
        m_tabs[i]->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-bottom:2px solid transparent;padding:4px "
                           "14px;color:rgb(90,90,90);}"
                           "QPushButton:checked{border-bottom:2px solid rgb(105,170,17);color:rgb(0,0,0);}"));
        row->addWidget(m_tabs[i]);
    }
    m_tabs[0]->setChecked(true);
    // The Fn layers' names are the keys' own and are not translated.
    m_tabs[1]->setText(QStringLiteral("Fn1"));
    m_tabs[2]->setText(QStringLiteral("Fn2"));
    m_tabs[3]->setText(QStringLiteral("Fn1+Fn2"));
}

void LayerTabs::setDefaultCaption(const QString &caption)
{
    m_tabs[0]->setText(caption);
}

void LayerTabs::check(int layer)
{
    // Every other tab is unchecked; a layer outside 1 to 4 leaves none checked, since check(0)
    // compares each i with -1.
    for (int i = 0; i < Count; ++i)
        m_tabs[i]->setChecked(i == layer - 1);
}

QString LayerTabs::caption(int layer) const
{
    // A layer out of range gives an empty string rather than reading past the array.
    return layer >= 1 && layer <= Count ? m_tabs[layer - 1]->text() : QString();
}

void LayerTabs::offer(const KeyAssign::LayerTabs &tabs, bool keyPage)
{
    // Off the key page every tab hides; on it the default tab shows and each Fn tab follows its
    // own flag.
    m_tabs[0]->setVisible(keyPage);
    m_tabs[1]->setVisible(keyPage && tabs.fn1);
    m_tabs[2]->setVisible(keyPage && tabs.fn2);
    m_tabs[3]->setVisible(keyPage && tabs.fn1fn2);
}
