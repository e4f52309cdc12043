#pragma once

#include "radioview.h"

// Lighting-control choices of the function panel.
class LightView : public RadioView
{
    Q_OBJECT

public:
    explicit LightView(QWidget *parent = nullptr);
};
