#pragma once

#include "radioview.h"

// Mouse button and wheel choices of the function panel.
class MouseView : public RadioView
{
    Q_OBJECT

public:
    explicit MouseView(QWidget *parent = nullptr);
};
