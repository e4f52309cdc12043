#pragma once

#include "keys/keyassign.h"

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// The tabs over the keyboard picture that choose the layer shown: the default layer, Fn1, Fn2
// and Fn1+Fn2. A layer's tab is offered only while the default layer holds the Fn key that
// reaches it, and no tab is offered on the lighting page, which has no layers.
class LayerTabs
{
public:
    static constexpr int Count = 4;

    // The buttons are children of parent, laid out in row; the editor connects to them by name
    // ("btnTab1" to "btnTab4").
    LayerTabs(QWidget *parent, QBoxLayout *row);

    void setDefaultCaption(const QString &caption);
    // Layers are counted from 1.
    void check(int layer);
    QString caption(int layer) const;
    void offer(const KeyAssign::LayerTabs &tabs, bool keyPage);

private:
    QPushButton *m_tabs[Count] = {};
};
